#pragma once

#include "game/battle/BattleScene.h"
#include "game/battle/BattleState.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

struct BattleTeam;
struct BattleUnit;
class CardAbility;

// Runs one battle: two teams, the scene stack and the battle's step counter.
class BattleManager {
public:
    BattleManager() = default;
    virtual ~BattleManager() = default;
    // Starts the battle: step counter 0, empty scene stack, empty teams, a fresh battle state with
    // its two camera directors.
    void Begin();
    bool HasBegun() const { return m_begun; }

    // The shared pointer of team 0 or 1 held by the battle field; a static empty pointer without a
    // field or for another side.
    const std::shared_ptr<BattleTeam>& GetTeam(int32_t side);
    // The battle field, or null.
    BattleField* GetField() { return m_state.field.get(); }
    // Creates the battle field from the two teams when the state has none.
    void CreateField(std::shared_ptr<BattleTeam> team0, std::shared_ptr<BattleTeam> team1);
    // The standard formation of both teams; with storeFactors side 0's units also keep their place's
    // factors as their own position.
    void LayOutUnits(bool storeFactors);
    // The two-row formation: units marked forward in the front row, the others behind.
    void LayOutUnitsInRows();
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

} // namespace Vantor::Velk
