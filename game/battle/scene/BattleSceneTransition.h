#pragma once
// The three scenes that hand the battle over between larger scenes: the choice between the unit arts
// and the attack, the choice between the unit boot and the strategy phase after the unit chance, and
// the post-attack steps that may push ability cinematics before the attack evaluation, the revive
// chance or the judgement. Main thread only.

#include "game/battle/BattleScene.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class BattleManager;
class CardAbility;

// Requests its successor when it starts and switches once that scene is ready.
class BattleSceneTransitionChoice : public BattleScene {
public:
    explicit BattleSceneTransitionChoice(std::string name) : BattleScene(std::move(name)) {}
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override {}
};

// Chooses the unit arts when the acting team's activated unit may play them, else the attack.
class BattleSceneTransitionPreMatching : public BattleSceneTransitionChoice {
public:
    BattleSceneTransitionPreMatching() : BattleSceneTransitionChoice("BattleSceneTransitionPreMatching") {}
    void Start() override;
};

// Chooses the unit boot when a team unit was formed, else the strategy phase (the background's panel
// forms shown again); the view returns to the default and team 0's units take their placed mark.
class BattleSceneTransitionUnitSetPos : public BattleSceneTransitionChoice {
public:
    BattleSceneTransitionUnitSetPos() : BattleSceneTransitionChoice("BattleSceneTransitionUnitSetPos") {}
    void Start() override;
};

// The post-attack steps 0 to 20 (argument 0) or 16 to 20 (any other argument). Each step may push an
// ability cinematic above this scene and continue with the next step when it pops; a knocked-out
// defender skips to step 17. Step 19 puts the evaluation, the revive chance or the judgement in this
// scene's place.
class BattleSceneTransitionPostDemo : public BattleScene {
public:
    static constexpr int32_t kLastCinematicStep = 16;
    static constexpr int32_t kAfterCinematics = 17;
    static constexpr int32_t kFinalChoice = 19;
    static constexpr int32_t kLastStep = 20;

    explicit BattleSceneTransitionPostDemo(int32_t onlyFinalSteps)
        : BattleScene("BattleSceneTransitionPostDemo"), m_onlyFinal(onlyFinalSteps) {}
    ~BattleSceneTransitionPostDemo() override;

    void Start() override;
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override { Finish(); }

    bool IsKnockedOut() const { return m_knockedOut != 0; }
    bool BeamPushed() const { return m_beamPushed != 0; }
    int32_t GetResetDemoPlayer() const { return m_resetDemo; }
    const std::deque<int32_t>& GetSteps() const { return m_steps; }
    // Every step type handled so far, in order.
    const std::vector<int32_t>& GetHandled() const { return m_handled; }

private:
    void Finish();
    // Handles one step type; true when it pushed a scene.
    bool Handle(BattleManager& manager, int32_t type);
    bool PushCinematic(BattleManager& manager, int32_t type, int32_t code, int32_t reset);
    void UpdateKnockOuts(BattleManager& manager, bool* sideSwitched);
    void ChooseFinal(BattleManager& manager);

    std::deque<int32_t> m_steps;
    std::vector<int32_t> m_handled;
    int32_t m_knockedOut = 0;
    int32_t m_beamPushed = 0;
    int32_t m_resetDemo = 0;
    int32_t m_previousType = 0;
    int32_t m_lastType = 0;
    int32_t m_onlyFinal = 0;
    bool m_finished = false;
};

} // namespace Vantor::Velk
