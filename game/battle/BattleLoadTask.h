#pragma once
// The battle load task: loads a battle's resources, begins the battle through the battle session and
// starts its first scene; then runs the battle's fixed steps. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class BattleContext;
class BattleSession;

// Loading states of the task, in order.
enum class BattleLoadStage : int32_t {
    Setup = 0,         // created, loading not yet started
    LoadUnits = 1,     // battle begun, building the teams one unit per step
    WaitResources = 2, // teams built, waiting for the resource slots
    Running = 3,       // loaded, first battle scene started
};

class BattleLoadTask {
public:
    // A new task with its setup done and loading not yet started; null when out of memory.
    static BattleLoadTask* Create();

    BattleLoadTask() = default;
    // Ends a begun battle through the battle session and restores the root clock.
    virtual ~BattleLoadTask();
    BattleLoadTask(const BattleLoadTask&) = delete;
    BattleLoadTask& operator=(const BattleLoadTask&) = delete;

    // Advances the loading by at most one state: 0 while loading, 1 once the battle is loaded and its
    // first scene has started (and on every later call). The step that begins the battle loads the
    // system cue sheet (slot 1) and the demo cue sheet (slot 3). After the battle begins the teams are built
    // one unit per call: the player's units of slots 0-8, then the opponent's of slots 0-7, each
    // created and then polled until prepared; then the teams' HUD. Without a battle session it stays at 0. A resource
    // file that failed to load counts as arrived (logged), so the battle never waits for it forever.
    // Once the resources are in: the stage variant with its boss cue sheet (slot 18), then the mode's
    // sprite loaders one by one (tournament: tournament and online sprites; mode 4: stadium sprites,
    // and online sprites for sub-mode 3; mode 3: online sprites), each after the registry has nothing
    // pending. The context's peer flag is refreshed on every loading step.
    virtual int32_t StepLoading();
    // One fixed step of the running battle (BattleManager::Update); nothing before the battle runs.
    virtual void StepBattle();

    BattleLoadStage GetStage() const { return m_stage; }

private:
    void PrepareBattle(const BattleSession& session, BattleContext* battle);
    // Creates the accessory owner and builds the virtual cards of each active side.
    static void PrepareAccessoryCards();
    // True once every mode loader has run and the registry is idle.
    bool RunModeLoaders(BattleContext* battle);
    // One step of the unit loading; true once both teams are built.
    bool StepUnits(BattleContext* battle);
    // Applies the requested first scene once the scene change is ready.
    void ApplyFirstScene(BattleContext* battle);

    BattleLoadStage m_stage = BattleLoadStage::Setup;
    bool m_prepared = false;
    std::vector<void (BattleContext::*)()> m_modeLoaders;
    size_t m_nextLoader = 0;
    int32_t m_unitSide = 0;
    int32_t m_unitSlot = 0;
    bool m_unitCreated = false;
    bool m_begun = false;
    bool m_failureLogged = false;
    bool m_firstScenePending = false;
};

// The battle's per-frame camera and presentation update, run once per frame after the last battle step.
void BattlePresentationStep();
// How many times BattlePresentationStep has run since start (the presentation's frame counter).
int64_t GetBattlePresentationFrames();

} // namespace Vantor::Velk
