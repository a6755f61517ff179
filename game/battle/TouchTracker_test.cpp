#include "game/battle/TouchTracker.h"

#include "engine/core/input/MouseDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

// Feeds the tracker frame by frame; the viewport is 1280 x 720 at (100, 50) unless a test narrows it, so
// layout = window - origin.
class TouchTrackerTest : public ::testing::Test {
protected:
    void SetUp() override { TouchTracker::ResetMouseHeld(); }
    void TearDown() override { TouchTracker::ResetMouseHeld(); }

    static TouchEvent Event(int32_t id, int32_t kind, int32_t layoutX, int32_t layoutY) {
        TouchEvent event;
        event.id = id;
        event.kind = kind;
        event.x = 100 + layoutX;
        event.y = 50 + layoutY;
        return event;
    }

    void Frame(std::vector<TouchEvent> events, const MouseState* mouse = nullptr, int32_t width = 1280) {
        m_events = std::move(events);
        TouchTrackerInput input;
        input.events = m_events.data();
        input.eventCount = m_events.size();
        input.mouse = mouse;
        input.viewportX = 100;
        input.viewportY = 50;
        input.viewportWidth = width;
        input.viewportHeight = 720;
        tracker.Update(input);
    }

    int32_t StateOf(int32_t id) const {
        for (const TouchPoint& touch : tracker.touches) {
            if (touch.id == id) {
                return touch.state;
            }
        }
        return -1; // gone
    }

    TouchTracker tracker;
    std::vector<TouchEvent> m_events;
};

TEST_F(TouchTrackerTest, TapPassesThroughTheReleaseStatesAndIsGone) {
    EXPECT_EQ(TouchTracker::GetInstance(), &tracker);
    Frame({Event(7, 1, 200, 100)});
    ASSERT_EQ(tracker.touches.size(), 1u);
    EXPECT_EQ(tracker.touches[0].state, 1);
    EXPECT_EQ(tracker.touches[0].x, 200);
    EXPECT_EQ(tracker.touches[0].startY, 100);
    EXPECT_EQ(tracker.HasCompletedTap(), 0);
    Frame({Event(7, 3, 200, 100)});
    EXPECT_EQ(StateOf(7), 16);
    EXPECT_EQ(tracker.HasCompletedTap(), 0);
    Frame({});
    EXPECT_EQ(StateOf(7), 128);
    EXPECT_EQ(tracker.HasCompletedTap(), 1);
    Frame({});
    EXPECT_EQ(StateOf(7), -1);
    EXPECT_EQ(tracker.HasCompletedTap(), 0);
}

TEST_F(TouchTrackerTest, DragReleaseOrFlickByTheLastStep) {
    const struct {
        int32_t stepX;
        int32_t stepY;
        int32_t released;
        int32_t late;
    } cases[] = {{8, 7, 8, 64}, {8, 8, 32, 256}};
    for (const auto& test : cases) {
        TouchTracker::ResetMouseHeld();
        tracker.touches.clear();
        Frame({Event(1, 1, 0, 0)});
        Frame({Event(1, 2, 40, 0)}); // 40 pixels: dragged
        EXPECT_EQ(StateOf(1), 4);
        Frame({Event(1, 2, 40 + test.stepX, test.stepY)});
        EXPECT_EQ(tracker.touches[0].dx, test.stepX);
        EXPECT_EQ(tracker.touches[0].dy, test.stepY);
        Frame({Event(1, 3, 40 + test.stepX, test.stepY)});
        EXPECT_EQ(StateOf(1), test.released);
        Frame({});
        EXPECT_EQ(StateOf(1), test.late);
    }
    // A release state is dropped at once when its id is reported again.
    tracker.touches.clear();
    Frame({Event(3, 1, 0, 0)});
    Frame({Event(3, 3, 0, 0)});
    Frame({Event(3, 1, 10, 10)});
    ASSERT_EQ(tracker.touches.size(), 1u);
    EXPECT_EQ(tracker.touches[0].state, 1);
    EXPECT_EQ(tracker.touches[0].x, 10);
}

