#include "game/data/PlayerRecord.h"

#include "game/data/BitField.h"
#include "game/data/CardDatabase.h"
#include "game/data/PlayerRecordTestSupport.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SeriesProgress.h"
#include "game/data/TritArray.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vantor::Velk {
namespace {

TEST_F(PlayerRecordTest, AVersion2LicenseRunsThreeConversionsUpToSeries9) {
    std::vector<uint8_t> source(304, 0);
    PlayerRecord::SetVersion(source.data(), 2);
    PlayerRecord::SetRevision(source.data(), 10);
    std::memcpy(source.data() + 8, "\x2C\x01\0\0", 4);      // card number 300
    std::memcpy(source.data() + 12, "\x45\x08\0\0\x01\0\0\0", 8); // slot 0: level 33, race 1, selector 1; value 1
    source[230] = 0x5E;
    const RecordBlock v1{LicenseFieldsV1(), source.data() + 268, 32};
    v1.Set(0, 12);    // first name code
    v1.Set(6, 1990);  // birth year
    v1.Set(9, 2);     // slot number
    v1.Set(28, 4321); // points
    v1.Set(13, 2);

    std::vector<uint8_t> license(337, 0xCC);
    ASSERT_TRUE(PlayerRecord::UpgradeLicenseRecord(source.data(), 304, license.data()));
    EXPECT_EQ(PlayerRecord::GetVersion(license.data()), 9);
    EXPECT_EQ(PlayerRecord::GetRevision(license.data()), 24);
    EXPECT_EQ(std::memcmp(license.data() + 12, "\x2C\x01\0\0", 4), 0);
    EXPECT_EQ(PlayerRecord::GetSlotWord(license.data(), 0), 0x0845u);
    EXPECT_EQ(PlayerRecord::GetSlotValue(license.data(), 0), 1u);
    EXPECT_EQ(license[230], 0x5E) << "bytes 216..267 are carried";
    EXPECT_EQ(PlayerRecord::ReadLicenseField(license.data(), 1), 12);
    EXPECT_EQ(PlayerRecord::ReadLicenseField16(license.data(), 7), 1990) << "a stored birth year is kept";
    EXPECT_EQ(PlayerRecord::ReadLicenseField(license.data(), 10), 2);
    EXPECT_EQ(PlayerRecord::ReadLicenseField32(license.data(), 13), 4321u);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(license.data(), 16), 2);
    EXPECT_TRUE(PlayerRecord::CheckLicenseValues(license.data()));
    EXPECT_FALSE(PlayerRecord::IsRecordTooNew(license.data()));

    EXPECT_FALSE(PlayerRecord::UpgradeLicenseRecord(nullptr, 304, license.data()));
    EXPECT_FALSE(PlayerRecord::UpgradeLicenseRecord(source.data(), 0, license.data()));
    EXPECT_EQ(PlayerRecord::GetVersion(license.data()), 9) << "destination untouched";
}

TEST_F(PlayerRecordTest, BirthYearFillAndRevisionFloor) {
    std::vector<uint8_t> license(337);
    PlayerRecord::ResetLicenseRecord(license.data());
    PlayerRecord::SetVersion(license.data(), 9);
    PlayerRecord::WriteCommonField(license.data(), 20, 6);
    PlayerRecord::WriteCommonField(license.data(), 12, 8);
    PlayerRecord::WriteCommonField(license.data(), 31, 9);
    SetDate(2030, 6, 1);
    ASSERT_TRUE(PlayerRecord::UpgradeLicenseRecord(license.data(), 337, license.data()));
    EXPECT_EQ(PlayerRecord::ReadLicenseField16(license.data(), 7), 0) << "no slot value in the current slot";

    SetCurrentSlot(1);
    PlayerRecord::SetSlotValue(license.data(), 1, 3);
    ASSERT_TRUE(PlayerRecord::UpgradeLicenseRecord(license.data(), 337, license.data()));
    EXPECT_EQ(PlayerRecord::ReadLicenseField16(license.data(), 7), 2030 - 21);

    const struct {
        uint16_t revision;
        uint16_t after;
        bool tooNew;
    } revisions[] = {{10, 24, false}, {24, 24, false}, {30, 30, true}};
    for (const auto& c : revisions) {
        PlayerRecord::SetRevision(license.data(), c.revision);
        ASSERT_TRUE(PlayerRecord::UpgradeLicenseRecord(license.data(), 337, license.data()));
        EXPECT_EQ(PlayerRecord::GetRevision(license.data()), c.after) << c.revision;
        EXPECT_EQ(PlayerRecord::IsRecordTooNew(license.data()), c.tooNew) << c.revision;
    }
}

