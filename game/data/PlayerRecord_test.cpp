#include "game/data/PlayerRecord.h"

#include "engine/core/SharedUtilities.h"
#include "game/data/BitField.h"
#include "game/data/CardDatabase.h"
#include "game/data/PlayerRecordTestSupport.h"
#include "game/data/SaveArcadeData.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vantor::Velk {
namespace {

std::vector<uint8_t> ResetProgress() {
    std::vector<uint8_t> progress(PlayerRecord::kProgressSize);
    PlayerRecord::ResetProgressRecord(progress.data());
    return progress;
}

std::vector<uint8_t> ResetLicense() {
    std::vector<uint8_t> license(PlayerRecord::kLicenseSize);
    PlayerRecord::ResetLicenseRecord(license.data());
    return license;
}

// The byte offset in a progress record of slot s's block.
size_t SlotBlockAt(int32_t slot) {
    return 3172 + 460 * static_cast<size_t>(slot);
}

TEST_F(PlayerRecordTest, SlotFieldsFollowTheCurrentSlotAndSharedFieldsStayInSlotZero) {
    std::vector<uint8_t> progress(PlayerRecord::kProgressSize);
    SetCurrentSlot(3);
    PlayerRecord::WriteSlotField(progress.data(), 2, 400);
    PlayerRecord::WriteSlotField(progress.data(), 9, 5);
    const uint8_t* slot0 = progress.data() + SlotBlockAt(0);
    EXPECT_EQ(ReadTableField(ProgressFieldsV9(), slot0, 460, 400), 2u) << "field 400 lives in slot 0";
    EXPECT_EQ(ReadTableField(ProgressFieldsV9(), progress.data() + SlotBlockAt(3), 460, 5), 9u);
    EXPECT_EQ(ReadTableField(ProgressFieldsV9(), progress.data() + SlotBlockAt(3), 460, 400), 0u);
    for (const uint8_t slot : {0, 1, 5}) {
        SetCurrentSlot(slot);
        EXPECT_EQ(PlayerRecord::ReadSlotField(progress.data(), 400), 2) << int(slot);
    }
    SetCurrentSlot(4); // equal to the slot count: slot 0
    EXPECT_EQ(PlayerRecord::CurrentSlot(), 0);
    EXPECT_EQ(PlayerRecord::ReadSlotField(progress.data(), 5), 0);
}

TEST_F(PlayerRecordTest, CollectibleFlagsAreBitsOfTheFirstField) {
    std::vector<uint8_t> progress(PlayerRecord::kProgressSize);
    SetCurrentSlot(2);
    const size_t block = SlotBlockAt(2);
    progress[block] = 0xC1; // bit 7 belongs to the next field
    const struct {
        int32_t k;
        bool owned;
    } cases[] = {{0, true}, {1, false}, {5, false}, {6, true}, {7, false}, {-1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerRecord::TestSlotFlag(progress.data(), c.k), c.owned) << c.k;
    }
    PlayerRecord::SetSlotFlag(progress.data(), 3, true);
    PlayerRecord::SetSlotFlag(progress.data(), 0, false);
    PlayerRecord::SetSlotFlag(progress.data(), 7, true);
    EXPECT_EQ(progress[block], 0x89);
    PlayerRecord::ClearSlotFlags(progress.data());
    EXPECT_EQ(progress[block], 0x80);
    EXPECT_EQ(progress[SlotBlockAt(0)], 0) << "other slots untouched";

    EXPECT_FALSE(PlayerRecord::TestSlotFlag(0)) << "no arcade block";
    SaveArcadeData arcade;
    PlayerRecord::SetSlotFlag(4, true);
    EXPECT_TRUE(PlayerRecord::TestSlotFlag(4));
    EXPECT_EQ(arcade.Image().Get<uint8_t>(PlayerRecord::kImageProgressAt + block), 0x04);
}

TEST_F(PlayerRecordTest, ChecksumIsXmodemOverTheRecordWithItsWordAsZero) {
    EXPECT_EQ(ComputeCrc16("123456789", 9), 0x31C3);

    std::vector<uint8_t> progress = ResetProgress();
    progress[0] = 9;
    progress[500] = 0x5A;
    PlayerRecord::StoreChecksum(progress.data(), PlayerRecord::kProgressSize);
    EXPECT_TRUE(PlayerRecord::IsProgressRecordValid(progress.data(), PlayerRecord::kProgressSize));
    std::vector<uint8_t> zeroed = progress;
    std::memset(zeroed.data() + 8, 0, 4);
    EXPECT_EQ(PlayerRecord::ComputeChecksum(progress.data(), PlayerRecord::kProgressSize),
              ComputeCrc16(zeroed.data(), PlayerRecord::kProgressSize));

    for (const size_t at : {size_t{0}, size_t{7}, size_t{12}, size_t{3171}, size_t{6391}}) {
        std::vector<uint8_t> changed = progress;
        changed[at] ^= 0x10;
        EXPECT_FALSE(PlayerRecord::IsProgressRecordValid(changed.data(), PlayerRecord::kProgressSize)) << at;
    }
    std::vector<uint8_t> upper = progress;
    upper[10] = 1; // the checksum word's upper half
    EXPECT_FALSE(PlayerRecord::IsProgressRecordValid(upper.data(), PlayerRecord::kProgressSize));
    EXPECT_FALSE(PlayerRecord::IsProgressRecordValid(progress.data(), 6391)) << "shorter than its layout";

    std::vector<uint8_t> old(1028, 0xEE);
    old[0] = 2;
    old[1] = 0;
    EXPECT_TRUE(PlayerRecord::IsProgressRecordValid(old.data(), 1028)) << "version 2 is not checked";
}

TEST_F(PlayerRecordTest, RecordPairsAreCheckedWithinTheirLength) {
    struct Case {
        uint16_t version;
        uint32_t licenseSize;
        uint32_t progressSize;
    };
    const Case cases[] = {{1, 304, 1028}, {3, 300, 1082}, {6, 321, 6242}, {0, 337, 6392}, {9, 337, 6392}, {12, 337, 6392}};
    for (const Case& c : cases) {
        std::vector<uint8_t> pair(c.licenseSize + c.progressSize + 16, 0);
        PlayerRecord::SetVersion(pair.data(), c.version);
        uint8_t* progress = pair.data() + c.licenseSize;
        PlayerRecord::SetVersion(progress, c.version);
        progress[20] = 0x42;
        EXPECT_EQ(PlayerRecord::FindProgressRecord(pair.data()), progress) << c.version;
        PlayerRecord::StoreChecksum(progress, c.progressSize);
        if (c.version != 1) {
            PlayerRecord::StoreChecksum(pair.data(), c.licenseSize);
        }
        const uint32_t whole = c.licenseSize + c.progressSize;
        EXPECT_TRUE(PlayerRecord::IsRecordPairValid(pair.data(), whole)) << c.version;
        EXPECT_EQ(PlayerRecord::IsRecordPairValid(pair.data(), whole - 1), c.version == 1) << c.version;
        pair[30] ^= 1;
        EXPECT_EQ(PlayerRecord::IsRecordPairValid(pair.data(), whole), c.version == 1) << c.version;
    }
    // A server reply of at most 1,420 bytes never passes for a layout-9 pair.
    std::vector<uint8_t> reply(1420, 0);
    PlayerRecord::SetVersion(reply.data(), 9);
    PlayerRecord::StoreChecksum(reply.data(), 337);
    EXPECT_FALSE(PlayerRecord::IsRecordPairValid(reply.data(), 1420));
}

TEST_F(PlayerRecordTest, ResetsWriteTheirFields) {
    std::vector<uint8_t> license(PlayerRecord::kLicenseSize, 0xFF);
    PlayerRecord::ResetLicenseRecord(license.data());
    EXPECT_EQ(PlayerRecord::GetVersion(license.data()), 1);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(license.data(), 10), 1);
    PlayerRecord::WriteCommonField(license.data(), 0, 10); // to compare the rest with zeros
    int nonZero = 0;
    for (size_t i = 2; i < license.size(); ++i) {
        nonZero += license[i] != 0 ? 1 : 0;
    }
    EXPECT_EQ(nonZero, 0);

