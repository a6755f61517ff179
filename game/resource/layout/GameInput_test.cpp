#include "game/resource/layout/GameInput.h"

#include "engine/core/input/PadDeviceBase.h"
#include "game/resource/UiButtonLatch.h"
#include "game/spine/HardwareInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Keys and pad buttons given as masks of the ids they answer for; records which device was asked.
class GameInputDevicesDouble : public GameInput::TriggerSource {
public:
    bool IsKeyDown(uint64_t id) const override { return Ask("key", id, keysDown); }
    bool IsKeyTriggered(uint64_t id) const override { return Ask("key", id, keysPressed); }
    bool IsKeyReleased(uint64_t id) const override { return Ask("key", id, keysReleased); }
    bool IsPadDown(uint64_t id) const override { return Ask("pad", id, padDown); }
    bool IsPadTriggered(uint64_t id) const override { return Ask("pad", id, padPressed); }
    bool IsPadReleased(uint64_t id) const override { return Ask("pad", id, padReleased); }

    uint64_t keysDown = 0;
    uint64_t keysPressed = 0;
    uint64_t keysReleased = 0;
    uint64_t padDown = 0;
    uint64_t padPressed = 0;
    uint64_t padReleased = 0;
    mutable std::vector<std::string> asked;

private:
    bool Ask(const char* device, uint64_t id, uint64_t mask) const {
        asked.emplace_back(device);
        return (id & mask & ~GameInput::kKindBits) != 0;
    }
};

class GameInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiButtonLatch::GetInstance().Clear();
        GameInput::SetTriggerSource(&devices);
        Input::SetActivePad(0);
    }
    void TearDown() override {
        GameInput::SetTriggerSource(nullptr);
        GameInput::StepLock = 0;
        GameInputLock = 0;
        Input::SetActivePad(Input::kNoActivePad);
        UiButtonLatch::GetInstance().Clear();
    }
    GameInputDevicesDouble devices;
};

constexpr uint64_t kDecide = GameInput::kDecide;

TEST_F(GameInputTest, LocksAndDevicesDecideEachQuery) {
    struct Case {
        const char* name;
        int32_t inputLock;
        int32_t stepLock;
        bool triggered;
        bool byPlayer;
        bool down;
        bool released;
        bool anyMenu;
    };
    const Case cases[] = {
        {"no lock", 0, 0, true, true, true, true, true},
        {"input lock", 1, 0, true, false, false, false, false},
        {"step lock", 0, 1, false, false, true, false, false},
        {"both locks", 1, 1, false, false, false, false, false},
    };
    devices.keysPressed = devices.keysDown = devices.keysReleased = kDecide;
    for (const Case& test : cases) {
        GameInputLock = test.inputLock;
        GameInput::StepLock = test.stepLock;
        EXPECT_EQ(GameInput::IsButtonTriggered(kDecide), test.triggered) << test.name;
        EXPECT_EQ(GameInput::IsButtonTriggeredByPlayer(kDecide), test.byPlayer) << test.name;
        EXPECT_EQ(GameInput::IsButtonDown(kDecide), test.down) << test.name;
        EXPECT_EQ(GameInput::IsButtonReleased(kDecide), test.released) << test.name;
        EXPECT_EQ(GameInput::IsAnyMenuButtonTriggered(), test.anyMenu) << test.name;
    }
}

TEST_F(GameInputTest, TheKeyboardIsAskedFirstAndThePadOnlyWhileOneIsActive) {
    devices.padPressed = kDecide;
    EXPECT_TRUE(GameInput::IsButtonTriggered(kDecide));
    EXPECT_EQ(devices.asked, (std::vector<std::string>{"key", "pad"}));

    devices.asked.clear();
    devices.keysPressed = kDecide;
    EXPECT_TRUE(GameInput::IsButtonTriggered(kDecide));
    EXPECT_EQ(devices.asked, (std::vector<std::string>{"key"}));

    // No active pad: keyboard only.
    devices.keysPressed = 0;
    devices.padDown = kDecide;
    devices.padReleased = kDecide;
    Input::SetActivePad(Input::kNoActivePad);
    devices.asked.clear();
    EXPECT_FALSE(GameInput::IsButtonTriggered(kDecide));
    EXPECT_FALSE(GameInput::IsButtonDown(kDecide));
    EXPECT_FALSE(GameInput::IsButtonReleased(kDecide));
    EXPECT_EQ(devices.asked, (std::vector<std::string>{"key", "key", "key"}));
    Input::SetActivePad(1);
    EXPECT_TRUE(GameInput::IsButtonDown(kDecide));
    EXPECT_TRUE(GameInput::IsButtonReleased(kDecide));
}

