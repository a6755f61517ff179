#pragma once

#include "game/battle/AbilityIndicator.h"
#include "game/battle/AnimSlotArray.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleLayout.h"
#include "game/battle/BattleScene.h"
#include "game/battle/CallVoiceSet.h"
#include "game/battle/EffectPlate.h"
#include "game/battle/HpPlate.h"
#include "game/battle/ItemBox.h"
#include "game/battle/OpeningAnnouncement.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class AbilityBanner;
class BattleCamera;
class BattleHintLayouts;
class BattleOwnedObject;
class BattleStage;
class BattleTeamSet;
class CardAbility;
class CommonButtonPrompt;
class CountdownTimer;
class DemoSequencerHolder;
class FieldEffect;
class FieldObjectSet;
class FieldSystemEffects;
class UnitActivationRecord;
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

// The battle timer as far as abilities read it: the turn-side code, 2 while side 0 has the turn, 3 while
// side 1 has it and 0 while neither has. A side has the turn while it is the battle field's acting
// team and the round's attack orders are not both finished.
class BattleTimer {
public:
    explicit BattleTimer(const std::unique_ptr<BattleField>& field) : m_field(field) {}
    int32_t GetTurnSide() const;

private:
    const std::unique_ptr<BattleField>& m_field;
};

// The state of one battle: the scene stack (16 levels, a pending successor per level and the scenes
// retired in the current frame), the presentation objects, the battle field and the per-battle values
// the scenes, abilities and characters read. Owned by the battle manager. Main thread only.
struct BattleState {
    static constexpr int32_t kSceneLevels = 16;
    static constexpr int32_t kPromptCount = 3;
    static constexpr int32_t kAnimSlots = 9;

    // Mode flag bits (flags). Each of 0x2, 0x10 and 0x100 stops the characters' motion advance.
    static constexpr uint32_t kCutScene = 0x2;      // ability cinematic mode
    static constexpr uint32_t kInsertDemo = 0x10;   // demo sequencer mode: the sequencer draws the field
    static constexpr uint32_t kStateFlag80 = 0x80;  // owned by the demo sequencer and the scenes
    static constexpr uint32_t kDemoRunning = 0x100; // demo player mode: the demo player runs and draws

    // Creates the presentation objects (CreateBattleObjects) with the other values at their
    // per-battle start.
    BattleState();
    // ReleaseBattleObjects.
    ~BattleState();
    BattleState(const BattleState&) = delete;
    BattleState& operator=(const BattleState&) = delete;

    // Builds the presentation objects in their fixed order, replacing any former ones (released
    // first): the two camera directors, the field system effects, an empty object, the character set
    // (both teams), the stage, the countdown timer (five slots, 90 frames per unit, its animations
    // built), the field effect, the demo sequencer, the hint layouts, the ability banner, the effect
    // plate, the team combo state, nine animation slots, the field object set and the three prompts.
    void CreateBattleObjects();
    // The per-battle start values: round 1, mode flags 0, demo view off, saved stage colour
    // (0, 0, 0, 1), name maps, current target, selected units and object list A emptied, the three
    // scene flags 1, the other per-battle values 0, the mission condition lists cleared.
    void ResetForBattle();
    // Deletes every scene (retired, current and pending), the abilities and objects of the bonus and
    // row lists, the prompts, every presentation object and the battle field's orders; empties the
    // current target, the selected units, the ability victims and object list A; clears the form
    // draw list.
    void ReleaseBattleObjects();

    // One frame of the battle (steps 1-12 of the battle update). `relayMode` is the manager's relay
    // mode; *relayStarted is set once the chat stamp window was opened.
    void Update(int32_t relayMode, int32_t* relayStarted);
    // The three draw passes: the scenes below the top, then the scene retired last in this frame or
    // else the running scene, then the presentation objects of the pass. Nothing while the pause menu
    // shows a sub-screen.
    void DrawPass1(Kestra::EmDrawContext* context);
    void DrawPass2(Kestra::EmDrawContext* context);
    void DrawPass3(Kestra::EmDrawContext* context, int32_t relayMode);

    // The scene stack.
    BattleScene* GetRunningScene() const;
    BattleScene* GetPendingScene() const;
    // Terminates a scene (with the successor) and keeps it until the next update; null does nothing.
    void Retire(std::unique_ptr<BattleScene> scene, BattleScene* successor);
    // Logs the first use of a missing running scene of the battle.
    void LogMissingScene(const char* where);

    std::array<std::unique_ptr<BattleScene>, kSceneLevels> currentScenes;
    std::array<std::unique_ptr<BattleScene>, kSceneLevels> pendingScenes;
    int32_t top = 0;
    int32_t pendingLevel = 0;
    // Every scene retired since the last update, oldest first; deleted at the start of the next one.
    std::vector<std::unique_ptr<BattleScene>> retiredScenes;
    bool missingSceneLogged = false;

    // Presentation objects, in creation order.
    // The camera directors of player views 0 and 1.
    std::array<std::shared_ptr<BattleCamera>, 2> directors;
    std::unique_ptr<FieldSystemEffects> fieldSystemEffects;
    std::unique_ptr<BattleOwnedObject> emptyObject;
    // The character set: the teams of the battle and their per-frame jobs.
    std::unique_ptr<BattleTeamSet> teamSet;
    // The stage background, loaded by the load task once both teams exist.
    std::unique_ptr<BattleStage> stage;
    std::unique_ptr<CountdownTimer> countdownTimer;
    std::unique_ptr<FieldEffect> fieldEffect;
    std::unique_ptr<DemoSequencerHolder> demoSequencer;
    std::unique_ptr<BattleHintLayouts> hintLayouts;
    std::unique_ptr<AbilityBanner> abilityBanner;
    EffectPlate effectPlate;
    std::unique_ptr<UnitActivationRecord> teamComboState;
    AnimSlotArray animSlots;
    std::unique_ptr<FieldObjectSet> fieldObjects;
    std::array<std::unique_ptr<CommonButtonPrompt>, kPromptCount> prompts;
    OpeningAnnouncement openingAnnouncement;
    // The battle's statistics: the stamina values of team 0 (entries 0-4) and team 1 (5-9) at each
    // round's strategy end, the total decision time (12) and the total time sent to the peer (13).
    std::array<int32_t, 16> statistics{};
    // The ability indicators of side 0 and 1.
    std::array<AbilityIndicator, 2> abilityIndicators;

