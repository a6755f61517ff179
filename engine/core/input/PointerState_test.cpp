#include "engine/core/input/PointerState.h"

#include "engine/core/ViewportLayout.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/MouseDevice.h"
#include "engine/core/input/TouchDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor {
namespace {

// A touch double with a fixed contact block and event list for window 0.
class FakeTouch : public TouchDeviceBase {
public:
    const TouchState* GetTouchState(int32_t window) const override { return window == 0 ? &state : &ZeroState(); }
    int32_t GetTouchEventCount(int32_t window) const override {
        return window == 0 ? static_cast<int32_t>(events.size()) : 0;
    }
    const TouchEvent* GetTouchEvent(int32_t window, int32_t index) const override {
        return window == 0 && index >= 0 && index < static_cast<int32_t>(events.size())
                   ? &events[static_cast<size_t>(index)]
                   : &ZeroEvent();
    }
    TouchState state;
    std::vector<TouchEvent> events;
};

class PointerStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto touchDevice = std::make_unique<FakeTouch>();
        touch = touchDevice.get();
        ASSERT_EQ(manager.InstallDevice(std::move(touchDevice)), 0);
        mouse = manager.GetMouse().GetOrCreateState(nullptr); // key 0 of the base mouse
        ASSERT_NE(mouse, nullptr);
        viewport.width = 1920;
        viewport.height = 1080;
    }
    void Contact(int32_t x, int32_t y, int32_t dx = 0, int32_t dy = 0) {
        touch->state.count = 1;
        touch->state.contacts[0] = TouchContact{1, 0, x, y, dx, dy};
    }
    void Events(std::initializer_list<int32_t> kinds) {
        touch->events.clear();
        for (int32_t kind : kinds) {
            touch->events.push_back(TouchEvent{1, kind, 0, 0, 0, 0});
        }
    }
    Input::PointerState Merge() { return Input::MergePointerState(manager, viewport); }

    InputManager manager;
    FakeTouch* touch = nullptr;
    MouseWindowState* mouse = nullptr;
    Viewport viewport;
};

TEST_F(PointerStateTest, NothingDownGivesOriginBeforeScaling) {
    viewport.x = 100;
    viewport.y = 50;
    viewport.width = 1280;
    viewport.height = 720;
    mouse->pointer.x = 500;
    mouse->pointer.y = 300;
    Input::PointerState p = Merge();
    EXPECT_EQ(p.x, -100);
    EXPECT_EQ(p.y, -50);
    EXPECT_EQ(p.triggered | p.held | p.released, 0);
}

TEST_F(PointerStateTest, LeftButtonMasksGiveTheFlagsAndThePosition) {
    struct Case {
        uint32_t buttons, pressed, released;
        int32_t held, triggered, releasedFlag;
        bool positioned;
    };
    const Case cases[] = {
        {1, 0, 0, 1, 0, 0, true},  {1, 1, 0, 1, 1, 0, true},  {0, 0, 1, 0, 0, 1, true},
        {2, 2, 0, 0, 0, 0, false}, {6, 0, 4, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons * 100 + c.pressed * 10 + c.released);
        mouse->pointer = MouseState{960, 540, 0, 0, c.buttons, c.pressed, c.released, 0};
        Input::PointerState p = Merge();
        EXPECT_EQ(p.held, c.held);
        EXPECT_EQ(p.triggered, c.triggered);
        EXPECT_EQ(p.released, c.releasedFlag);
        EXPECT_EQ(p.x, c.positioned ? 640 : 0);
        EXPECT_EQ(p.y, c.positioned ? 360 : 0);
    }
}

TEST_F(PointerStateTest, MovementAndWheelAreNeverScaled) {
    mouse->pointer.dx = 10;
    mouse->pointer.wheel = -240;
    Contact(0, 0, 7, 7);
    Input::PointerState p = Merge();
    EXPECT_EQ(p.dx, 10);
    EXPECT_EQ(p.dy, 0);
    EXPECT_EQ(p.wheel, -240);

    mouse->pointer.dx = 0;
    p = Merge();
    EXPECT_EQ(p.dx, 7); // no mouse movement: the first contact's movement
    EXPECT_EQ(p.dy, 7);
}

TEST_F(PointerStateTest, TouchEventsOverrideTheMouse) {
    struct Case {
        std::vector<int32_t> kinds;
        int32_t held, triggered, released;
    };
    const Case cases[] = {
        {{TouchEventKind::kDown, TouchEventKind::kMove}, 1, 1, 0}, // a first down wins
        {{TouchEventKind::kMove, TouchEventKind::kUp}, 0, 0, 1},
        {{TouchEventKind::kMove}, 1, 0, 0},
        {{TouchEventKind::kUp, TouchEventKind::kDown}, 1, 1, 0},
        {{TouchEventKind::kDown, TouchEventKind::kUp}, 1, 1, 0},
    };
    Contact(480, 270);
    for (const Case& c : cases) {
        touch->events.clear();
        for (int32_t kind : c.kinds) {
            touch->events.push_back(TouchEvent{1, kind, 0, 0, 0, 0});
        }
        Input::PointerState p = Merge();
        EXPECT_EQ(p.held, c.held);
        EXPECT_EQ(p.triggered, c.triggered);
        EXPECT_EQ(p.released, c.released);
        EXPECT_EQ(p.x, 320);
        EXPECT_EQ(p.y, 180);
    }
}

TEST_F(PointerStateTest, LiftingTheOnlyFingerReportsReleaseAtTheOrigin) {
    touch->state.count = 0;
    Events({TouchEventKind::kMove, TouchEventKind::kUp});
    mouse->pointer = MouseState{960, 540, 0, 0, 1, 0, 0, 0}; // a held mouse button stays held
    Input::PointerState p = Merge();
    EXPECT_EQ(p.released, 1);
    EXPECT_EQ(p.held, 1);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST_F(PointerStateTest, ZeroSizedViewportLeavesWindowPixels) {
    for (auto [w, h] : {std::pair{0, 1080}, std::pair{1920, 0}}) {
        viewport.width = w;
        viewport.height = h;
        viewport.x = 10;
        mouse->pointer = MouseState{960, 540, 0, 0, 1, 0, 0, 0};
        Input::PointerState p = Merge();
        EXPECT_EQ(p.x, 960);
        EXPECT_EQ(p.y, 540);
    }
}

TEST_F(PointerStateTest, ScalingTruncatesTowardZero) {
    viewport.x = 160;
    viewport.y = 0;
    viewport.width = 1600;
    viewport.height = 900;
    mouse->pointer = MouseState{161, 1, 0, 0, 1, 0, 0, 0};
    Input::PointerState p = Merge();
    EXPECT_EQ(p.x, 0);      // 0.8 -> 0
    EXPECT_EQ(p.y, 0);      // 0.8 -> 0
    mouse->pointer.x = 158; // -1.6 -> -1
    EXPECT_EQ(Merge().x, -1);
    mouse->pointer.x = 1759; // 1279.2
    mouse->pointer.y = 899;  // 719.2
    EXPECT_EQ(Merge().x, 1279);
    EXPECT_EQ(Merge().y, 719);
}

TEST_F(PointerStateTest, DefaultDevicesGiveAZeroPointer) {
    InputManager fresh;
    Viewport full;
    full.width = 1280;
    full.height = 720;
    Input::PointerState p = Input::MergePointerState(fresh, full);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.dx, 0);
    EXPECT_EQ(p.held | p.triggered | p.released | p.wheel, 0);
}

} // namespace
} // namespace Vantor
