#pragma once
// The hero lottery draw: a scene-held scene (SceneBase). When its draw ends (EndLotteryDraw) the hero
// lottery is no longer due: the game system's heroLotteryId becomes -1 and the scene is finished.
// Main thread only.

#include "game/spine/event/SceneEvent.h"

#include <cstdint>

namespace Vantor::Velk::Menu {

class MenuSceneLottery : public Vantor::System::Event::SceneBase {
public:
    bool IsFinished() override { return finished; }
    void Start() override { started = true; }
    void UpdateScene() override {}
    // The draw has ended.
    void EndLotteryDraw();
    bool IsStarted() const { return started; }

private:
    bool started = false;
    bool finished = false;
};

} // namespace Vantor::Velk::Menu
