#include "engine/graphics/TouchGestureRecognizer.h"

#include "platform/os/Clock.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Vantor {
namespace {

// A manual clock whose performance counter also moves one tick at every read, as a real counter
// does between two reads.
class TickingClock : public Platform::Os::Harness::ManualClock {
public:
    int64_t PerformanceCounter() override {
        const int64_t now = ManualClock::PerformanceCounter();
        AdvanceTicks(1);
        return now;
    }
};

TouchEvent Ev(int32_t id, int32_t kind, int32_t x, int32_t y) {
    return TouchEvent{id, kind, x, y, 0, 0};
}

constexpr int32_t kDown = TouchEventKind::kDown;
constexpr int32_t kMove = TouchEventKind::kMove;
constexpr int32_t kUp = TouchEventKind::kUp;
constexpr int32_t kCancel = TouchEventKind::kCancel;

class GestureTest : public ::testing::Test {
protected:
    void Process(TouchGestureRecognizer& recognizer, const std::vector<TouchEvent>& events) {
        recognizer.Process(events.empty() ? nullptr : events.data(), static_cast<int32_t>(events.size()));
    }
    TickingClock clock;
    Platform::Os::Harness::ScopedClock scoped{clock};
};

TEST_F(GestureTest, FactoryMakesTheThreeKinds) {
    for (int32_t kind : {1, 2, 3}) {
        std::unique_ptr<TouchGestureRecognizer> recognizer = CreateGestureRecognizer(kind);
        ASSERT_NE(recognizer, nullptr);
        EXPECT_EQ(recognizer->GetKind(), kind);
    }
    EXPECT_EQ(CreateGestureRecognizer(0), nullptr);
    EXPECT_EQ(CreateGestureRecognizer(4), nullptr);
    TouchGestureRecognizer base;
    EXPECT_EQ(base.GetKind(), 0);
    base.Process(nullptr, 0);
}

TEST_F(GestureTest, TapNeedsAShortStillTouch) {
    struct Case {
        int64_t heldMs;
        int32_t upX;
        int32_t upY;
        bool tap;
    };
    const Case cases[] = {
        {300, 50, 60, true},  {500, 50, 60, true}, {600, 50, 60, false},
        {300, 60, 60, false}, {300, 59, 60, true}, {300, 56, 68, false}, // 36 + 64 = 100 is too far
        {300, 53, 69, true},                                             // 9 + 81 = 90
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldMs * 1000 + c.upX * 10 + c.upY);
        TapGestureRecognizer tap;
        Process(tap, {Ev(1, kDown, 50, 60)});
        EXPECT_TRUE(tap.GetTaps().empty());
        clock.AdvanceMilliseconds(c.heldMs);
        Process(tap, {Ev(1, kUp, c.upX, c.upY)});
        ASSERT_EQ(tap.GetTaps().size(), c.tap ? 1u : 0u);
        if (c.tap) {
            EXPECT_EQ(tap.GetTaps()[0].id, 1);
            EXPECT_EQ(tap.GetTaps()[0].x, 50); // the down position
            EXPECT_EQ(tap.GetTaps()[0].y, 60);
        }
        EXPECT_EQ(tap.GetActiveTouchCount(), 0u); // removed either way
    }
}

TEST_F(GestureTest, TapDownAndUpInOneBatchGiveNoTap) {
    TapGestureRecognizer tap;
    Process(tap, {Ev(3, kDown, 10, 10), Ev(3, kUp, 10, 10)});
    EXPECT_TRUE(tap.GetTaps().empty());
    EXPECT_EQ(tap.GetActiveTouchCount(), 0u);
}

TEST_F(GestureTest, TapCancelAndMovesAndResultsPerBatch) {
    TapGestureRecognizer tap;
    Process(tap, {Ev(1, kDown, 0, 0), Ev(2, kDown, 100, 100)});
    clock.AdvanceMilliseconds(100);
    Process(tap, {Ev(1, kCancel, 0, 0), Ev(2, kMove, 300, 300), Ev(9, kCancel, 0, 0)});
    EXPECT_EQ(tap.GetActiveTouchCount(), 1u);
    Process(tap, {Ev(1, kUp, 0, 0), Ev(2, kUp, 101, 100)});
    ASSERT_EQ(tap.GetTaps().size(), 1u);
    EXPECT_EQ(tap.GetTaps()[0].id, 2);
    Process(tap, {});
    EXPECT_TRUE(tap.GetTaps().empty());
}

TEST_F(GestureTest, DragFollowsOneTouchFromDownToUp) {
    DragGestureRecognizer second;
    std::vector<DragRecord> all;
    Process(second, {Ev(5, kDown, 10, 10), Ev(5, kMove, 13, 10), Ev(5, kMove, 13, 18)});
    all.insert(all.end(), second.GetDrags().begin(), second.GetDrags().end());
    Process(second, {Ev(5, kMove, 10, 20), Ev(5, kUp, 11, 20), Ev(5, kMove, 50, 50)});
    all.insert(all.end(), second.GetDrags().begin(), second.GetDrags().end());
    const DragRecord expected[] = {
        {kDown, 5, 10, 10, 0, 0},  {kMove, 5, 13, 10, 3, 0}, {kMove, 5, 13, 18, 0, 8},
        {kMove, 5, 10, 20, -3, 2}, {kUp, 5, 11, 20, 1, 0},
    };
    ASSERT_EQ(all.size(), std::size(expected)); // the move after the up is not followed
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].type, expected[i].type);
        EXPECT_EQ(all[i].id, expected[i].id);
        EXPECT_EQ(all[i].x, expected[i].x);
        EXPECT_EQ(all[i].y, expected[i].y);
        EXPECT_EQ(all[i].dx, expected[i].dx);
        EXPECT_EQ(all[i].dy, expected[i].dy);
    }
    EXPECT_EQ(second.GetActiveTouchCount(), 0u);
    Process(second, {});
    EXPECT_TRUE(second.GetDrags().empty());
}

