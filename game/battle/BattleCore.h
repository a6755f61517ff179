#pragma once
// The least battle core the game spine drives: the battle manager with its scene stack and two teams,
// and the team battle system's end callback. Main thread only.

#include "game/battle/BattleChara.h"
#include "game/battle/BattleField.h"
#include "game/battle/CallVoiceSet.h"
#include "game/battle/EffectPlate.h"
#include "game/battle/EnergyPlate.h"
#include "game/battle/HpPlate.h"
#include "game/battle/ItemBox.h"
#include "game/battle/UnitStamina.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class AbilityBanner;
class BattleCamera;
class BattleStage;
class BattleTeamSet;
class CardAbility;
namespace CardData {
struct AbilityRecord;
struct CpuProfileRecord;
}

// One scene of the battle's scene stack; the battle event updates the top one after each battle step.
class BattleScene {
public:
    virtual ~BattleScene() = default;
    // Called once when the scene is pushed.
    virtual void Start() {}
    // One update of the scene.
    virtual void Update() = 0;
};

// The least first scene of a battle: counts its updates.
class BattleSceneStart : public BattleScene {
public:
    void Update() override { ++m_updates; }
    int64_t GetUpdateCount() const { return m_updates; }

private:
    int64_t m_updates = 0;
};

// Where a unit stands on the field as the placement tool moves it: its normalised position (0..1
// across and down), its turn value and its screen position in pixels of the 1280 x 720 screen.
struct UnitPlacement {
    float nx = 0.5f;
    float ny = 0.5f;
    int32_t turn = 0;
    float screenX = 0.0f;
    float screenY = 0.0f;
};

// An entry of a team's second unit list as the placement tool sees it.
struct BattleExtraEntry {
    uint8_t active = 0;
    UnitPlacement placement;
};

// One unit of a team: the card it was built from and its battle character.
struct BattleUnit {
    int32_t cardIndex = -1;
    // Whether the unit stands on the field (the placement tool moves and keeps only present units).
    uint8_t present = 1;
    UnitPlacement placement;
    int32_t typeValue = 0;
    // The team that holds the unit (set by the team; outlives the character below).
    struct BattleTeam* team = nullptr;
    BattleChara chara;

    // The unit's place: team 0 or 1 and unit slot 0-8.
    int32_t teamIndex = 0;
    int32_t slotIndex = 0;
    // 0: no active unit.
    int32_t actionState = 1;
    // Set while the unit stands in the attack zone, clear in the support zone.
    int32_t inAttackZone = 0;
    // Keeps the unit out of its team's current order list until the team's round reset.
    int32_t hiddenMark = 0;
    // Set for the round: the unit takes no part (aimed abilities skip it).
    int32_t roundExcluded = 0;
    // Set once the battle core linked the team-1 unit's primary link ability in the placement; the
    // unit then lines up with the ally over lineUpFrames frames at lineUpX.
    int32_t teamOneLinkDone = 0;
    int32_t lineUpFrames = 0;
    float lineUpX = 0.0f;
    // Non-zero while something in the battle character blocks its attacks.
    int32_t attackBlocked = 0;
    // Non-zero while effects on the unit are suppressed.
    int32_t effectsSuppressed = 0;
    static constexpr uint32_t kExhaustedTint = 0x66FF0000u;
    uint32_t tint = 0;
    UnitStamina stamina;
    // The card instance's ability records, one per ability slot (not owned; null none).
    std::array<const CardData::AbilityRecord*, BattleChara::kAbilitySlots> abilityRecords{};
    // Set while the unit holds a Quellan ball.
    int32_t holdsBall = 0;
    // Normalised screen position (0-1).
    float screenX = 0.0f;
    float screenY = 0.0f;

    // Present: the unit is active and its character's body state is below 16.
    bool IsActive() const { return actionState != 0 && chara.specialKind < 16; }
    // 1 when the unit may attack now: nothing blocks it, stamina above 0 and, with strict, it stands
    // in the attack zone and its team's energy covers its special move.
    int32_t CanUseSpecial(int32_t strict, int32_t teamEnergy) const;
    // System effect 21 with sound 57 (buff) or 22 with sound 58 (debuff) at the unit; nothing in
    // action states 11-13 or while effects are suppressed, unless forced.
    void PlayBuffEffect(int32_t force);
    void PlayDebuffEffect(int32_t force);
    // Remembers the current motion, plays motion 6 and the unit's voice cue 31, pose state 0 (same
    // skips).
    void PlayAbilityPose(int32_t force);
    // The unit's position as an effect position.
    void GetWorldPosition(float out[4]) const;
    // Fills the ability slots from the card (all ten from the card instance when the unit's side
    // takes full ability sets, else slots 0-6 by slot).
    void CreateAbilities();
    // Turns the unit into the summoned support app: its only ability is the support effect in slot 0.
    void BecomeSummonedApp();

    // The per-frame unit update: advances the character's motion.
    void Update() { chara.UpdateMotion(); }
};

