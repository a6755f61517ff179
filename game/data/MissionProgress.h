#pragma once
// The player's progress on single missions: clear states (trits of the progress record), the mission
// flag bits, the cleared mark after a battle, the series and bonus level of a mission and the
// paid-play check. Reads the loaded card database and the arcade save block. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class MissionProgress {
public:
    // Clear-state indexes above this are not stored.
    static constexpr int32_t kLastClearIndex = 750;
    // The mission flag set holds 256 bits.
    static constexpr int32_t kFlagBits = 256;

    // 0, 1 or 2; 0 for ids below 0, unknown ids, indexes above 750 or without a card database or record.
    static int32_t GetClearState(int32_t missionId);
    // Writes the trit (nothing for unknown ids or indexes above 750).
    static void SetClearState(int32_t missionId, int32_t value);
    // -1 when the mission has no flag-table row; 0 without a player session; else the bit of the flag
    // set numbered by the row (rows of 256 and above read 0).
    static int32_t GetFlag(int32_t missionId);
    // After a battle: when not already 2 and the game system's cleared flag is set, the clear state
    // becomes 2 (top grade) or 1; then, with the flag condition set, the mission's flag bit is set.
    static void MarkCleared(int32_t missionId);
    // The series number of the mission row; -1 when unknown or negative.
    static int32_t GetSeriesOfMission(int32_t missionId);
    // 0..3 by series (and series group for 100 and 101).
    static int32_t BonusLevel(int32_t series);
    // The id is not -1, the play mode is the arcade mission mode (1), no event of type 0..3 is open,
    // and free play is off or "$HW/FREEPLAY_SP" is 1 or more.
    static bool IsPaidMissionPlay(int32_t missionId);
};

} // namespace Vantor::Velk
