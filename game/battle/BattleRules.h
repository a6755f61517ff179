#pragma once
// The battle's rule checks that do not need the battle manager: the judgement display's digit split
// and the test of a character against a mission text's named characters. The manager's own checks
// (extra ability entries, knock-outs, revive chance, finishing record, mission condition) are
// BattleManager members in BattleRules.cpp. Main thread only.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

struct BattleUnit;

// Five digit cells, most significant first: 100000 and more shows five 9s; otherwise the leading
// zeros are -1 (not shown) and the last cell shows 0 for the value 0. A negative value shows as 0.
void NumberToDigits(int32_t value, int32_t out[5]);

// The fields of a mission text the win condition reads.
struct MissionTextFields {
    int32_t conditionType = 0;          // 1 or 2
    std::array<std::string, 2> names;   // names A and B ("" none)
    std::array<int32_t, 2> forms{-1, -1}; // -1 any form
    std::string finisherName;
    int32_t slotCondition = -1;         // -1 none
};
// The mission text of a mission id from the card database; false without one.
bool ReadMissionText(int32_t missionId, MissionTextFields* out);

// A character as the mission test sees it.
struct MissionCharacterView {
    std::string name;
    std::array<int32_t, 2> forms{0, 0};
    bool heroAvatar = false;
    bool plateStyle = false;
    int32_t slotNumber = 0;
    // The card database's character id of the first and second form (-1 none).
    std::array<int32_t, 2> characterIds{-1, -1};
};
// The view of a unit's character (card database names and forms, the card's plate style).
MissionCharacterView ViewMissionCharacter(const BattleUnit& unit);

// What else the test reads: the play mode, the hero-avatar marker and, for a created mission, the
// character id the workspace gives names A and B, and the id of the character's form.
struct MissionCheckContext {
    int32_t playMode = 0;
    std::string heroAvatarMarker;
    std::array<int32_t, 2> createdCharacterIds{-1, -1};
};
MissionCheckContext ReadMissionCheckContext();

// Whether the character is name A (which 0) or B (1) of the text; which below 0: either.
bool IsMissionCharacter(const MissionTextFields& text, const MissionCharacterView& character, int32_t which,
                        bool secondForm, const MissionCheckContext& context);

} // namespace Vantor::Velk
