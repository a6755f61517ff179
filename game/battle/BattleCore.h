#pragma once
// The least battle core the game spine drives: the battle manager with its scene stack and two teams,
// and the team battle system's end callback. Main thread only.

#include "game/battle/BattleChara.h"
#include "game/battle/HpPlate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class BattleCamera;
class BattleStage;
class BattleTeamSet;
namespace CardData {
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
    BattleChara chara;

    // The per-frame unit update: advances the character's motion.
    void Update() { chara.UpdateMotion(); }
};

// A team: nine unit slots (empty or one unit each) and a second list of seven entries.
struct BattleTeam {
    static constexpr int32_t kUnitSlots = 9;
    static constexpr int32_t kExtraEntries = 7;
    int32_t side = 0; // 0 the local player, 1 the opponent
    std::array<std::unique_ptr<BattleUnit>, kUnitSlots> units;
    int32_t extras[kExtraEntries] = {-1, -1, -1, -1, -1, -1, -1};
    // The second list's entries as the placement tool moves them.
    std::array<BattleExtraEntry, kExtraEntries> extraEntries{};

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

private:
    EndCallback m_endCallback;
};

} // namespace Vantor::Velk
