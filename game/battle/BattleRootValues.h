#pragma once
// The game root's values the battle reads, in one record the game spine fills (the battle does not
// reach the spine): the two player-mode values, the cabinet flag and hardware series that choose the
// ability banner's pattern, the stored tie flags with the setting that picks one, the battle rule
// value and the bonus counters. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

struct BattleRootValues {
    // Both 1 in a match of two human players at one cabinet.
    int32_t playerModes[2] = {0, 0};
    int32_t cabinetFlag = 0;
    int32_t hardwareSeries = 0;
    // The two stored tie flags; tieSetting selects tieFlags[1] when non-zero, else tieFlags[0].
    int32_t tieFlags[2] = {0, 0};
    int32_t tieSetting = 0;
    // 3 marks the Quellan-ball battle.
    int32_t ruleValue = 0;
    // Hit-point, hero-energy and miracle bonus counters (0 none).
    int32_t hpBonusCount = 0;
    int32_t energyBonusCount = 0;
    int32_t miracleBonusCount = 0;
    // The music index (0..54) into the battle's fallback music table.
    int32_t musicIndex = 0;
    // The team record's flag (1 selects the team battle's own music).
    int32_t teamRecordFlag = 0;
    // The rotating voice bank index: the battle scenes reset it to 0 once it reaches the bank count.
    int32_t voiceBankIndex = 0;

    bool BothPlayersHuman() const { return playerModes[0] == 1 && playerModes[1] == 1; }
    int32_t GetTieFlag() const { return tieSetting != 0 ? tieFlags[1] : tieFlags[0]; }
};

// The process-wide record (zeroed at start).
BattleRootValues& GetBattleRootValues();

} // namespace Vantor::Velk
