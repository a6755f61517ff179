#include "engine/core/input/TouchDevice.h"

#include "engine/core/input/InputTestSupport.h"
#include "engine/graphics/TouchGestureRecognizer.h"
#include "platform/window/Touch.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor {
namespace {

namespace W = Platform::Window;
using Testing::InputTest;

constexpr uint32_t kDown = W::TouchFlag::kDown;
constexpr uint32_t kMove = W::TouchFlag::kMove;
constexpr uint32_t kUp = W::TouchFlag::kUp;

class TouchDeviceTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        manager->Startup();
        main = MakeMainWindow();
        W::Point origin{0, 0};
        W::ClientToScreen(main, &origin);
        clientOrigin = origin;
    }

    void InstallWithTouch() {
        W::Harness::SetTouchAvailable(true);
        ASSERT_EQ(manager->InstallDevice(std::make_unique<TouchDevice>()), 0);
        ASSERT_TRUE(manager->HasInstalledDevice(3));
    }

    // A touch record at client pixel (x, y), given in hundredths of a screen pixel.
    W::TouchInput At(uint32_t id, uint32_t flags, int32_t x, int32_t y) const {
        W::TouchInput input;
        input.id = id;
        input.flags = flags;
        input.x = (clientOrigin.x + x) * 100 + 37;
        input.y = (clientOrigin.y + y) * 100 + 99;
        return input;
    }

    void Touch(const std::vector<W::TouchInput>& inputs, W::WindowHandle window = nullptr) {
        ASSERT_TRUE(W::Harness::InjectTouch(window != nullptr ? window : main, inputs));
        Pump();
    }

    const TouchDeviceBase& touch() { return manager->GetTouch(); }
    std::vector<TouchEvent> Events() {
        std::vector<TouchEvent> events;
        for (int32_t i = 0; i < touch().GetTouchEventCount(0); ++i) {
            events.push_back(*touch().GetTouchEvent(0, i));
        }
        return events;
    }

    W::WindowHandle main = nullptr;
    W::Point clientOrigin;
};

TEST_F(TouchDeviceTest, WithoutTouchFunctionsTheDefaultStaysAndNoErrorIsReported) {
    EXPECT_EQ(manager->InstallDevice(std::make_unique<TouchDevice>()), 0);
    EXPECT_FALSE(manager->HasInstalledDevice(3));
    EXPECT_EQ(W::Harness::LibraryLoadCount(u"user32.dll"), 0);
    EXPECT_TRUE(W::Harness::TouchRegistrations().empty());
    EXPECT_EQ(touch().GetTouchState(0)->count, 0);
}

TEST_F(TouchDeviceTest, PresentTouchRegistersEveryWindowWithPalmContacts) {
    W::WindowHandle second = MakeWindow(800, 100);
    GetInputWindows().Set(1, second);
    InstallWithTouch();
    EXPECT_EQ(touch().IsInitialized(), 1);
    EXPECT_EQ(touch().GetCount(), 2);
    auto registrations = W::Harness::TouchRegistrations();
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_EQ(registrations[0].window, main);
    EXPECT_EQ(registrations[0].flags, W::TouchWindowFlag::kWantPalm);
    EXPECT_EQ(registrations[1].window, second);
    EXPECT_EQ(W::Harness::LibraryLoadCount(u"user32.dll"), 1);

    manager->RemoveDevice(InputDeviceKind::Touch);
    EXPECT_TRUE(W::Harness::TouchRegistrations().empty());
    EXPECT_EQ(W::Harness::LibraryLoadCount(u"user32.dll"), 0);
}

TEST_F(TouchDeviceTest, RefusedRegistrationFailsWithMinusOneAndLeavesNothingBehind) {
    W::Harness::SetTouchAvailable(true);
    W::Harness::SetTouchRegistrationRefused(true);
    EXPECT_EQ(manager->InstallDevice(std::make_unique<TouchDevice>()), InputResult::kFailed);
    EXPECT_FALSE(manager->HasInstalledDevice(3));
    EXPECT_EQ(W::Harness::LibraryLoadCount(u"user32.dll"), 0);
    EXPECT_TRUE(W::Harness::TouchRegistrations().empty());
}

TEST_F(TouchDeviceTest, ReinstallingReplacesTheFirstDevice) {
    InstallWithTouch();
    InstallWithTouch();
    EXPECT_EQ(W::Harness::TouchRegistrations().size(), 1u);
    EXPECT_EQ(W::Harness::LibraryLoadCount(u"user32.dll"), 1);
}

TEST_F(TouchDeviceTest, DownMoveUpInOneUpdateGivesThreeEventsAndNoContact) {
    InstallWithTouch();
    Touch({At(7, kDown, 10, 20), At(7, kMove, 15, 22), At(7, kUp, 16, 22)});
    EXPECT_EQ(W::Harness::OpenTouchInputHandles(), 0u);
    Frame();
    std::vector<TouchEvent> events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, TouchEventKind::kDown);
    EXPECT_EQ(events[0].id, 7);
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[0].y, 20);
    EXPECT_EQ(events[0].dx, 0);
    EXPECT_EQ(events[1].kind, TouchEventKind::kMove);
    EXPECT_EQ(events[1].dx, 5);
    EXPECT_EQ(events[1].dy, 2);
    EXPECT_EQ(events[2].kind, TouchEventKind::kUp);
    EXPECT_EQ(events[2].dx, 1);
    EXPECT_EQ(touch().GetTouchState(0)->count, 0);
}