TEST_F(GestureTest, DragCancelForgetsTheTouchAndOtherTypesCountAsMoves) {
    DragGestureRecognizer drag;
    Process(drag, {Ev(1, kDown, 0, 0), Ev(2, kDown, 5, 5), Ev(1, 7, 2, 2), Ev(2, kCancel, 6, 5)});
    ASSERT_EQ(drag.GetDrags().size(), 4u);
    EXPECT_EQ(drag.GetDrags()[2].type, 7);
    EXPECT_EQ(drag.GetDrags()[2].dx, 2);
    EXPECT_EQ(drag.GetDrags()[3].type, kCancel);
    EXPECT_EQ(drag.GetDrags()[3].dx, 1);
    EXPECT_EQ(drag.GetActiveTouchCount(), 1u);
}

TEST_F(GestureTest, TwoFingersApartFromOneHundredToTwoHundredScaleByFour) {
    TwoFingerGestureRecognizer pinch;
    Process(pinch, {Ev(1, kDown, 0, 0)});
    EXPECT_TRUE(pinch.GetRecords().empty());
    Process(pinch, {Ev(2, kDown, 100, 0), Ev(2, kMove, 200, 0)});
    ASSERT_EQ(pinch.GetRecords().size(), 2u);
    const TwoFingerRecord& first = pinch.GetRecords()[0];
    EXPECT_EQ(first.type, kDown);
    EXPECT_EQ(first.id0, 1);
    EXPECT_EQ(first.id1, 2);
    EXPECT_FLOAT_EQ(first.scale, 1.0f);
    EXPECT_FLOAT_EQ(first.scaleDelta, 0.0f);
    const TwoFingerRecord& moved = pinch.GetRecords()[1];
    EXPECT_EQ(moved.type, kMove);
    EXPECT_FLOAT_EQ(moved.scale, 4.0f);
    EXPECT_FLOAT_EQ(moved.scaleDelta, 3.0f);
    EXPECT_EQ(moved.x1, 200);
    EXPECT_EQ(moved.dx1, 100);
    EXPECT_EQ(moved.dx0, 0);

    Process(pinch, {Ev(1, kMove, -50, 0)});
    ASSERT_EQ(pinch.GetRecords().size(), 1u);
    EXPECT_FLOAT_EQ(pinch.GetRecords()[0].scale, 6.25f);
    EXPECT_EQ(pinch.GetRecords()[0].dx0, -50);
    EXPECT_EQ(pinch.GetRecords()[0].dx1, 0);
}

TEST_F(GestureTest, ThirdFingerIsIgnoredAndAnUpFreesItsSlot) {
    TwoFingerGestureRecognizer pinch;
    Process(pinch, {Ev(1, kDown, 0, 0), Ev(2, kDown, 10, 0), Ev(3, kDown, 50, 50), Ev(3, kMove, 60, 60)});
    EXPECT_EQ(pinch.GetRecords().size(), 1u); // only the second down
    EXPECT_EQ(pinch.GetSlotId(0), 1);
    EXPECT_EQ(pinch.GetSlotId(1), 2);

    Process(pinch, {Ev(1, kUp, 0, 0), Ev(2, kMove, 20, 0)});
    ASSERT_EQ(pinch.GetRecords().size(), 1u); // the up makes a record; the lone move does not
    EXPECT_EQ(pinch.GetRecords()[0].type, kUp);
    EXPECT_EQ(pinch.GetSlotId(0), -1);

    Process(pinch, {Ev(4, kDown, 20, 30)});
    ASSERT_EQ(pinch.GetRecords().size(), 1u);
    EXPECT_EQ(pinch.GetRecords()[0].id0, 4); // the freed first slot takes the new finger
    EXPECT_EQ(pinch.GetRecords()[0].id1, 2);
    // start points (20, 30) and (10, 0): 1000; current (20, 30) and (20, 0): 900
    EXPECT_FLOAT_EQ(pinch.GetRecords()[0].scale, 0.9f);

    Process(pinch, {Ev(2, kCancel, 0, 0)});
    EXPECT_EQ(pinch.GetSlotId(1), -1);
}

TEST_F(GestureTest, TwoStartPointsAtOnePlaceGiveANonFiniteScale) {
    TwoFingerGestureRecognizer pinch;
    Process(pinch, {Ev(1, kDown, 5, 5), Ev(2, kDown, 5, 5), Ev(2, kMove, 8, 9)});
    ASSERT_EQ(pinch.GetRecords().size(), 2u);
    EXPECT_TRUE(std::isnan(pinch.GetRecords()[0].scale));
    EXPECT_TRUE(std::isinf(pinch.GetRecords()[1].scale));
}

} // namespace
} // namespace Vantor