// A layout-9 progress record with clear states 1..60 set and field 404 written.
std::vector<uint8_t> ProgressWithClearStates(uint16_t version) {
    std::vector<uint8_t> progress(6392);
    PlayerRecord::ResetProgressRecord(progress.data());
    PlayerRecord::SetVersion(progress.data(), version);
    for (uint32_t n = 0; n <= 60; ++n) {
        TritArray::Set(progress.data() + 12, n, 2);
    }
    WriteTableField(ProgressFieldsV9(), progress.data() + 3172, 460, 404, 1234);
    return progress;
}

TEST_F(PlayerRecordTest, ClearStatesAreClearedOnlyWhenTheLoopRan) {
    std::vector<uint8_t> current = ProgressWithClearStates(9);
    ASSERT_TRUE(PlayerRecord::UpgradeProgressRecord(current.data(), 6392, current.data()));
    EXPECT_EQ(PlayerRecord::GetTrit(current.data(), 1), 2);
    EXPECT_EQ(PlayerRecord::GetTrit(current.data(), 49), 2);
    EXPECT_EQ(PlayerRecord::ReadSlotField16(current.data(), 404), 1234);

    SetSeries(7);
    std::vector<uint8_t> older = ProgressWithClearStates(6);
    std::vector<uint8_t> upgraded(6392, 0xCC);
    ASSERT_TRUE(PlayerRecord::UpgradeProgressRecord(older.data(), 6392, upgraded.data()));
    EXPECT_EQ(PlayerRecord::GetVersion(upgraded.data()), 7);
    EXPECT_EQ(PlayerRecord::GetTrit(upgraded.data(), 0), 2);
    EXPECT_EQ(PlayerRecord::GetTrit(upgraded.data(), 1), 0);
    EXPECT_EQ(PlayerRecord::GetTrit(upgraded.data(), 49), 0);
    EXPECT_EQ(PlayerRecord::GetTrit(upgraded.data(), 50), 2);
    EXPECT_EQ(PlayerRecord::ReadSlotField16(upgraded.data(), 404), 0);
    EXPECT_EQ(ReadTableField(ProgressFieldsV5(), upgraded.data() + 3022, 460, 420), 1u) << "back-filled";
}

TEST_F(PlayerRecordTest, AVersion2ProgressRecordReachesLayout9InTheCurrentSlot) {
    SetCurrentSlot(1);
    std::vector<uint8_t> source(1028, 0);
    PlayerRecord::SetVersion(source.data(), 2);
    TritArray::Set(source.data() + 8, 70, 1);
    source[592] = 12;
    const RecordBlock v1{ProgressFieldsV1(), source.data() + 593, 432};
    v1.Set(5, 40);
    v1.Set(33, 123);
    std::vector<uint8_t> progress(6392);
    ASSERT_TRUE(PlayerRecord::UpgradeProgressRecord(source.data(), 1028, progress.data()));
    EXPECT_EQ(PlayerRecord::GetVersion(progress.data()), 9);
    EXPECT_EQ(PlayerRecord::ReadSlotField(progress.data(), 5), 40);
    EXPECT_EQ(PlayerRecord::ReadSlotField16(progress.data(), 36), 123);
    EXPECT_EQ(PlayerRecord::GetCounter(progress.data()), 12);
    EXPECT_EQ(PlayerRecord::GetTrit(progress.data(), 70), 1);
    EXPECT_EQ(PlayerRecord::ReadSlotField(progress.data(), 420), 1);
    EXPECT_EQ(PlayerRecord::ReadSlotField(progress.data(), 415), 50) << "415 comes from the layout-5 reset";
    SetCurrentSlot(0);
    EXPECT_EQ(PlayerRecord::ReadSlotField(progress.data(), 5), 0);
}

class PlayerRecordBackFillTest : public PlayerRecordTest {
protected:
    void SetUp() override {
        PlayerRecordTest::SetUp();
        ::Velk::Tools::CardDatabaseWriter writer;
        for (int32_t i = 0; i < 40; ++i) {
            writer.AddMissionText(1000 + i, 0, "", "");
        }
        writer.AddCpuProfile("a", {501, 502, 999});
        writer.AddCpuProfile("b", {503});
        const struct {
            int32_t id;
            int32_t bit;
        } cards[] = {{501, 7}, {502, 192}, {503, 100}};
        for (const auto& c : cards) {
            ::Velk::Tools::CardDataCard card;
            card.id = c.id;
            ::Velk::Tools::CardDataRecord record = card.ToRecord();
            record.SetInt32(0x140, c.bit);
            writer.Add(0, record);
        }
        // id, clear index, first series, series, target, profile row
        writer.AddMissionRow(1035, 10, 1, 8, 0x150, 0); // cleared: flag bit 35
        writer.AddMissionRow(1005, 11, 2, 8, 40, 0);    // cleared: flag row 5 is below 32
        writer.AddMissionRow(1036, 12, 5, 9, 0, 1);     // first series 5: no flag, no seen cards
        writer.AddMissionRow(1037, 13, 4, 9, 0, 1);     // not cleared; its profile still counts
        writer.AddMissionRow(1038, 14, 3, 12, 0, 7);    // profile row out of range: the default profile
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
        const CardDatabase* database = CardDatabase::GetInstance();
        const int32_t series[] = {8, 8, 9, 9, 12};
        for (int32_t row = 0; row < 5; ++row) {
            m_series.GetRow(series[row])->entries.push_back({database->GetMissionRow(row)});
        }
    }
    void TearDown() override {
        CardDatabase::Shutdown();
        PlayerRecordTest::TearDown();
    }