    SetCurrentSlot(2);
    std::vector<uint8_t> progress = ResetProgress();
    EXPECT_EQ(PlayerRecord::GetVersion(progress.data()), 1);
    EXPECT_EQ(ReadTableField(ProgressFieldsV9(), progress.data() + SlotBlockAt(0), 460, 415), 50u);
    EXPECT_EQ(ReadTableField(ProgressFieldsV9(), progress.data() + SlotBlockAt(0), 460, 416), 50u);
    EXPECT_EQ(PlayerRecord::ReadSlotField(progress.data(), 417), 0);
    EXPECT_FALSE(PlayerRecord::AreField415To417Zero(progress.data()));

    std::vector<uint8_t> v1(PlayerRecord::kV1ImageSize, 0xAB);
    PlayerRecord::ResetVersion1Image(v1.data());
    EXPECT_EQ(PlayerRecord::GetVersion(v1.data()), 1);
    EXPECT_EQ(PlayerRecord::GetVersion(v1.data() + 304), 1);
    EXPECT_EQ(ReadTableField(LicenseFieldsV1(), v1.data() + 268, 32, 9), 1u);

    SaveArcadeData arcade;
    const uint8_t* image = arcade.Image().Data();
    EXPECT_EQ(image[0], 13);
    EXPECT_EQ(std::memcmp(image + 1, ResetLicense().data(), 337), 0);
    EXPECT_EQ(std::memcmp(image + 338, ResetProgress().data(), 6392), 0);
}

