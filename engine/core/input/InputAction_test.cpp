#include "engine/core/input/InputAction.h"

#include "engine/core/input/InputTestSupport.h"
#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/MouseDevice.h"
#include "engine/core/input/PadDeviceBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace Vantor {
namespace {

using ::testing::ElementsAre;
using Testing::InputTest;

// A pad double: fixed per-controller states for stage 1, a merged state, and a record of the stages
// asked for.
class FakePad : public PadDeviceBase {
public:
    const PadState* GetInputState(int32_t index, int32_t stage) const override {
        stagesAsked.push_back(stage);
        if (index >= 0 && index < 2 && stage == 1) {
            return &controllers[static_cast<size_t>(index)];
        }
        return &ZeroState();
    }
    const PadState* GetMergedState(int32_t stage) const override {
        stagesAsked.push_back(stage);
        return stage == 1 ? &merged : &ZeroState();
    }
    PadState controllers[2];
    PadState merged;
    mutable std::vector<int32_t> stagesAsked;
};

// A keyboard double whose held keys the test sets.
class FakeKeyboard : public KeyboardDeviceBase {
public:
    int32_t IsKeyDown(int32_t key) const override { return key >= 0 && key < 256 && down[key] ? 1 : 0; }
    bool down[256] = {};
};

class InputActionTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        manager->Startup();
        auto pad = std::make_unique<FakePad>();
        padDouble = pad.get();
        ASSERT_EQ(manager->InstallDevice(std::move(pad)), 0);
        auto keyboard = std::make_unique<FakeKeyboard>();
        keyboardDouble = keyboard.get();
        ASSERT_EQ(manager->InstallDevice(std::move(keyboard)), 0);
        map = manager->FindActionMap("");
        action = map->FindOrCreateAction("Action");
    }
    // One map update with the given delta.
    void Step(float delta) { map->Update(*manager, delta); }

    FakePad* padDouble = nullptr;
    FakeKeyboard* keyboardDouble = nullptr;
    InputActionMap* map = nullptr;
    InputAction* action = nullptr;
};

TEST_F(InputActionTest, ActionWithoutBindingsNeverFires) {
    keyboardDouble->down['A'] = true;
    padDouble->merged.buttons = 0xFFFFFFFFu;
    for (int i = 0; i < 3; ++i) {
        Step(1.0f);
        EXPECT_EQ(action->GetMask(), 0u);
        EXPECT_EQ(action->GetValue(), 0.0f);
        EXPECT_EQ(action->IsDown() | action->IsPressed() | action->IsReleased() | action->IsRepeat(), 0);
    }
}

TEST_F(InputActionTest, PadBindingContributions) {
    struct Case {
        int32_t kind;
        int32_t device;
        int32_t value;
        uint32_t buttons;
        uint32_t expectedMask;
    };
    const Case cases[] = {
        {BindingKind::kPadButtons, kAllPads, 3, 0x1, 0x1},
        {BindingKind::kPadButtons, kAllPads, 3, 0x6, 0x2},
        {BindingKind::kPadButtons, kAllPads, 3, 0x4, 0x0},
        {BindingKind::kPadCombination, kAllPads, 3, 0x1, 0},
        {BindingKind::kPadCombination, kAllPads, 3, 0x7, 1},
        {BindingKind::kPadButtons, 1, 0x10000, 0x10000, 0x10000},
        {BindingKind::kPadCombination, 0, 0x30000, 0x30000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.device);
        padDouble->merged.buttons = c.device == kAllPads ? c.buttons : 0;
        padDouble->controllers[0].buttons = c.device == 0 ? c.buttons : 0;
        padDouble->controllers[1].buttons = c.device == 1 ? c.buttons : 0;
        action->RemoveBindings(BindingKind::kPadButtons);
        action->RemoveBindings(BindingKind::kPadCombination);
        action->AddBinding(c.kind, c.device, c.value);
        Step(0.016f);
        EXPECT_EQ(action->GetMask(), c.expectedMask);
        EXPECT_EQ(action->IsDown(), c.expectedMask != 0 ? 1 : 0);
    }
    // The map reads the filtered stage.
    for (int32_t stage : padDouble->stagesAsked) {
        EXPECT_EQ(stage, 1);
    }
}

TEST_F(InputActionTest, AxisBindingsAddAndClampButNeverMakeTheActionDown) {
    padDouble->merged.axes = {0.8f, -0.8f, 0.25f, 0.0f, 0.0f, 0.0f};
    action->AddBinding(BindingKind::kPadLeftX, kAllPads, 0);
    action->AddBinding(BindingKind::kPadLeftX, kAllPads, 0);
    Step(0.016f);
    EXPECT_EQ(action->GetValue(), 1.0f);
    EXPECT_EQ(action->IsDown(), 0);

    InputAction* down = map->FindOrCreateAction("Down");
    down->AddBinding(BindingKind::kPadLeftY, kAllPads, 0);
    down->AddBinding(BindingKind::kPadLeftY, kAllPads, 0);
    down->AddBinding(BindingKind::kPadLeftTrigger, kAllPads, 0);
    Step(0.016f);
    EXPECT_EQ(down->GetValue(), -1.0f);

    InputAction* right = map->FindOrCreateAction("Right");
    padDouble->controllers[1].axes = {0, 0, 0, 0.5f, -0.25f, 0.125f};
    right->AddBinding(BindingKind::kPadRightX, 1, 0);
    right->AddBinding(BindingKind::kPadRightY, 1, 0);
    right->AddBinding(BindingKind::kPadRightTrigger, 1, 0);
    Step(0.016f);
    EXPECT_FLOAT_EQ(right->GetValue(), 0.375f);
}