    uint32_t flags = 0;
    // 1 while the battle is paused (effects do not advance).
    int32_t paused = 0;
    // The per-unit override table, index side x 9 + column: 1 when the unit's special move is
    // replaced by an accessory.
    std::array<uint8_t, 18> unitOverrides{};
    int32_t pendingStaminaExtras[2] = {0, 0};
    // The two sides' HP plates, owned by their teams.
    SideHpPlates hpPlates;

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
    // 1-based round; only the round-end ability scene counts it up.
    int32_t round = 1;
    // The battle layout: zone thresholds and the card panel table.
    BattleLayout layout;
    // Bit 2 (4): team 0 holds a unit of character state 3 or 4.
    int32_t specialUnitFlags = 0;
    // Per side: the units a stamina hit left exhausted during the battle.
    std::array<int32_t, 2> exhaustedUnits{};
    // A side-0 counter that a resting unit's stamina recovery clears.
    int32_t sideZeroRestCounter = 0;
    // Clashes won and lost, won with a perfect or miracle, and the last clash's two result flags.
    int32_t clashWins = 0;
    int32_t clashLosses = 0;
    int32_t goodClashes = 0;
    std::array<int32_t, 2> clashResultFlags{};
    // The battle field with both teams (made with the team set).
    std::unique_ptr<BattleField> field;
    // Per side and slot the unit positions saved around cinematics (x, y, z, w); (0, 0, 0, 1) at first.
    std::array<std::array<std::array<float, 4>, 9>, 2> savedPositions;
    // Per side: the chance marks the revive-chance test reads.
    std::array<int32_t, 2> chanceMarks{};
    // Two name maps the scenes keep values in.
    std::array<std::map<std::string, int32_t>, 2> nameMaps;
    // The unit whose attack is running and the unit it aims at (not owned).
    BattleUnit* currentAttacker = nullptr;
    BattleUnit* currentTarget = nullptr;
    // Set to 1 when a stand-in took the current target's place.
    int32_t substitutionMark = 0;
    // The demo control record: three words the card-change demos reset to 1, 0 and 0.
    std::array<int32_t, 3> demoControl{};
    // The main targets of the attack phase so far, and the latch that keeps the main target across
    // order entries (set by ability scenes, cleared when the attack phase ends).
    std::vector<BattleUnit*> targetHistory;
    int32_t targetLatch = 0;
    std::vector<BattleUnit*> selectedUnits;
    // Object list A: objects the scenes hand to the state.
    std::vector<std::unique_ptr<BattleOwnedObject>> ownedObjects;
    std::vector<BattleUnit*> knockedOutUnits;
    std::vector<BattleUnit*> abilityVictims;
    // 1 while demo view is on; the stage fade colour saved when it was turned on; 1 after it was
    // turned on (the card-area markers follow the units).
    int32_t demoView = 0;
    std::array<float, 4> savedStageColour{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t demoViewApplied = 0;
    std::array<uint8_t, 2> halfHealthAbilityUsed{};
    // Three flags the scenes read, 1 when the battle begins.
    std::array<int32_t, 3> sceneFlags{1, 1, 1};
    // The peers' synchronisation record; active when the connection keeps one.
    struct PeerSyncRecord {
        std::array<uint8_t, 32> buffer{};
        int32_t index = -1;
        int32_t active = 0;
    };
    PeerSyncRecord peerSync;
    // How the battle was finished, for the mission's win condition: mode 1 by an attack, 0 by an
    // ability; the attack's units, those of them whose modifier byte was set, and the unit it aimed
    // at (the ability's units are abilityVictims).
    struct FinishingRecord {
        int32_t mode = 0;
        std::vector<BattleUnit*> finishingGroup;
        std::vector<BattleUnit*> modifiedFinishers;
        BattleUnit* finalTarget = nullptr;
    };
    FinishingRecord finishing;

    // HUD items 1-5 (index 0 unused).
    std::array<BattleHudItem, 6> hudItems{};
    BattleTimer timer{field};
    // The battle manager's mode value (3 blocks the mode-locked abilities).
    int32_t modeValue = 0;
    std::array<CallVoiceSet, 2> callVoiceSets;
    int32_t abilityInputFlag = 0;
    // The bonus object list: abilities that belong to no unit slot (system bonuses). Row lists 0 and
    // 1: the special abilities of each team. Owned here, deleted before the teams.
    std::vector<std::unique_ptr<CardAbility>> bonusObjects;
    std::array<std::vector<std::unique_ptr<CardAbility>>, 2> rowObjects;

    void DeleteBonusObjects();
    void DeleteRowObjects();

private:
    void DrawScenes(Kestra::EmDrawContext* context, void (BattleScene::*pass)(Kestra::EmDrawContext*));
    void UpdateFieldEffectSounds();
    // The units' per-frame presentation phases (BattleUnit::UpdateFromPanel, UpdateMovePhase and
    // UpdateDisplayPhase), every unit of both teams in slot order.
    void UpdateUnitPresentation();
    void MarkersFollowUnits();
};

} // namespace Vantor::Velk