TEST_F(PlayerRecordTest, SizesFollowTheVersion) {
    const struct {
        uint16_t version;
        uint32_t license;
        uint32_t progress;
    } cases[] = {{0, 337, 6392}, {1, 304, 1028}, {2, 304, 1028}, {3, 300, 1082}, {4, 300, 1082},
                 {5, 321, 6242}, {8, 321, 6242}, {9, 337, 6392}, {40, 337, 6392}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerRecord::LicenseSize(c.version), c.license) << c.version;
        EXPECT_EQ(PlayerRecord::ProgressSize(c.version), c.progress) << c.version;
    }
}

TEST_F(PlayerRecordTest, NamedProgressFields) {
    std::vector<uint8_t> progress = ResetProgress();
    uint8_t* p = progress.data();
    PlayerRecord::WriteSlotField32(p, 3, 405);
    PlayerRecord::WriteSlotField32(p, 7, 406);
    PlayerRecord::WriteSlotField32(p, 21, 407);
    EXPECT_EQ(PlayerRecord::GetSlotDate(p), 20190721);

    const struct {
        uint8_t set;
        uint8_t stored;
        uint8_t read;
    } ranged[] = {{0, 3, 3}, {2, 3, 3}, {4, 4, 4}, {7, 5, 5}};
    for (const auto& c : ranged) {
        PlayerRecord::SetRanged(p, 2, c.set);
        EXPECT_EQ(PlayerRecord::ReadSlotField(p, 27), c.stored) << int(c.set);
        EXPECT_EQ(PlayerRecord::GetRanged(p, 2), c.read) << int(c.set);
    }
    PlayerRecord::WriteSlotField(p, 1, 27);
    EXPECT_EQ(PlayerRecord::GetRanged(p, 2), 3) << "stored 0..2 reads 3";
    EXPECT_EQ(PlayerRecord::GetRanged(p, 5), 0);
    PlayerRecord::SetField30(p, 7);
    EXPECT_EQ(PlayerRecord::GetField30(p), 5);

    for (int32_t i = 0; i < 8; ++i) {
        PlayerRecord::SetSeriesScore(p, i, 20);
    }
    EXPECT_EQ(PlayerRecord::GetSeriesScoreTotal(p), 100);
    PlayerRecord::SetSeriesScore(p, 12, 3); // index above 7 means 7
    EXPECT_EQ(PlayerRecord::GetSeriesScore(p, 7), 3);
    PlayerRecord::SetSeriesValue(p, -1, 2);
    EXPECT_EQ(PlayerRecord::ReadSlotField(p, 394), 2);

    PlayerRecord::SetField410And411(p, 7, 63);
    EXPECT_EQ(PlayerRecord::ReadSlotField(p, 410), 3);
    EXPECT_EQ(PlayerRecord::ReadSlotField(p, 411), 31);
    PlayerRecord::WriteSlotField(p, 5, 413);
    EXPECT_EQ(PlayerRecord::CountField412Bits(p, 1), 2);
    PlayerRecord::SetColumn(p, 3, 9);
    PlayerRecord::SetColumn(p, 2, 9);
    EXPECT_EQ(PlayerRecord::GetColumn(p, 2), 9);
    EXPECT_EQ(PlayerRecord::ReadSlotField(p, 3), 9);
    EXPECT_EQ(PlayerRecord::GetColumn(p, 3), 0);

    // The counter byte of the current slot stays within 0..250.
    SetCurrentSlot(1);
    const struct {
        int32_t delta;
        uint8_t counter;
    } adds[] = {{200, 200}, {100, 250}, {-30, 220}, {-255, 0}};
    for (const auto& c : adds) {
        PlayerRecord::AddCounter(p, c.delta);
        EXPECT_EQ(PlayerRecord::GetCounter(p), c.counter) << c.delta;
    }
    EXPECT_EQ(p[2994 + 1], 0);
    EXPECT_EQ(p[2994], 0);
}

