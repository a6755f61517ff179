#pragma once

#include "game/battle/BattleField.h"
#include "game/battle/BattleLayout.h"
#include "game/battle/CallVoiceSet.h"
#include "game/battle/EffectPlate.h"
#include "game/battle/HpPlate.h"
#include "game/battle/ItemBox.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class AbilityBanner;
class BattleCamera;
class BattleStage;
class BattleTeamSet;
class CardAbility;
struct BattleUnit;

// The two sides' HP plates as the battle state reaches them: each is owned by its side's team.
class SideHpPlates {
public:
    explicit SideHpPlates(const BattleTeamSet* teams = nullptr) : m_teams(teams) {}
    // The HP plate of side 0 or 1; for another side or a team without a plate a spare plate (logged).
    HpPlate& operator[](size_t side) const;

private:
    const BattleTeamSet* m_teams;
};

// One item of the battle HUD that abilities drive: its state and its layout animation.
struct BattleHudItem {
    int32_t state = 0;
    uint64_t anim = 0;
};

// The battle timer as far as abilities read it: the turn-side code, 2 while side 0 has the turn and
// 3 while side 1 has it.
struct BattleTimer {
    int32_t turnSide = 2;
    int32_t GetTurnSide() const { return turnSide; }
};

// The battle state of one battle, as far as the character stats reach it: a flag word, the two
// pending stamina extras (0 from channel 13, 1 from channel 7 of the attack layer) that the attack's
// stamina damage consumes, and the two sides' HP plates.
struct BattleState {
    // Creates the team set (both teams and their job groups) and the empty stage.
    BattleState();
    ~BattleState();
    BattleState(BattleState&&) noexcept;
    BattleState& operator=(BattleState&&) noexcept;

    // Bits of flags: a cut-scene runs (0x2, 0x10 also an insert demo), a demo script runs (0x100);
    // each stops the characters' motion advance.
    static constexpr uint32_t kCutScene = 0x2;
    static constexpr uint32_t kInsertDemo = 0x10;
    static constexpr uint32_t kDemoRunning = 0x100;

    uint32_t flags = 0;
    // 1 while the battle is paused (effects do not advance).
    int32_t paused = 0;
    // The per-unit override table, index side x 9 + column: 1 when the unit's special move is
    // replaced by an accessory.
    std::array<uint8_t, 18> unitOverrides{};
    // The camera directors of player views 0 and 1, made when the battle begins.
    std::array<std::shared_ptr<BattleCamera>, 2> directors;
    int32_t pendingStaminaExtras[2] = {0, 0};
    SideHpPlates hpPlates;
    // The teams of the battle and their per-frame jobs.
    std::unique_ptr<BattleTeamSet> teamSet;
    // The stage background, loaded by the load task once both teams exist.
    std::unique_ptr<BattleStage> stage;

    // The battle's settings the abilities read (filled when the battle is set up).
    struct Settings {
        int32_t battleType = 0;        // 1: no system bonuses; 3: no kind-15 warning list
        int32_t ownTeam = 0;
        int32_t bannerSheetIds[2] = {0, 0}; // the name banner's sheet of player 1 and player 2
        int32_t battleMode = 0;        // 4: online battle
        int32_t avatarLevel = 0;
        // Per side: non-zero when the side's units take all ten ability records of their card instance.
        int32_t fullAbilitySet[2] = {0, 0};
        // Side 0's equipped items and the totals stored for the opponent.
        std::vector<ItemEffectValues> ownEquippedItems;
        ItemEffectValues opponentItemTotals;
    };
    Settings settings;
    // 1-based round.
    int32_t round = 1;
    // The battle layout: zone thresholds and the card panel table.
    BattleLayout layout;
    // Bit 2 (4): team 0 holds a unit of character state 3 or 4.
    int32_t specialUnitFlags = 0;
    // The battle field with both teams (taken from the team set when the state is made).
    std::unique_ptr<BattleField> field;
    // Per side and slot the unit positions saved around cinematics (x, y, z, w); (0, 0, 0, 1) at first.
    std::array<std::array<std::array<float, 4>, 9>, 2> savedPositions;
    // The unit whose attack is running and the unit it aims at (not owned).
    BattleUnit* currentAttacker = nullptr;
    BattleUnit* currentTarget = nullptr;
    EffectPlate effectPlate;
    BattleTimer timer;
    // HUD items 1-5 (index 0 unused).
    std::array<BattleHudItem, 6> hudItems{};
    // The battle manager's mode value (3 blocks the mode-locked abilities).
    int32_t modeValue = 0;
    std::array<CallVoiceSet, 2> callVoiceSets;
    std::unique_ptr<AbilityBanner> abilityBanner;
    int32_t abilityInputFlag = 0;
    // Abilities that belong to no unit slot: owned here, deleted with the state (before the teams).
    std::vector<std::unique_ptr<CardAbility>> systemAbilities;
    std::array<std::vector<std::unique_ptr<CardAbility>>, 2> teamAbilities;

    void DeleteSystemAbilities();
    void DeleteTeamAbilities();
};

} // namespace Vantor::Velk
