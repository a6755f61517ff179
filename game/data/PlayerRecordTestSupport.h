#pragma once
// Test set-up shared by the player record tests: the "$HW/" settings on a profile of the test's own,
// a manual clock on a chosen local date, the play data block (four slots) and the play-data front.

#include "engine/core/Profile.h"
#include "game/data/BitField.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SavePlayData.h"
#include "game/spine/HardwareSettings.h"
#include "platform/os/Clock.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {

// A view of one bit block of a record, for setting up and checking fields of any layout.
struct RecordBlock {
    const FieldTable& table;
    uint8_t* at;
    uint32_t length;
    uint32_t Get(size_t n) const { return ReadTableField(table, at, length, n); }
    void Set(size_t n, uint32_t value) const { WriteTableField(table, at, length, n, value); }
};

class PlayerRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeclareHardwareSettings(m_profile);
        SetHardwareSettingsProfile(&m_holder);
        SetSeries(9);
        m_play.Image().Set<uint8_t>(SavePlayData::kSlotCount, 4);
        SetCurrentSlot(0);
        SetDate(2019, 6, 1);
    }
    void TearDown() override { SetHardwareSettingsProfile(nullptr); }

    void SetSeries(int32_t series) { m_profile.Get("$HW/GAME_SERIES")->SetInteger(series * 100); }
    void SetGameSeries(int64_t value) { m_profile.Get("$HW/GAME_SERIES")->SetInteger(value); }
    void SetCurrentSlot(uint8_t slot) { m_play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, slot); }
    // Noon UTC of the date; the manual clock's local time is UTC.
    void SetDate(int32_t year, int32_t month, int32_t day) {
        Platform::Os::SystemTime time;
        time.year = static_cast<uint16_t>(year);
        time.month = static_cast<uint16_t>(month);
        time.day = static_cast<uint16_t>(day);
        time.hour = 12;
        uint64_t fileTime = 0;
        Platform::Os::SystemTimeToFileTime(time, &fileTime);
        m_clock.SetFileTime(fileTime);
    }

    Vantor::Profile m_profile;
    Vantor::Profile* m_holder = &m_profile;
    Platform::Os::Harness::ManualClock m_clock;
    Platform::Os::Harness::ScopedClock m_scopedClock{m_clock};
    SavePlayData m_play;
    PlayDataFront m_front;
};

} // namespace Vantor::Velk
