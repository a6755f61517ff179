#include "game/spine/GameRepeatSource.h"

#include "game/data/KeyBindings.h"
#include "game/resource/UiButtonLatch.h"
#include "game/spine/HardwareTestSupport.h"

#include <gtest/gtest.h>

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

    KeyBindings bindings;
    std::unique_ptr<GameRepeatSource> source;
};

TEST_F(GameRepeatSourceTest, AHeldKeyOfEitherKeyboardSetRepeatsOnFrames30_41And52) {
    const int32_t action = 1;
    for (int32_t set = 0; set < KeyBindings::kKeyboardSets; ++set) {
        Input::ResetRepeatCounts();
        keyboard->down.fill(false);
        keyboard->down[bindings.KeyboardKey(set, action)] = true;
        EXPECT_EQ(KeyRepeatFrames(action, 52), (std::vector<int>{30, 41, 52})) << "set " << set;
    }
}

TEST_F(GameRepeatSourceTest, LockUnboundIdsAndReleasedKeysNeverRepeat) {
    keyboard->down[bindings.KeyboardKey(0, 2)] = true;
    GameInputLock = 1;
    EXPECT_TRUE(KeyRepeatFrames(2, 60).empty());
    GameInputLock = 0;
    // Ids beyond the bound actions read as never down, whatever keys are held.
    keyboard->down.fill(true);
    EXPECT_TRUE(KeyRepeatFrames(KeyBindings::kActionCount, 60).empty());
    EXPECT_TRUE(KeyRepeatFrames(uint64_t{1} << 40, 60).empty());
}

TEST_F(GameRepeatSourceTest, PadRepeatReadsTheBoundButtonOfTheActivePad) {
    const int32_t action = 0;
    const int32_t button = bindings.PadButton(action);
    ASSERT_GE(button, 0);
    pad->states[0].buttons = 1u << button;
    // No active pad yet: nothing repeats.
    EXPECT_FALSE(source->IsPadActionDown(action));
    Input::SetActivePad(0);
    Input::UpdateActivePad(input);
    EXPECT_TRUE(source->IsPadActionDown(action));
    EXPECT_FALSE(source->IsPadActionDown(action + 1));
    EXPECT_FALSE(source->IsPadGuarded());
}

} // namespace
} // namespace Vantor::Velk