// A team: nine unit slots (empty or one unit each) and a second list of seven entries.
struct BattleTeam : public StatTarget {
    static constexpr int32_t kUnitSlots = 9;
    static constexpr int32_t kExtraEntries = 7;
    BattleTeam() = default;
    // Marks the team as releasing, then deletes the units in slot order.
    ~BattleTeam() override;
    // Code 8: the team's energy stocks (a negative value takes them away).
    void AddInt(int32_t channel, int32_t value, StatLayer layer) override;
    BattleTeam(const BattleTeam&) = delete;
    BattleTeam& operator=(const BattleTeam&) = delete;

    int32_t side = 0; // 0 the local player, 1 the opponent
    std::array<std::unique_ptr<BattleUnit>, kUnitSlots> units;
    // Set while the team deletes its units.
    bool releasing = false;
    int32_t extras[kExtraEntries] = {-1, -1, -1, -1, -1, -1, -1};
    // The second list's entries as the placement tool moves them.
    std::array<BattleExtraEntry, kExtraEntries> extraEntries{};

    // Set while the team carries a team-wide effect record.
    int32_t hasTeamEffect = 0;
    // The Quellan-ball level record: level 1-3, disabled, used flags per level and of the explosion.
    struct QuellanLevel {
        int32_t level = 0;
        bool disabled = false;
        std::array<bool, 4> levelUsed{};
        bool explosionUsed = false;
    };
    bool hasQuellanLevel = false;
    QuellanLevel quellanLevel;
    EnergyPlate energy;

    // The team's computer-opponent profile (not owned; null none).
    const CardData::CpuProfileRecord* ciProfile = nullptr;

    // Adds the unit of a slot (replacing what was there) for a card without setting its character up,
    // its character on the team's side; a card index of 0 or below or a slot outside 0-8 adds
    // nothing. Returns the unit or null.
    BattleUnit* AddUnit(int32_t slot, int32_t cardIndex);
    // Creates the slot's unit and sets its character up for the card (initial resource slot as given,
    // -1 for a free one): 1 when the unit got a character; otherwise the unit is deleted and 0 returned.
    int32_t CreateUnit(int32_t unitSide, int32_t slot, int32_t cardIndex, int32_t typeValue, int32_t initialResourceSlot);
    // The per-frame team update: the team power sum over the present units.
    void Update();
    int32_t powerSum = 0;
    // The unit of a slot, or null for an empty slot or a slot outside 0-8.
    BattleUnit* GetUnit(int32_t slot) const;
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
    std::array<HpPlate, 2> hpPlates;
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
    BattleField field;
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

// Runs one battle: two teams, the scene stack and the battle's step counter.
class BattleManager {
public:
    BattleManager() = default;
    virtual ~BattleManager() = default;
    // Starts the battle: step counter 0, empty scene stack, empty teams, a fresh battle state with
    // its two camera directors.
    void Begin();
    bool HasBegun() const { return m_begun; }

    // Side 0 or 1; null for any other side.
    BattleTeam* GetTeam(int32_t side);
    BattleState& GetState() { return m_state; }
    // Appends an ability to the system-ability list or to a team's list (owned there; a team above
    // 1 or a null ability is dropped).
    void AddSystemAbility(std::unique_ptr<CardAbility> ability);
    void AddTeamAbility(int32_t team, std::unique_ptr<CardAbility> ability);
    BattleUnit* GetCurrentTarget() { return m_state.currentTarget; }

    // One fixed step of the running battle: the teams' per-frame work and the ready stage's advance.
    void Step();
    int64_t GetStepCount() const { return m_steps; }

    // Pushes a scene (owned from now on) and starts it.
    void PushScene(std::unique_ptr<BattleScene> scene);
    // The scene on top of the stack, or null.
    BattleScene* GetTopScene() const;
    // Updates the top scene; nothing with an empty stack.
    void UpdateTopScene();
    // Ends every scene (top first) and empties the stack.
    void FinishScenes();
    size_t GetSceneCount() const { return m_scenes.size(); }

private:
    bool m_begun = false;
    int64_t m_steps = 0;
    BattleState m_state;
    std::vector<std::unique_ptr<BattleScene>> m_scenes;
};

// The online team battle system's end callback slot. It calls the callback with 0 when the team
// battle is over; an empty function clears the slot.
class TeamBattleSystem {
public:
    using EndCallback = std::function<void(uint64_t)>;
    static TeamBattleSystem& GetInstance();

    void SetEndCallback(EndCallback callback) { m_endCallback = std::move(callback); }
    bool HasEndCallback() const { return static_cast<bool>(m_endCallback); }
    // Calls the callback with 0 when one is installed.
    void NotifyEnd();
    // The team battle's ability call for side 0 (own) or 1 (other): one of the side's two calls,
    // chosen by a random bit. Answers the call 0-3 (-1 for another side).
    int32_t PlayAbilityCall(int32_t side);
    // Sends side 0's team-battle state packet again (after its hit points changed).
    void ResendTeamState(int32_t side);
    int32_t GetResendCount() const { return m_resends; }
    int32_t GetLastAbilityCall() const { return m_lastCall; }

private:
    EndCallback m_endCallback;
    int32_t m_lastCall = -1;
    int32_t m_resends = 0;
};

} // namespace Vantor::Velk
