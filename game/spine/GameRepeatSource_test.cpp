#include "game/spine/GameRepeatSource.h"

#include "game/data/KeyBindings.h"
#include "game/resource/UiButtonLatch.h"
#include "game/spine/HardwareTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using Testing::HardwareFixture;

class GameRepeatSourceTest : public HardwareFixture {
protected:
    void SetUp() override {
        HardwareFixture::SetUp();
        source = std::make_unique<GameRepeatSource>(bindings, input);
        Input::SetRepeatSource(source.get());
        GameInputLock = 0;
    }
    void TearDown() override {
        GameInputLock = 0;
        HardwareFixture::TearDown();
    }

    // The frames of a hold of the given length on which IsKeyRepeat answers true.
    std::vector<int> KeyRepeatFrames(uint64_t actionId, int frames) {
        std::vector<int> repeats;
        for (int frame = 1; frame <= frames; ++frame) {
            if (Input::IsKeyRepeat(actionId)) {
                repeats.push_back(frame);
            }
        }
        return repeats;
    }

    // The virtual key the keyboard device sees for an action's key of a set, and the pad button.
    int32_t KeyOf(int32_t set, int32_t action) const {
        return ScanCodeToVirtualKey(bindings.Keyboard().GetKey(set, GameAction(action)));
    }
    int32_t ButtonOf(int32_t action) const { return bindings.Pad().GetButton(GameAction(action)); }

    KeyBindings bindings;
    std::unique_ptr<GameRepeatSource> source;
};

// The configurable id of one binding action.
uint64_t ActionId(int32_t action) {
    return GameInput::kConfigurable | (uint64_t{1} << action);
}

TEST_F(GameRepeatSourceTest, AHeldKeyOfEitherKeyboardSetRepeatsOnFrames30_41And52) {
    const int32_t action = 1;
    for (int32_t set = 0; set < KeyBindings::kKeyboardSets; ++set) {
        Input::ResetRepeatCounts();
        keyboard->down.fill(false);
        keyboard->down[KeyOf(set, action)] = true;
        EXPECT_EQ(KeyRepeatFrames(ActionId(action), 52), (std::vector<int>{30, 41, 52})) << "set " << set;
    }
}

TEST_F(GameRepeatSourceTest, LockUnboundIdsAndReleasedKeysNeverRepeat) {
    keyboard->down[KeyOf(0, 2)] = true;
    GameInputLock = 1;
    EXPECT_TRUE(KeyRepeatFrames(ActionId(2), 60).empty());
    GameInputLock = 0;
    // Whatever keys are held: an id without a panel or game action binds nothing, and a configurable
    // id names no action beyond bit 17; the panel ids have their fixed keys.
    keyboard->down.fill(true);
    EXPECT_EQ(KeyRepeatFrames(2, 52), (std::vector<int>{30, 41, 52})) << "panel action 0x2: Enter";
    Input::ResetRepeatCounts();
    EXPECT_TRUE(KeyRepeatFrames(uint64_t{1} << 40, 60).empty());
    EXPECT_TRUE(KeyRepeatFrames(GameInput::kConfigurable | (uint64_t{1} << KeyBindings::kActionCount), 60).empty());
    EXPECT_FALSE(KeyRepeatFrames(ActionId(13), 60).empty()); // the last action bound to keys
}

TEST_F(GameRepeatSourceTest, PadRepeatReadsTheBoundButtonOfTheActivePad) {
    const int32_t action = 0;
    const int32_t button = ButtonOf(action);
    ASSERT_GE(button, 0);
    pad->states[0].buttons = 1u << button;
    // No active pad yet: nothing is held.
    EXPECT_FALSE(source->IsPadActionDown(ActionId(action)));
    Input::SetActivePad(0);
    Input::UpdateActivePad(input);
    EXPECT_TRUE(source->IsPadActionDown(ActionId(action)));
    EXPECT_TRUE(source->IsPadActionDown(ActionId(action) | ActionId(action + 1)));
    EXPECT_FALSE(source->IsPadActionDown(ActionId(action + 1)));
    EXPECT_TRUE(source->IsPadActionDown(uint64_t{1} << action)) << "panel action 0x1 has button 16 too";
    EXPECT_FALSE(source->IsPadActionDown(uint64_t{1} << 1)) << "panel action 0x2: button 17";
    EXPECT_FALSE(source->IsPadGuarded());
}

