#include "platform/window/Cursor.h"

#include "platform/window/Keyboard.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowTestSupport.h"

namespace Platform::Window {
namespace {

using ::testing::ElementsAre;
using Testing::Received;

class CursorTest : public Testing::WindowTest {};

TEST_F(CursorTest, DisplayCounterCountsShowsAndHides) {
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_EQ(Harness::GetCursorState().displayCounter, -1);
}

TEST_F(CursorTest, PositionStaysInsideTheConfinementAndTheScreen) {
    Point p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p, (Point{960, 540}));
    SetCursorPos(5000, -20);
    GetCursorPos(&p);
    EXPECT_EQ(p, (Point{1919, 0}));

    Rect clip{100, 100, 200, 150};
    ClipCursor(&clip);
    GetCursorPos(&p);
    EXPECT_EQ(p, (Point{199, 100}));
    Rect reported;
    GetClipCursor(&reported);
    EXPECT_EQ(reported, clip);
    EXPECT_TRUE(Harness::GetCursorState().confined);

    ClipCursor(nullptr);
    GetClipCursor(&reported);
    EXPECT_EQ(reported, (Rect{0, 0, 1920, 1080}));
    EXPECT_FALSE(Harness::GetCursorState().confined);
}

TEST_F(CursorTest, SharedSystemCursors) {
    CursorHandle arrow = LoadCursor(nullptr, SystemCursor::kArrow);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursor(nullptr, SystemCursor::kArrow), arrow);
    EXPECT_EQ(LoadCursor(nullptr, 1), nullptr);
    EXPECT_EQ(LoadCursor(GetModuleHandle(nullptr), SystemCursor::kArrow), nullptr);
    EXPECT_EQ(Harness::SystemCursorId(LoadCursor(nullptr, SystemCursor::kSizeAll)), SystemCursor::kSizeAll);
    EXPECT_EQ(SetCursor(arrow), nullptr);
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(CursorTest, MouseMoveGoesToTheWindowUnderTheCursorAfterItChoseItsCursor) {
    WindowHandle window = MakeActiveWindow(Style::kOverlappedWindow, Rect{100, 100, 740, 580});
    Harness::InjectMouseMoveTo(208, 231);
    std::vector<Message> pumped = Drain();
    ASSERT_THAT(CodesOf(pumped), ElementsAre(Msg::kMouseMove));
    EXPECT_EQ(pumped[0].window, window);
    EXPECT_EQ(SignedLowWord(pumped[0].lParam), 100);
    EXPECT_EQ(SignedHighWord(pumped[0].lParam), 100);
    // Before the move was handed out, the window was asked for its cursor.
    EXPECT_THAT(recorder().Codes(), ElementsAre(Msg::kNcHitTest, Msg::kSetCursor, Msg::kMouseMove));
    auto setCursor = recorder().Of(Msg::kSetCursor);
    EXPECT_EQ(LowWord(static_cast<uint64_t>(setCursor[0].lParam)), static_cast<uint32_t>(HitTest::kClient));
    EXPECT_EQ(HighWord(static_cast<uint64_t>(setCursor[0].lParam)), Msg::kMouseMove);

    Harness::InjectMouseMoveTo(10, 10); // outside every window
    EXPECT_TRUE(Drain().empty());
    Harness::InjectMouseMove(0, 0); // no movement, no message
    EXPECT_TRUE(Drain().empty());
}

TEST_F(CursorTest, ButtonsReachTheCaptureWindowEvenOutsideIt) {
    WindowHandle window = MakeActiveWindow(Style::kOverlappedWindow, Rect{100, 100, 740, 580});
    Harness::InjectMouseMoveTo(300, 300);
    Harness::InjectMouseButton(Harness::MouseButton::Left, true);
    std::vector<Message> pumped = Drain();
    ASSERT_THAT(CodesOf(pumped), ElementsAre(Msg::kMouseMove, Msg::kLButtonDown));
    EXPECT_EQ(pumped[1].wParam & MouseKey::kLButton, MouseKey::kLButton);
    EXPECT_NE(GetAsyncKeyState(Vk::kLButton) & 0x8000, 0);
    EXPECT_NE(GetKeyState(Vk::kLButton) & 0x8000, 0);

    EXPECT_EQ(SetCapture(window), nullptr);
    Harness::InjectMouseMoveTo(5, 5);
    Harness::InjectMouseButton(Harness::MouseButton::Left, false);
    pumped = Drain();
    ASSERT_THAT(CodesOf(pumped), ElementsAre(Msg::kMouseMove, Msg::kLButtonUp));
    EXPECT_EQ(SignedLowWord(pumped[1].lParam), 5 - 108);
    EXPECT_EQ(pumped[1].wParam & MouseKey::kLButton, 0u);

    recorder().ClearReceived();
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_THAT(recorder().Codes(), ElementsAre(Msg::kCaptureChanged));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CursorTest, ExtraButtonsCarryTheirNumberAndWheelItsSignedDelta) {
    WindowHandle window = MakeActiveWindow(Style::kOverlappedWindow, Rect{100, 100, 740, 580});
    Harness::InjectMouseMoveTo(300, 300);
    Drain();
    Harness::InjectMouseButton(Harness::MouseButton::X2, true);
    Harness::InjectMouseWheel(-120);
    std::vector<Message> pumped = Drain();
    ASSERT_THAT(CodesOf(pumped), ElementsAre(Msg::kXButtonDown, Msg::kMouseWheel));
    EXPECT_EQ(HighWord(pumped[0].wParam), XButton::kSecond);
    EXPECT_EQ(LowWord(pumped[0].wParam), MouseKey::kXButton2);
    EXPECT_EQ(static_cast<int16_t>(HighWord(pumped[1].wParam)), -120);
    EXPECT_EQ(pumped[1].window, window);
    EXPECT_EQ(SignedLowWord(pumped[1].lParam), 300); // screen coordinates
}

TEST_F(CursorTest, ClassCursorIsSetByDefaultProcessingOverTheClientArea) {
    WindowClass cls;
    cls.className = u"WithCursor";
    cls.procedure = &Testing::RecordingProcedure;
    cls.cursor = LoadCursor(nullptr, SystemCursor::kCross);
    ASSERT_NE(RegisterClass(cls), 0);
    WindowHandle window = CreateWindowEx(0, u"WithCursor", u"", Style::kPopup | Style::kVisible, 0, 0, 400, 400,
                                         nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Drain();
    Harness::InjectMouseMoveTo(50, 50);
    Drain();
    EXPECT_EQ(Harness::SystemCursorId(GetCursor()), SystemCursor::kCross);
}

} // namespace
} // namespace Platform::Window