TEST_F(TouchTrackerTest, HeldWithinFifteenPixelsOnlyTheFirstFingerMoves) {
    Frame({Event(1, 1, 100, 100), Event(2, 1, 300, 300)});
    Frame({Event(1, 2, 115, 100)}); // exactly 15 pixels (225) stays held
    EXPECT_EQ(StateOf(1), 2);
    Frame({Event(1, 2, 100, 116)}); // 16 drags
    EXPECT_EQ(StateOf(1), 4);
    Frame({Event(1, 2, 100, 101)}); // back near the start: still dragged
    EXPECT_EQ(StateOf(1), 4);
    // A half-size viewport maps window pixels to two layout pixels.
    tracker.touches.clear();
    TouchEvent press;
    press.id = 5;
    press.kind = 1;
    press.x = 100 + 7;
    press.y = 50 + 3;
    Frame({press}, nullptr, 640);
    ASSERT_EQ(StateOf(5), 1);
    EXPECT_EQ(tracker.touches[0].x, 14);
    // Of two fingers moving in one frame only the first reported is followed.
    tracker.touches.clear();
    Frame({Event(1, 1, 100, 100), Event(2, 1, 300, 300)});
    Frame({Event(2, 2, 400, 300), Event(1, 2, 200, 100)});
    EXPECT_EQ(StateOf(2), 4);
    EXPECT_EQ(StateOf(1), 1);
    EXPECT_EQ(tracker.touches[0].x, 100);
}

TEST_F(TouchTrackerTest, TheMouseIsFingerZero) {
    MouseState mouse;
    mouse.x = 100 + 50;
    mouse.y = 50 + 20;
    mouse.buttons = MouseButtonBit::kLeft;
    mouse.pressed = MouseButtonBit::kLeft;
    Frame({}, &mouse);
    EXPECT_TRUE(TouchTracker::IsMouseHeld());
    ASSERT_EQ(StateOf(0), 1);
    EXPECT_EQ(tracker.touches[0].x, 50);
    EXPECT_EQ(tracker.touches[0].y, 20);
    mouse.pressed = 0;
    Frame({}, &mouse);
    EXPECT_EQ(StateOf(0), 2);
    Frame({}, &mouse);
    EXPECT_EQ(StateOf(0), 2);
    mouse.buttons = 0;
    Frame({}, &mouse);
    EXPECT_EQ(StateOf(0), 16);
    EXPECT_FALSE(TouchTracker::IsMouseHeld());
    Frame({}, &mouse);
    EXPECT_EQ(StateOf(0), 128);
}

TEST_F(TouchTrackerTest, HistoriesDecayAndTheOldestIsReused) {
    Frame({Event(1, 1, 0, 0)});
    ASSERT_EQ(tracker.GetHistoryCount(), 1u);
    Frame({Event(1, 2, 40, 20)});
    Frame({Event(1, 2, 60, 20)});
    const TouchHistory& history = tracker.GetHistory(0);
    EXPECT_EQ(history.id, 1);
    EXPECT_EQ(history.sampleCount, 2u);
    EXPECT_FLOAT_EQ(history.velocity[0], 30.0f); // (40 + 20) / 2
    EXPECT_FLOAT_EQ(history.velocity[1], 10.0f);
    // Released: each frame from then on adds a zero sample; after five the velocity is zero.
    Frame({Event(1, 3, 60, 20)});
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_NE(tracker.GetHistory(0).velocity[0], 0.0f) << frame;
        Frame({});
    }
    EXPECT_NE(tracker.GetHistory(0).velocity[0], 0.0f);
    Frame({});
    EXPECT_EQ(tracker.GetHistory(0).velocity[0], 0.0f);
    EXPECT_EQ(tracker.GetHistory(0).velocity[1], 0.0f);
    // A fourth touch takes the oldest history.
    Frame({Event(2, 1, 0, 0)});
    Frame({Event(3, 1, 0, 0)});
    ASSERT_EQ(tracker.GetHistoryCount(), 3u);
    Frame({Event(4, 1, 0, 0)});
    ASSERT_EQ(tracker.GetHistoryCount(), 3u);
    EXPECT_EQ(tracker.GetHistory(0).id, 2);
    EXPECT_EQ(tracker.GetHistory(2).id, 4);
    EXPECT_EQ(tracker.GetHistory(2).sampleCount, 0u);
}

TEST_F(TouchTrackerTest, AViewportWithoutAreaMapsNothingAndGrowsNothing) {
    Frame({Event(1, 1, 10, 10)}, nullptr, 0);
    EXPECT_TRUE(tracker.touches.empty());
    TouchTrackerInput flat;
    flat.events = m_events.data();
    flat.eventCount = m_events.size();
    flat.viewportWidth = 1280; // height 0
    tracker.Update(flat);
    EXPECT_TRUE(tracker.touches.empty());
    // No allocation once grown: ten touches fit the reserved storage.
    std::vector<TouchEvent> presses;
    for (int32_t id = 0; id < 10; ++id) {
        presses.push_back(Event(id, 1, id * 10, 0));
    }
    Frame(presses);
    EXPECT_EQ(tracker.touches.size(), 10u);
    EXPECT_EQ(tracker.touches.capacity(), TouchTracker::kReservedTouches);
}

} // namespace
} // namespace Vantor::Velk
