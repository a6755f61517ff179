#pragma once
// The least battle core the game spine drives: the battle manager with its scene stack, the per-battle
// holder with its end flags, the battle context, the team battle system's end callback and the shared
// battle random generator. Main thread only.

#include "engine/core/RandomGenerator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vantor::Velk {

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

// A team: nine unit slots (card index, -1 empty) and a second list of seven entries.
struct BattleTeam {
    static constexpr int32_t kUnitSlots = 9;
    static constexpr int32_t kExtraEntries = 7;
    int32_t units[kUnitSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t extras[kExtraEntries] = {-1, -1, -1, -1, -1, -1, -1};
};

// Runs one battle: two teams, the scene stack and the battle's step counter.
class BattleManager {
public:
    // Starts the battle: step counter 0, empty scene stack, empty teams.
    void Begin();
    bool HasBegun() const { return m_begun; }

    // Side 0 or 1; null for any other side.
    BattleTeam* GetTeam(int32_t side);

    // One fixed step of the running battle.
    void Step() { ++m_steps; }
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
    BattleTeam m_teams[2];
    std::vector<std::unique_ptr<BattleScene>> m_scenes;
};

// Bit values of the per-battle holder's end flags.
enum class BattleEndFlag : uint8_t {
    Over = 2,    // the battle is over
    NewPlay = 8, // the battle is over and the game asks for a new play
};

// The per-battle holder: the battle manager, two flag fields and the end flags that the battle sets
// when it ends (never cleared by the readers). Its scene list is finished before deletion.
class BattleHolder {
public:
    BattleHolder() = default;
    ~BattleHolder();
    BattleHolder(const BattleHolder&) = delete;
    BattleHolder& operator=(const BattleHolder&) = delete;

    BattleManager manager;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    uint8_t endFlags = 0;

    // Sets end flag bits (the battle's own end report).
    void ReportEnd(BattleEndFlag flag) { endFlags = static_cast<uint8_t>(endFlags | static_cast<uint8_t>(flag)); }
    bool HasEndFlag(BattleEndFlag flag) const { return (endFlags & static_cast<uint8_t>(flag)) != 0; }
};

// The mode object of a battle context: answers a flag per battle kind 3 and 4 (index kind - 3).
class BattleModeObject {
public:
    virtual ~BattleModeObject() = default;
    virtual uint8_t GetKindFlag(int32_t index) const = 0;
};

// The per-battle context: the battle kind and an optional mode object (not owned).
class BattleContext {
public:
    static BattleContext& GetInstance();

    int32_t battleKind = 0;
    BattleModeObject* modeObject = nullptr;

    // The mode object's flag of (kind - 3) when there is a mode object and the kind is 3 or 4; else 0.
    uint8_t GetModeFlag() const;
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

// The shared battle random generator (state carried between battles by the game system).
RandomGenerator& GetBattleRandom();

} // namespace Vantor::Velk
