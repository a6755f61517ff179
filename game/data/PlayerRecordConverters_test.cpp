#include "game/data/PlayerRecord.h"

#include "engine/core/Heap.h"
#include "game/data/AvatarSlotTransfer.h"
#include "game/data/BitField.h"
#include "game/data/PlayerRecordTestSupport.h"
#include "game/data/TritArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vantor::Velk {
namespace {

TEST_F(PlayerRecordTest, License2To3MovesBytesAndConvertsFields) {
    std::vector<uint8_t> old(304, 0);
    PlayerRecord::SetVersion(old.data(), 2);
    old[4] = 0x44;
    for (uint32_t i = 8; i < 72; ++i) {
        old[i] = static_cast<uint8_t>(i);
    }
    for (uint32_t i = 72; i < 268; ++i) {
        old[i] = 0xA5;
    }
    std::memcpy(old.data() + 216, "\x12\0\0\0", 4);
    const RecordBlock from{LicenseFieldsV1(), old.data() + 268, 32};
    from.Set(0, 17);
    from.Set(9, 3);
    from.Set(13, 3);
    from.Set(11, 50);
    from.Set(27, 1);
    from.Set(15, 1);

    std::vector<uint8_t> working(337, 0xCC);
    PlayerRecord::ConvertLicense2To3(working.data(), old.data());
    const RecordBlock to{LicenseFieldsV3(), working.data() + 268, 32};
    EXPECT_EQ(PlayerRecord::GetVersion(working.data()), 2) << "the old version is carried";
    EXPECT_EQ(working[4], 0x44);
    EXPECT_EQ(to.Get(0), 0x00120012u) << "field 30 is 0: the value at byte 216";
    EXPECT_EQ(to.Get(1), 17u);
    EXPECT_EQ(to.Get(10), 3u);
    EXPECT_EQ(to.Get(14), 50u);
    EXPECT_EQ(to.Get(16), 1u) << "3 becomes 1";
    EXPECT_EQ(to.Get(12), 1u);
    EXPECT_EQ(to.Get(18), 1u);
    EXPECT_EQ(std::memcmp(working.data() + 12, old.data() + 8, 60), 0);
    EXPECT_EQ(working[72 + 5], 0xA5);
    EXPECT_EQ(working[72 + 6], 0) << "each entry's last two bytes";
    EXPECT_EQ(working[72 + 8 * 17 + 7], 0);
    EXPECT_EQ(std::memcmp(working.data() + 216, old.data() + 216, 52), 0);

    from.Set(13, 2);
    PlayerRecord::ConvertLicense2To3(working.data(), old.data());
    EXPECT_EQ(to.Get(16), 2u);
}

TEST_F(PlayerRecordTest, Progress2To3CarriesTritsEntriesAndRangedValues) {
    std::vector<uint8_t> old(1028, 0);
    PlayerRecord::SetVersion(old.data(), 2);
    TritArray::Set(old.data() + 8, 7, 2);
    TritArray::Set(old.data() + 8, 749, 1);
    old[158 + 3] = 0x81;
    old[192 + 16 * 24 + 15] = 0x77;
    old[592] = 255;
    const RecordBlock from{ProgressFieldsV1(), old.data() + 593, 432};
    from.Set(25, 7);
    from.Set(24, 1);
    from.Set(396, 63);
    from.Set(40, 450);
    from.Set(385, 3);

    std::vector<uint8_t> working(1082, 0xCC);
    PlayerRecord::ConvertProgress2To3(working.data(), old.data());
    const RecordBlock to{ProgressFieldsV3(), working.data() + 622, 460};
    EXPECT_EQ(to.Get(27), 5u) << "7 becomes 5";
    EXPECT_EQ(to.Get(26), 3u) << "1 becomes 3";
    EXPECT_EQ(to.Get(25), 3u) << "0 becomes 3";
    EXPECT_EQ(to.Get(23), 63u);
    EXPECT_EQ(to.Get(43), 450u);
    EXPECT_EQ(to.Get(405), 3u);
    EXPECT_EQ(TritArray::Get(working.data() + 12, 7), 2);
    EXPECT_EQ(TritArray::Get(working.data() + 12, 749), 1);
    EXPECT_EQ(working[162 + 3], 0x81);
    EXPECT_EQ(working[194 + 16 * 24 + 15], 0x77);
    EXPECT_EQ(working[594], 250);
    EXPECT_EQ(working[1081], 0);
}

TEST_F(PlayerRecordTest, Progress8To9CarriesOnlyTheCurrentSlot) {
    SetCurrentSlot(2);
    std::vector<uint8_t> old(6242, 0);
    PlayerRecord::SetVersion(old.data(), 8);
    for (uint32_t i = 194; i < 2994; ++i) {
        old[i] = 0x3C; // entries of every slot
    }
    old[2994] = 251;
    old[2998] = 0x0F;
    for (uint8_t slot = 0; slot < 4; ++slot) {
        const RecordBlock block{ProgressFieldsV5(), old.data() + 3022 + 460 * slot, 460};
        block.Set(5, 10 + slot);
        block.Set(36, 510);
        block.Set(410, 3);
    }
    const RecordBlock shared{ProgressFieldsV5(), old.data() + 3022, 460};
    shared.Set(386, 120);
    shared.Set(417, 120);
    shared.Set(421, 1);
    shared.Set(429, 7);

    std::vector<uint8_t> working(6392, 0xCC);
    PlayerRecord::ConvertProgress8To9(working.data(), old.data());
    for (uint8_t slot = 0; slot < 7; ++slot) {
        const RecordBlock block{ProgressFieldsV9(), working.data() + 3172 + 460 * slot, 460};
        EXPECT_EQ(block.Get(5), slot == 2 ? 12u : 0u) << int(slot);
        EXPECT_EQ(block.Get(36), slot == 2 ? 500u : 0u) << int(slot);
        EXPECT_EQ(working[194 + 400 * slot], slot == 2 ? 0x3C : 0) << int(slot);
        EXPECT_EQ(working[2994 + slot], slot == 2 ? 250 : 0) << int(slot);
        EXPECT_EQ(working[3004 + 24 * slot], slot == 2 ? 0x0F : 0) << int(slot);
    }
    const RecordBlock slot0{ProgressFieldsV9(), working.data() + 3172, 460};
    EXPECT_EQ(slot0.Get(386), 100u);
    EXPECT_EQ(slot0.Get(417), 100u);
    EXPECT_EQ(slot0.Get(410), 3u) << "shared fields come from slot 0's block";
    EXPECT_EQ(slot0.Get(415), 0u) << "min(old 0, 50)";
    EXPECT_EQ(slot0.Get(420), 1u);
    EXPECT_EQ(slot0.Get(421), 1u);
    EXPECT_EQ(slot0.Get(429), 0u);
}

TEST_F(PlayerRecordTest, License8To9AgeNameAndSlotWords) {
    std::vector<uint8_t> old(321, 0);
    PlayerRecord::SetVersion(old.data(), 8);
    PlayerRecord::SetSlotWord(old.data(), 1, 0xFFFFFFFF);
    PlayerRecord::SetSlotValue(old.data(), 1, 9);
    const RecordBlock from{LicenseFieldsV5(), old.data() + 289, 32};
    from.Set(7, 2000);
    from.Set(8, 6);
    from.Set(9, 1);
    from.Set(35, 2);
    from.Set(28, 5);

    std::vector<uint8_t> working(337);
    const RecordBlock to{LicenseFieldsV9(), working.data() + 289, 48};
    SetDate(2019, 6, 1); // the birthday
    PlayDataFront::SetPlayerName("kept");
    PlayerRecord::ConvertLicense8To9(working.data(), old.data());
    EXPECT_EQ(to.Get(6), 19u);
    EXPECT_EQ(PlayDataFront::GetPlayerName(), "kept") << "first name code 0";
    EXPECT_EQ(PlayerRecord::GetSlotWord(working.data(), 1), 0x7FFFu);
    EXPECT_EQ(PlayerRecord::GetSlotValue(working.data(), 1), 9u);
    EXPECT_EQ(to.Get(36), 2u);
    EXPECT_EQ(to.Get(29), 1u);
    EXPECT_EQ(to.Get(10), 0u) << "field 10 comes from the old record";

    SetDate(2019, 5, 31); // the day before
    from.Set(1, 1);
    from.Set(2, 83);
    PlayerRecord::ConvertLicense8To9(working.data(), old.data());
    EXPECT_EQ(to.Get(6), 18u);
    EXPECT_EQ(PlayDataFront::GetPlayerName(), "\u30A1\u30F4");
}

TEST_F(PlayerRecordTest, LicenseValueChecks) {
    std::vector<uint8_t> license(337);
    PlayerRecord::ResetLicenseRecord(license.data());
    const struct {
        const char* name;
        uint32_t code;
        uint32_t level;
        uint32_t selector;
        bool valid;
    } cases[] = {{"code 83, level 99", 83, 99, 0, true},
                 {"code 84", 84, 99, 0, false},
                 {"level 100", 0, 100, 0, false},
                 {"selector 3", 0, 1, 3, false}};
    for (const auto& c : cases) {
        PlayerRecord::WriteCommonField(license.data(), c.code, 3);
        PlayerRecord::SetSlotWord(license.data(), 2, c.level << 6 | c.selector);
        EXPECT_EQ(PlayerRecord::CheckLicenseValues(license.data()), c.valid) << c.name;
    }
    // Slots 4..6 stand for the current slot, whose word is then checked.
    PlayerRecord::SetSlotWord(license.data(), 2, 0);
    PlayerRecord::SetSlotWord(license.data(), 5, 100u << 6);
    EXPECT_TRUE(PlayerRecord::CheckLicenseValues(license.data()));
    SetCurrentSlot(3);
    PlayerRecord::SetSlotWord(license.data(), 3, 9u << 2);
    EXPECT_FALSE(PlayerRecord::CheckLicenseValues(license.data())) << "race 9 in the current slot";

    std::vector<uint8_t> progress(6392);
    PlayerRecord::ResetProgressRecord(progress.data());
    PlayerRecord::WriteSlotField16(progress.data(), 500, 385);
    EXPECT_TRUE(PlayerRecord::CheckProgressValues(progress.data()));
    PlayerRecord::WriteSlotField16(progress.data(), 501, 36);
    EXPECT_FALSE(PlayerRecord::CheckProgressValues(progress.data()));

    PlayerRecord::SetVersion(progress.data(), 9);
    PlayerRecord::SetRevision(progress.data(), 24);
    EXPECT_FALSE(PlayerRecord::IsRecordTooNew(progress.data()));
    PlayerRecord::SetRevision(progress.data(), 25);
    EXPECT_TRUE(PlayerRecord::IsRecordTooNew(progress.data()));
    PlayerRecord::SetRevision(progress.data(), 0);
    SetSeries(8);
    EXPECT_TRUE(PlayerRecord::IsRecordTooNew(progress.data()));
}

TEST_F(PlayerRecordTest, AvatarSlotTransferLoadsUpgradesAndRefuses) {
    std::vector<uint8_t> source(6393, 0);
    PlayerRecord::ResetProgressRecord(source.data());
    PlayerRecord::SetVersion(source.data(), 9);
    PlayerRecord::WriteSlotField(source.data(), 42, 5);
    PlayerRecord::StoreChecksum(source.data(), 6392);

    AvatarSlotTransfer transfer(2);
    ASSERT_NE(transfer.Record(), nullptr);
    EXPECT_EQ(transfer.Slot(), 2);
    EXPECT_EQ(transfer.LoadRecord(source.data(), 6393), 6);
    EXPECT_EQ(PlayerRecord::ReadSlotField(transfer.Record(), 5), 0) << "untouched";
    EXPECT_EQ(transfer.LoadRecord(source.data(), 6392), 0);
    EXPECT_EQ(PlayerRecord::ReadSlotField(transfer.Record(), 5), 42);
    EXPECT_EQ(PlayerRecord::GetRevision(transfer.Record()), 24);

    source[100] ^= 1;
    EXPECT_EQ(transfer.LoadRecord(source.data(), 6392), 6) << "checksum";
    source[100] ^= 1;
    PlayerRecord::SetRevision(source.data(), 25);
    PlayerRecord::StoreChecksum(source.data(), 6392);
    EXPECT_EQ(transfer.LoadRecord(source.data(), 6392), 4);
    PlayerRecord::SetRevision(source.data(), 0);
    PlayerRecord::WriteSlotField16(source.data(), 501, 40);
    PlayerRecord::StoreChecksum(source.data(), 6392);
    EXPECT_EQ(transfer.LoadRecord(source.data(), 6392), 6) << "value out of range";

    // A version-2 record shorter than its layout: the rest reads as zeros.
    std::vector<uint8_t> old(100, 0);
    PlayerRecord::SetVersion(old.data(), 2);
    EXPECT_EQ(transfer.LoadRecord(old.data(), 100), 0);
    EXPECT_EQ(PlayerRecord::GetVersion(transfer.Record()), 9);

    Vantor::HeapFaults::FailNextAllocations(1);
    AvatarSlotTransfer empty(1);
    EXPECT_EQ(empty.Record(), nullptr);
    EXPECT_EQ(empty.LoadRecord(source.data(), 6392), 6);
}

} // namespace
} // namespace Vantor::Velk