TEST_F(PlayerRecordTest, NamedLicenseFields) {
    std::vector<uint8_t> license = ResetLicense();
    uint8_t* l = license.data();
    std::memcpy(l + 216, "\x12\0\0\0", 4);
    EXPECT_EQ(PlayerRecord::GetSeed(l), 0x00120012u);
    PlayerRecord::WriteCommonField(l, 77, 0);
    EXPECT_EQ(PlayerRecord::GetSeed(l), 77u);

    PlayerRecord::SetLicenseFieldClamped(l, 14, 200);
    PlayerRecord::SetLicenseFieldClamped(l, 20, 16);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(l, 14), 63);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(l, 20), 15);
    PlayerRecord::SetLicenseField36Bit(l, 1, true);
    EXPECT_TRUE(PlayerRecord::TestLicenseField36Bit1(l));
    PlayerRecord::SetLicenseField36Bit(l, 0, true);
    PlayerRecord::SetLicenseField36Bit(l, 1, false);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(l, 36), 1);
    PlayerRecord::WriteCommonField(l, 2, 44);
    PlayerRecord::SetLicenseField44Bit0(l);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(l, 44), 3);
    PlayerRecord::WriteCommonField(l, 0x89ABCDEF, 39);
    PlayerRecord::WriteCommonField(l, 0x01234567, 40);
    EXPECT_EQ(PlayerRecord::GetLicenseValue64(l), 0x0123456789ABCDEFull);

    // Age today on 1 June 2019: birthday 1 June 2000 gives 19; 2 June gives 18 (8-bit years).
    PlayerRecord::WriteCommonField(l, 2000, 7);
    PlayerRecord::WriteCommonField(l, 6, 8);
    PlayerRecord::WriteCommonField(l, 1, 9);
    EXPECT_EQ(PlayerRecord::GetAgeToday(l), 19);
    PlayerRecord::WriteCommonField(l, 2, 9);
    EXPECT_EQ(PlayerRecord::GetAgeToday(l), 18);
}

TEST_F(PlayerRecordTest, LevelFromPointsSumsTheThresholds) {
    std::vector<uint8_t> license = ResetLicense();
    PlayerRecord::WriteCommonField(license.data(), 250, 13);
    EXPECT_EQ(PlayerRecord::GetLevelFromPoints(license.data()), 99) << "no card database";

    ::Velk::Tools::CardDatabaseWriter writer;
    const uint32_t thresholds[] = {0, 0, 0, 100, 100, 100};
    for (const uint32_t threshold : thresholds) {
        ::Velk::Tools::CardDataRecord row;
        row.SetInt32(0, static_cast<int32_t>(threshold));
        writer.Add(7, row);
    }
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    const struct {
        uint32_t points;
        int32_t level;
    } cases[] = {{0, 3}, {99, 3}, {100, 4}, {250, 5}, {300, 99}};
    for (const auto& c : cases) {
        PlayerRecord::WriteCommonField(license.data(), c.points, 13);
        EXPECT_EQ(PlayerRecord::GetLevelFromPoints(license.data()), c.level) << c.points;
    }
    ::Velk::Tools::CardDatabaseWriter first;
    ::Velk::Tools::CardDataRecord row;
    first.Add(7, row);
    row.SetInt32(0, 10);
    first.Add(7, row);
    ASSERT_TRUE(CardDatabase::OpenImage(first.Build()));
    PlayerRecord::WriteCommonField(license.data(), 9, 13);
    EXPECT_EQ(PlayerRecord::GetLevelFromPoints(license.data()), 1) << "t(1) above the points";
    CardDatabase::Shutdown();
}