// The game's input queries over the real bindings: a scripted keyboard, pad and touched button icons.
class GameInputScriptTest : public GameRepeatSourceTest {
protected:
    void SetUp() override {
        GameRepeatSourceTest::SetUp();
        GameInput::SetTriggerSource(source.get());
        UiButtonLatch::GetInstance().Clear();
    }
    void TearDown() override {
        GameInput::SetTriggerSource(nullptr);
        GameInput::StepLock = 0;
        UiButtonLatch::GetInstance().Clear();
        GameRepeatSourceTest::TearDown();
    }
};

TEST_F(GameInputScriptTest, QueriesFollowTheScriptedUpdates) {
    const int32_t enter = KeyOf(0, 0); // action 0
    const int32_t rKey = KeyOf(0, 2);  // action 2
    const uint32_t cancelButton = 1u << ButtonOf(1);
    const uint64_t decide = ActionId(0);
    const uint64_t cancel = ActionId(1);
    const uint64_t third = ActionId(2);
    ASSERT_EQ(decide, 0x1000000000000001u);

    // What each query answered, by update.
    std::map<std::string, std::vector<int>> seen;
    auto note = [&](const std::string& query, bool answer, int update) {
        if (answer) {
            seen[query].push_back(update);
        }
    };
    for (int update = 1; update <= 72; ++update) {
        keyboard->pressed.fill(false);
        keyboard->released.fill(false);
        pad->states[0].pressed = 0;
        // Enter is held over updates 1..60.
        keyboard->down[enter] = update <= 60;
        keyboard->pressed[enter] = update == 1;
        keyboard->released[enter] = update == 61;
        // Cancel's pad button is held from update 15 on; pressed in 20, the pad becomes active then.
        pad->states[0].buttons = update >= 15 ? cancelButton : 0;
        pad->states[0].pressed = update == 20 ? cancelButton : 0;
        // Update 65 runs under the step lock with R pressed; update 70 under the input lock.
        keyboard->down[rKey] = keyboard->pressed[rKey] = update == 65 || update == 70;
        GameInput::StepLock = update == 65 ? 1 : 0;
        GameInputLock = update == 70 ? 1 : 0;
        Input::UpdateActivePad(input);

        note("repeated decide", GameInput::IsButtonRepeated(decide), update);
        note("triggered decide", GameInput::IsButtonTriggered(decide), update);
        note("released decide", GameInput::IsButtonReleased(decide), update);
        note("fixed 0x1", GameInput::IsButtonTriggered(0x1), update);
        note("down cancel", GameInput::IsButtonDown(cancel), update);
        note("triggered cancel", GameInput::IsButtonTriggered(cancel), update);
        note("by player cancel", GameInput::IsButtonTriggeredByPlayer(cancel), update);
        note("triggered third", GameInput::IsButtonTriggered(third), update);
        note("down third", GameInput::IsButtonDown(third), update);
        note("any menu", GameInput::IsAnyMenuButtonTriggered(), update);
        // Button icons touched in updates 10 (cancel), 64 and 69 (decide).
        if (update == 10) {
            GameInput::InjectButton(cancel);
        }
        if (update == 64 || update == 69) {
            GameInput::InjectButton(decide);
        }
        GameInput::LatchInjectedButtons();
    }
    const std::map<std::string, std::vector<int>> expected = {
        {"repeated decide", {30, 41, 52}},
        // The keyboard press, and the icons touched in 64 and 69 seen one update later (through both locks).
        {"triggered decide", {1, 65, 70}},
        {"released decide", {61}},
        {"triggered cancel", {11, 20}},
        {"by player cancel", {20}},
        // R under the step lock triggers nothing but is held; under the input lock it triggers, not held.
        {"triggered third", {70}},
        {"down third", {65}},
        {"any menu", {1, 11, 20, 65}},
    };
    // Cancel's button is held from 15, but the pad counts only once it is active (20); the input lock
    // of update 70 closes it.
    std::vector<int> cancelDown;
    for (int update = 20; update <= 72; ++update) {
        if (update != 70) {
            cancelDown.push_back(update);
        }
    }
    EXPECT_EQ(seen["down cancel"], cancelDown);
    seen.erase("down cancel");
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace Vantor::Velk