TEST_F(InputActionTest, KeyAndMouseBindings) {
    action->AddBinding(BindingKind::kKey, 5, 'K');
    keyboardDouble->down['K'] = true;
    Step(0.016f);
    EXPECT_EQ(action->GetMask(), 1u);

    InputAction* click = map->FindOrCreateAction("Click");
    click->AddBinding(BindingKind::kMouseButtons, 0, MouseButtonBit::kRight | MouseButtonBit::kExtra1);
    click->AddBinding(42, 0, 0xFFFF); // an unknown kind is ignored
    MouseDevice& mouse = manager->GetMouse();
    MouseWindowState* state = mouse.GetOrCreateState(nullptr);
    state->rawEvents.push_back(MouseRawEvent{MouseRawKind::kButtons, 0x0B, 0});
    mouse.Update(0.016f);
    Step(0.016f);
    EXPECT_EQ(click->GetMask(), 0x0Au);
    EXPECT_EQ(click->IsPressed(), 1);
}

TEST_F(InputActionTest, HeldActionRepeatsOnPressThenAfterDelayThenEveryInterval) {
    action->AddBinding(BindingKind::kKey, 0, 'R');
    // Frames of 1/16 s: the timer reaches 0 on the 8th update of the hold (-0.5 + 8/16), and then
    // every second update (-1/12 + 2/16).
    keyboardDouble->down['R'] = true;
    std::vector<int> repeats;
    for (int frame = 0; frame < 14; ++frame) {
        Step(0.0625f);
        if (action->IsRepeat()) {
            repeats.push_back(frame);
        }
        EXPECT_EQ(action->IsPressed(), frame == 0 ? 1 : 0);
        EXPECT_EQ(action->IsDown(), 1);
    }
    EXPECT_THAT(repeats, ElementsAre(0, 7, 9, 11, 13));

    keyboardDouble->down['R'] = false;
    Step(0.0625f);
    EXPECT_EQ(action->IsReleased(), 1);
    EXPECT_EQ(action->IsRepeat(), 0);
    EXPECT_EQ(action->GetRepeatTimer(), -0.5f);
    Step(0.0625f);
    EXPECT_EQ(action->IsReleased(), 0);
}

TEST_F(InputActionTest, SetRepeatTimesChangesTheRhythm) {
    map->SetRepeatTimes(300, 100);
    EXPECT_FLOAT_EQ(map->GetRepeatDelay(), 0.3f);
    EXPECT_FLOAT_EQ(map->GetRepeatInterval(), 0.1f);
    action->AddBinding(BindingKind::kKey, 0, 'R');
    keyboardDouble->down['R'] = true;
    std::vector<int> repeats;
    for (int frame = 0; frame < 8; ++frame) {
        Step(0.125f);
        if (action->IsRepeat()) {
            repeats.push_back(frame);
        }
    }
    // -0.3 + 0.125k >= 0 at k = 3 (frame 2); then -0.1 + 0.125 at the next frame.
    EXPECT_THAT(repeats, ElementsAre(0, 2, 3, 4, 5, 6, 7));
}

TEST_F(InputActionTest, RemoveBindingsKeepsTheOrderOfOtherKinds) {
    action->AddBinding(BindingKind::kKey, 0, 'A');
    action->AddBinding(BindingKind::kPadButtons, -1, 1);
    action->AddBinding(BindingKind::kKey, 0, 'B');
    action->AddBinding(BindingKind::kMouseButtons, 0, 1);
    action->AddBinding(BindingKind::kPadLeftX, 2, 0);
    action->RemoveBindings(BindingKind::kKey);
    const auto& bindings = action->GetBindings();
    ASSERT_EQ(bindings.size(), 3u);
    EXPECT_EQ(bindings[0].kind, BindingKind::kPadButtons);
    EXPECT_EQ(bindings[0].device, -1);
    EXPECT_EQ(bindings[1].kind, BindingKind::kMouseButtons);
    EXPECT_EQ(bindings[2].kind, BindingKind::kPadLeftX);
    EXPECT_EQ(bindings[2].device, 2);
}

TEST_F(InputActionTest, FindActionNeverCreatesAndAnswersTheEmptyAction) {
    InputAction* missing = map->FindAction("Coin In");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing, &InputActionMap::EmptyAction());
    EXPECT_EQ(map->GetActionCount(), 1u);
    EXPECT_EQ(missing->IsDown() | missing->IsPressed() | missing->IsReleased() | missing->IsRepeat(), 0);

    InputAction* coin = map->FindOrCreateAction("Coin In");
    EXPECT_NE(coin, missing);
    EXPECT_EQ(map->FindAction("Coin In"), coin);
    EXPECT_EQ(map->FindOrCreateAction("Coin In"), coin);
    EXPECT_EQ(map->GetActionCount(), 2u);

    map->RemoveAction("Coin In");
    map->RemoveAction("Never There");
    EXPECT_EQ(map->FindAction("Coin In"), missing);
    EXPECT_EQ(map->GetActionCount(), 1u);
}

TEST_F(InputActionTest, ManagerUpdateEvaluatesEveryMapInNameOrder) {
    InputActionMap* credit = manager->CreateActionMap("Hardware Credit");
    InputAction* coin = credit->FindOrCreateAction("Coin In");
    coin->AddBinding(BindingKind::kKey, 0, '5');
    action->AddBinding(BindingKind::kKey, 0, '5');
    keyboardDouble->down['5'] = true;
    Frame();
    EXPECT_EQ(coin->IsPressed(), 1);
    EXPECT_EQ(action->IsPressed(), 1);
}

} // namespace
} // namespace Vantor
