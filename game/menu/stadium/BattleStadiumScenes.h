#pragma once
// The scenes of the versus screen and of a battle-stadium match (matching, versus, result): scene-held
// scenes (SceneBase) whose leaf makes them with no argument. Each counts its frames once started and
// finishes when the player's choice or the match outcome is known (Finish); the versus and matching
// scenes carry that as their result (versus: 2 card registration, 3 mode select, 4 leave or bonus;
// matching: 2 stadium versus, 3 continue the flow, 4 leave). Without input they keep running. Main
// thread only.

#include "game/spine/event/SceneEvent.h"

#include <cstdint>

namespace Vantor::Velk::Menu {

// The common part of these scenes.
class BattleStadiumSceneBase : public Vantor::System::Event::SceneBase {
public:
    bool IsFinished() override { return finished; }
    void Start() override { started = true; }
    void UpdateScene() override {
        if (started) {
            ++frames;
        }
    }
    // Ends the scene with a result.
    void Finish(int32_t value) {
        result = value;
        finished = true;
    }
    bool IsStarted() const { return started; }
    uint32_t Frames() const { return frames; }

    int32_t result = 0;

private:
    bool started = false;
    bool finished = false;
    uint32_t frames = 0;
};

class MenuSceneVersus : public BattleStadiumSceneBase {};
class MenuSceneBattleStadiumMatching : public BattleStadiumSceneBase {};
class MenuSceneBattleStadiumVersus : public BattleStadiumSceneBase {};
class MenuSceneBattleStadiumResult : public BattleStadiumSceneBase {};

} // namespace Vantor::Velk::Menu