TEST_F(GameInputTest, InjectedButtonsCountForOneUpdateAndOnlyForIdsOfTheirKind) {
    const uint64_t fixedId = 0x2;
    GameInput::InjectButton(GameInput::kCancel);
    EXPECT_FALSE(GameInput::IsButtonTriggered(GameInput::kCancel)); // update n: not yet
    GameInput::LatchInjectedButtons();
    // Update n + 1.
    EXPECT_TRUE(GameInput::IsButtonTriggered(GameInput::kCancel));
    EXPECT_TRUE(GameInput::IsButtonTriggered(GameInput::kCancel | 0x1)); // shares an action bit
    EXPECT_FALSE(GameInput::IsButtonTriggered(fixedId));                 // the fixed id of the same bit
    EXPECT_FALSE(GameInput::IsButtonTriggeredByPlayer(GameInput::kCancel));
    EXPECT_TRUE(GameInput::IsAnyMenuButtonTriggered());
    GameInput::StepLock = 1;
    EXPECT_TRUE(GameInput::IsButtonTriggered(GameInput::kCancel)); // injected buttons pass the step lock
    GameInput::StepLock = 0;
    GameInputLock = 1;
    EXPECT_TRUE(GameInput::IsButtonTriggered(GameInput::kCancel));
    EXPECT_FALSE(GameInput::IsAnyMenuButtonTriggered());
    GameInputLock = 0;
    GameInput::LatchInjectedButtons();
    // Update n + 2: gone.
    EXPECT_FALSE(GameInput::IsButtonTriggered(GameInput::kCancel));

    // A fixed injected id never answers a configurable query.
    GameInput::InjectButton(fixedId);
    GameInput::LatchInjectedButtons();
    EXPECT_TRUE(GameInput::IsButtonTriggered(fixedId));
    EXPECT_FALSE(GameInput::IsButtonTriggered(GameInput::kCancel));
    EXPECT_FALSE(GameInput::IsAnyMenuButtonTriggered());
}

TEST_F(GameInputTest, AnyMenuButtonTriesTheTwelveMenuActionsInTheirOrder) {
    struct Tried : GameInputDevicesDouble {
        bool IsKeyTriggered(uint64_t id) const override {
            ids.push_back(id);
            return false;
        }
        mutable std::vector<uint64_t> ids;
    } tried;
    GameInput::SetTriggerSource(&tried);
    Input::SetActivePad(Input::kNoActivePad);
    EXPECT_FALSE(GameInput::IsAnyMenuButtonTriggered());
    std::vector<uint64_t> expected;
    for (int bit : {0, 1, 2, 3, 4, 11, 5, 6, 7, 8, 9, 10}) {
        expected.push_back(GameInput::kConfigurable | (uint64_t{1} << bit));
    }
    EXPECT_EQ(tried.ids, expected);
    EXPECT_EQ(tried.ids.front(), 0x1000000000000001u);
    EXPECT_EQ(tried.ids.back(), 0x1000000000000400u);
    // Action 12 is no menu action.
    devices.keysPressed = GameInput::kConfigurable | (uint64_t{1} << 12);
    GameInput::SetTriggerSource(&devices);
    EXPECT_FALSE(GameInput::IsAnyMenuButtonTriggered());
    devices.keysPressed = GameInput::kConfigurable | (uint64_t{1} << 10);
    EXPECT_TRUE(GameInput::IsAnyMenuButtonTriggered());
}

TEST(PadMotionTest, ANewRecordHoldsTheIdentityRotation) {
    const PadMotion motion;
    uint32_t words[10];
    std::memcpy(words, &motion, sizeof(words));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(words[i], i == 3 ? 0x3F800000u : 0u) << "word " << i;
    }
    const PadState state;
    EXPECT_EQ(state.motion[0].rotation[3], 1.0f);
    EXPECT_EQ(state.motion[1].rotation[3], 1.0f);
}

} // namespace
} // namespace Vantor::Velk