TEST_F(PlayerRecordTest, SlotQueries) {
    std::vector<uint8_t> license = ResetLicense();
    uint8_t* l = license.data();
    const uint32_t values[] = {5, 9, 9, 0};
    for (int32_t s = 0; s < 4; ++s) {
        PlayerRecord::SetSlotValue(l, s, values[s]);
        PlayerRecord::SetSlotWord(l, s, static_cast<uint32_t>(10 + s) << 6);
    }
    EXPECT_EQ(PlayerRecord::GetLeadingSlot(l), 1);
    PlayerRecord::SetSlotValue(l, 0, 0);
    EXPECT_EQ(PlayerRecord::GetLeadingSlot(l), 1);

    SetCurrentSlot(2);
    EXPECT_EQ(PlayerRecord::GetSlotLevel(l, 1), 11);
    EXPECT_EQ(PlayerRecord::GetSlotLevel(l, 5), 12) << "not below the slot count: the current slot";
    EXPECT_EQ(PlayerRecord::GetSlotLevel(l, -1), 12);

    PlayerRecord::WriteCommonField(l, 3, 10);
    EXPECT_EQ(PlayerRecord::CountUsedSlots(l), 2) << "slots 1 and 2";
    SetSeries(1); // three slots: slot 3 and above read the current slot
    EXPECT_EQ(PlayerRecord::AvatarSlotCount(), 3);
    EXPECT_EQ(PlayerRecord::GetSlotLevel(l, 3), 12);
    SetGameSeries(199);
    EXPECT_EQ(PlayerRecord::AvatarSlotCount(), 3);
    SetGameSeries(200);
    EXPECT_EQ(PlayerRecord::AvatarSlotCount(), 4);
}

TEST_F(PlayerRecordTest, ClearingASlotSwitchesToItAndBack) {
    SaveArcadeData arcade;
    uint8_t* p = arcade.Image().Data() + PlayerRecord::kImageProgressAt;
    for (uint8_t slot = 0; slot < 4; ++slot) {
        SetCurrentSlot(slot);
        PlayerRecord::WriteSlotField(p, 60, 5);
        PlayerRecord::WriteSlotField16(p, 499, 385);
        PlayerRecord::AddCounter(p, 40);
        p[3004 + 24 * slot] = 0xFF;
        p[194 + 400 * slot] = 0x11;
    }
    PlayerRecord::WriteSlotField(p, 90, 390);
    SetCurrentSlot(1);
    m_front.previousAvatarSlot = 0;

    PlayerRecord::ClearAvatarSlot(2);
    EXPECT_EQ(PlayerRecord::CurrentSlot(), 1) << "switched back";
    EXPECT_EQ(m_front.previousAvatarSlot, 2) << "the cleared slot was current last";
    SetCurrentSlot(2);
    EXPECT_EQ(PlayerRecord::ReadSlotField(p, 5), 0);
    EXPECT_EQ(PlayerRecord::ReadSlotField16(p, 385), 0);
    EXPECT_EQ(PlayerRecord::GetCounter(p), 0);
    EXPECT_EQ(p[3004 + 48], 0);
    EXPECT_EQ(p[194 + 800], 0x11) << "entries stay";
    EXPECT_EQ(PlayerRecord::ReadSlotField(p, 390), 90) << "shared fields stay";
    SetCurrentSlot(1);
    EXPECT_EQ(PlayerRecord::ReadSlotField(p, 5), 60);
    EXPECT_EQ(PlayerRecord::GetCounter(p), 40);

    PlayerRecord::ClearAvatarSlot(4); // not below the slot count
    SetCurrentSlot(3);
    EXPECT_EQ(PlayerRecord::ReadSlotField(p, 5), 60);
}

} // namespace
} // namespace Vantor::Velk