TEST_F(TouchDeviceTest, HeldFingerReportsTheMovementOfEachUpdate) {
    InstallWithTouch();
    Touch({At(1, kDown, 100, 50), At(1, kMove, 105, 50)});
    Frame();
    const TouchState* state = touch().GetTouchState(0);
    ASSERT_EQ(state->count, 1);
    EXPECT_EQ(state->contacts[0].id, 1);
    EXPECT_EQ(state->contacts[0].x, 105);
    EXPECT_EQ(state->contacts[0].dx, 5);

    Touch({At(1, kMove, 108, 50)});
    Frame();
    ASSERT_EQ(state->count, 1);
    EXPECT_EQ(state->contacts[0].x, 108);
    EXPECT_EQ(state->contacts[0].dx, 3);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].kind, TouchEventKind::kMove);
    EXPECT_EQ(Events()[0].dx, 3);

    Frame(); // nothing sent: the contact disappears for this update
    EXPECT_EQ(state->count, 0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(TouchDeviceTest, DownResetsTheMovementEvenAfterAMoveInTheSameUpdate) {
    InstallWithTouch();
    Touch({At(3, kMove, 10, 10), At(3, kDown, 40, 10), At(3, kMove, 42, 11)});
    Frame();
    const TouchState* state = touch().GetTouchState(0);
    ASSERT_EQ(state->count, 1);
    EXPECT_EQ(state->contacts[0].dx, 2);
    EXPECT_EQ(state->contacts[0].dy, 1);
    EXPECT_EQ(state->contacts[0].x, 42);
}

TEST_F(TouchDeviceTest, ContactsAreOrderedByAscendingId) {
    InstallWithTouch();
    Touch({At(9, kDown, 1, 1), At(2, kDown, 2, 2), At(5, kDown, 3, 3)});
    Frame();
    const TouchState* state = touch().GetTouchState(0);
    ASSERT_EQ(state->count, 3);
    EXPECT_EQ(state->contacts[0].id, 2);
    EXPECT_EQ(state->contacts[1].id, 5);
    EXPECT_EQ(state->contacts[2].id, 9);
    EXPECT_EQ(Events()[0].id, 9); // events keep arrival order
}

TEST_F(TouchDeviceTest, RecordsWithoutKindFlagsMakeNoEventButKeepTheContact) {
    InstallWithTouch();
    Touch({At(4, W::TouchFlag::kInRange, 30, 30)});
    Frame();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(touch().GetTouchState(0)->count, 1);
}

TEST_F(TouchDeviceTest, OnlySixteenInputsOfOneMessageAreRead) {
    InstallWithTouch();
    std::vector<W::TouchInput> inputs;
    for (uint32_t id = 0; id < 20; ++id) {
        inputs.push_back(At(id, kDown, static_cast<int32_t>(id), 0));
    }
    Touch(inputs);
    EXPECT_EQ(W::Harness::OpenTouchInputHandles(), 0u);
    Frame();
    EXPECT_EQ(touch().GetTouchEventCount(0), 16);
    EXPECT_EQ(touch().GetTouchState(0)->count, 16);
    EXPECT_EQ(touch().GetTouchState(0)->contacts[15].id, 15);
}

TEST_F(TouchDeviceTest, IndicesNotBelowTheCountAnswerZeroRecords) {
    InstallWithTouch();
    Touch({At(1, kDown, 5, 5)});
    Frame();
    EXPECT_EQ(touch().GetTouchEventCount(1), 0);
    EXPECT_EQ(touch().GetTouchState(1)->count, 0);
    EXPECT_EQ(touch().GetTouchEvent(0, 1)->kind, 0);
    EXPECT_EQ(touch().GetTouchEvent(-1, 0)->kind, 0);
    EXPECT_EQ(touch().GetTouchEvent(0, 0)->kind, TouchEventKind::kDown);
}

TEST_F(TouchDeviceTest, WindowsOutsideTheTableAreIgnored) {
    InstallWithTouch();
    W::WindowHandle outsider = MakeWindow(900, 100);
    manager->ForwardMessage(outsider, W::Msg::kTouch, 1, 12345);
    Frame();
    EXPECT_EQ(touch().GetTouchEventCount(0), 0);
}

TEST_F(TouchDeviceTest, GestureRecognizersReceiveTheEventsOfWindowZero) {
    InstallWithTouch();
    const auto& recognizers = manager->GetGestureRecognizers();
    ASSERT_EQ(recognizers.size(), 3u);
    auto* drag = static_cast<const DragGestureRecognizer*>(recognizers[1].get());
    auto* tap = static_cast<const TapGestureRecognizer*>(recognizers[0].get());

    Touch({At(4, kDown, 10, 10)});
    Frame();
    ASSERT_EQ(drag->GetDrags().size(), 1u);
    EXPECT_EQ(drag->GetDrags()[0].type, TouchEventKind::kDown);
    Touch({At(4, kMove, 14, 13)});
    Frame();
    ASSERT_EQ(drag->GetDrags().size(), 1u);
    EXPECT_EQ(drag->GetDrags()[0].dx, 4);
    EXPECT_EQ(drag->GetDrags()[0].dy, 3);
    Frame(); // no events: each recognizer gets (nothing, 0)
    EXPECT_TRUE(drag->GetDrags().empty());

    Touch({At(5, kDown, 50, 50)});
    Frame(100);
    Touch({At(5, kUp, 51, 50)});
    Frame(100);
    ASSERT_EQ(tap->GetTaps().size(), 1u);
    EXPECT_EQ(tap->GetTaps()[0].id, 5);
    EXPECT_EQ(tap->GetTaps()[0].x, 50);
}

} // namespace
} // namespace Vantor