    std::vector<uint8_t> Version5Record() {
        std::vector<uint8_t> progress(6242, 0);
        PlayerRecord::SetVersion(progress.data(), 5);
        TritArray::Set(progress.data() + 12, 10, 1);
        TritArray::Set(progress.data() + 12, 11, 2);
        TritArray::Set(progress.data() + 12, 12, 1);
        return progress;
    }

    SeriesProgress m_series;
};

TEST_F(PlayerRecordBackFillTest, FillsFlagsScoresSeenCardsAndMarksTheRecord) {
    SetCurrentSlot(2);
    std::vector<uint8_t> progress = Version5Record();
    PlayerRecord::BackFillProgress(progress.data());
    EXPECT_EQ(progress[162 + 35 / 8], 1 << (35 % 8));
    EXPECT_EQ(progress[162], 0) << "flag rows below 32 set nothing";
    const RecordBlock slot0{ProgressFieldsV5(), progress.data() + 3022, 460};
    EXPECT_EQ(slot0.Get(386), 80u) << "the target's low byte (0x50)";
    EXPECT_EQ(slot0.Get(387), 40u);
    EXPECT_EQ(slot0.Get(423), 1u) << "both series-8 missions cleared";
    EXPECT_EQ(slot0.Get(421), 1u) << "series 9's first cleared entry";
    for (size_t n = 394; n <= 398; ++n) {
        EXPECT_EQ(slot0.Get(n), 2u) << n;
    }
    EXPECT_EQ(slot0.Get(422), 0u) << "series 12 has no cleared entry";
    EXPECT_EQ(slot0.Get(399), 0u);
    const uint8_t* seen = progress.data() + 2998;
    EXPECT_EQ(seen[0], 1 << 7) << "card 501";
    EXPECT_EQ(seen[100 / 8], 1 << (100 % 8)) << "card 503 of the uncleared mission";
    EXPECT_EQ(seen[23], 0) << "bit 192 is out of range";
    EXPECT_EQ(slot0.Get(424), 1u);
    EXPECT_EQ(slot0.Get(420), 1u);
}

TEST_F(PlayerRecordBackFillTest, RunsOnceAndOnlyForVersions5And6) {
    SetSeries(5);
    std::vector<uint8_t> progress = Version5Record();
    WriteTableField(ProgressFieldsV5(), progress.data() + 3022, 460, 420, 1);
    std::vector<uint8_t> out(6392);
    ASSERT_TRUE(PlayerRecord::UpgradeProgressRecord(progress.data(), 6242, out.data()));
    EXPECT_EQ(ReadTableField(ProgressFieldsV5(), out.data() + 3022, 460, 424), 0u) << "420 = 1: no second back-fill";
    EXPECT_EQ(out[162 + 4], 0);

    WriteTableField(ProgressFieldsV5(), progress.data() + 3022, 460, 420, 0);
    ASSERT_TRUE(PlayerRecord::UpgradeProgressRecord(progress.data(), 6242, out.data()));
    EXPECT_EQ(ReadTableField(ProgressFieldsV5(), out.data() + 3022, 460, 424), 1u);

    PlayerRecord::SetVersion(progress.data(), 7);
    SetSeries(7);
    ASSERT_TRUE(PlayerRecord::UpgradeProgressRecord(progress.data(), 6242, out.data()));
    EXPECT_EQ(ReadTableField(ProgressFieldsV5(), out.data() + 3022, 460, 424), 0u) << "version 7";
}

TEST_F(PlayerRecordTest, RecordsOfTheArcadeBlockNeedASession) {
    EXPECT_EQ(PlayerRecord::GetLicenseRecord(), nullptr);
    SaveArcadeData arcade;
    EXPECT_EQ(PlayerRecord::GetProgressRecord(), nullptr) << "no session";
    PlayerSession session;
    EXPECT_EQ(PlayerRecord::GetLicenseRecord(), arcade.Image().Data() + 1);
    EXPECT_EQ(PlayerRecord::GetProgressRecord(), arcade.Image().Data() + 338);
}

} // namespace
} // namespace Vantor::Velk
