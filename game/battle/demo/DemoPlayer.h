#pragma once
// The demo script runtime, as far as the battle characters reach it: the actors it holds (battle
// characters and their models, by actor index) and the operations that clear them. The battle creates
// one; GetInstance answers it while it exists. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class BattleChara;
class BattleCharaModel;
class DamageFigure;

class DemoPlayer {
public:
    // Actor slots of each side (attacker and defender).
    static constexpr int32_t kActorCount = 10;

    DemoPlayer();
    DemoPlayer(const DemoPlayer&) = delete;
    DemoPlayer& operator=(const DemoPlayer&) = delete;
    virtual ~DemoPlayer();

    static DemoPlayer* GetInstance();

    // Binds a character and its model to an actor index (0..7); nothing outside.
    void SetActor(int32_t index, BattleChara* chara, BattleCharaModel* model);
    BattleChara* GetActor(int32_t index) const;
    BattleCharaModel* GetActorModel(int32_t index) const;
    // The defender side's slots (0..9), as SetActor for the attacker side.
    void SetDefenderActor(int32_t index, BattleChara* chara, BattleCharaModel* model);
    BattleChara* GetDefenderActor(int32_t index) const;
    BattleCharaModel* GetDefenderActorModel(int32_t index) const;
    // Clears every actor reference of both sides.
    void ClearActors();
    // Clears every reference to the character and to its model.
    void DropActor(const BattleChara* chara, const BattleCharaModel* model);

    // The script's run state as the battle drives it: ClearDemoFlag ends the running script's claim
    // on the field, Reset (with 1) rewinds it; Step runs one frame and Draw draws it (both counted).
    void ClearDemoFlag() { m_running = false; }
    void Reset(int32_t /*full*/) { ++m_resets; }
    void Step() { ++m_steps; }
    void Draw(Kestra::EmDrawContext* /*context*/) { ++m_draws; }
    bool IsRunning() const { return m_running; }
    void SetRunning(bool running) { m_running = running; }
    int64_t GetStepCount() const { return m_steps; }
    int64_t GetDrawCount() const { return m_draws; }
    int64_t GetResetCount() const { return m_resets; }
    // Plays the named demo of a category's demo slot: the player's current demo becomes it and runs.
    void PlayDemoFromSlot(int32_t category, const std::string& name);
    // Starts the first demo of the demo-table entry (row, column).
    void PlayTableEntry(int32_t row, int32_t column);
    // What was last started: the category and demo name, or the table entry (-1 none).
    int32_t GetCurrentCategory() const { return m_currentCategory; }
    const std::string& GetCurrentDemoName() const { return m_currentDemoName; }
    int32_t GetTableRow() const { return m_tableRow; }
    int32_t GetTableColumn() const { return m_tableColumn; }

private:
    std::array<BattleChara*, kActorCount> m_actors{};

public:
    // The colour (ARGB) the battle clears its render target with.
    uint32_t clearColour = 0xFF000000u;
    // The team that plays the attacker side (0 or 1).
    int32_t attackerTeam = 0;
    // The ability slot (resource category 0) whose demo started last, and the one the ability
    // cinematics prefer; -1 none.
    int32_t lastAbilitySlot = -1;
    int32_t abilitySlotOverride = -1;
    // The damage figure the HP plates show when an attack's damage ends; may hold none.
    std::unique_ptr<DamageFigure> damageFigure;

private:
    std::array<BattleCharaModel*, kActorCount> m_models{};
    std::array<BattleChara*, kActorCount> m_defenders{};
    std::array<BattleCharaModel*, kActorCount> m_defenderModels{};
    bool m_running = false;
    int64_t m_steps = 0;
    int64_t m_draws = 0;
    int64_t m_resets = 0;
    int32_t m_currentCategory = -1;
    std::string m_currentDemoName;
    int32_t m_tableRow = -1;
    int32_t m_tableColumn = -1;
};

} // namespace Vantor::Velk
