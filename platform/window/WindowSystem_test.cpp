#include "platform/window/WindowSystem.h"

#include "platform/window/Cursor.h"
#include "platform/window/WindowTestSupport.h"

#include <thread>

namespace Platform::Window {
namespace {

using ::testing::ElementsAre;
using Testing::Received;
using Testing::RecordingProcedure;

class WindowSystemTest : public Testing::WindowTest {};

TEST_F(WindowSystemTest, RegisterClassRefusesDuplicatesNullProcedureAndInjectedFailure) {
    WindowClass cls;
    cls.className = u"Main";
    cls.procedure = &RecordingProcedure;
    Atom first = RegisterClass(cls);
    EXPECT_NE(first, 0);

    WindowClass sameNameOtherCase = cls;
    sameNameOtherCase.className = u"MAIN";
    EXPECT_EQ(RegisterClass(sameNameOtherCase), 0);

    WindowClass noProcedure;
    noProcedure.className = u"Other";
    EXPECT_EQ(RegisterClass(noProcedure), 0);

    WindowClass emptyName = cls;
    emptyName.className = u"";
    EXPECT_EQ(RegisterClass(emptyName), 0);

    Harness::FailNextClassRegistrations(1);
    WindowClass fine = cls;
    fine.className = u"Fine";
    EXPECT_EQ(RegisterClass(fine), 0);
    EXPECT_NE(RegisterClass(fine), 0);
    EXPECT_EQ(Harness::Classes().size(), 2u);
}

TEST_F(WindowSystemTest, UnregisterClassFailsWhileAWindowOfItExists) {
    WindowHandle window = MakeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(UnregisterClass(u"TestClass", GetModuleHandle(nullptr)));
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_TRUE(UnregisterClass(u"testclass", GetModuleHandle(nullptr)));
    EXPECT_FALSE(UnregisterClass(u"TestClass", GetModuleHandle(nullptr)));
}

TEST_F(WindowSystemTest, CreationSendsCreateMessagesWithTheCreationParameter) {
    EnsureClass();
    int marker = 7;
    void* seen = nullptr;
    recorder().answers[Msg::kCreate] = [&seen](const Received& r) {
        seen = reinterpret_cast<const CreateStruct*>(r.lParam)->createParams;
        return 0;
    };
    WindowHandle window = CreateWindowEx(ExStyle::kAcceptFiles, u"TestClass", u"Title", 0, 10, 20, 0, 0, nullptr,
                                         nullptr, GetModuleHandle(nullptr), &marker);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(seen, &marker);
    EXPECT_THAT(recorder().Codes(window), ElementsAre(Msg::kGetMinMaxInfo, Msg::kNcCreate, Msg::kCreate));
    auto info = Harness::GetWindowInfo(window);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, u"Title");
    EXPECT_EQ(info->exStyle, ExStyle::kAcceptFiles);
    // A top-level overlapped window always has a caption.
    EXPECT_EQ(info->style & Style::kCaption, Style::kCaption);
    EXPECT_FALSE(info->visible);
    EXPECT_EQ(GetWindowText(window), u"Title");
}

TEST_F(WindowSystemTest, CreationFailures) {
    EXPECT_EQ(CreateWindowEx(0, u"NoSuchClass", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);

    Harness::FailNextWindowCreations(1);
    EXPECT_EQ(MakeWindow(), nullptr);
    EXPECT_NE(MakeWindow(), nullptr);

    recorder().answers[Msg::kCreate] = [](const Received&) { return -1; };
    recorder().ClearReceived();
    EXPECT_EQ(MakeWindow(), nullptr);
    EXPECT_THAT(recorder().Codes(),
                ElementsAre(Msg::kGetMinMaxInfo, Msg::kNcCreate, Msg::kCreate, Msg::kDestroy, Msg::kNcDestroy));

    recorder().answers[Msg::kNcCreate] = [](const Received&) { return 0; };
    EXPECT_EQ(MakeWindow(), nullptr);
    EXPECT_EQ(Harness::Windows().size(), 1u);
}

TEST_F(WindowSystemTest, DefaultPlacementForOverlappedAndPopupWindows) {
    EnsureClass();
    WindowHandle overlapped = CreateWindowEx(0, u"TestClass", u"", Style::kOverlappedWindow, kUseDefault, 0,
                                             kUseDefault, 0, nullptr, nullptr, nullptr, nullptr);
    WindowHandle popup = CreateWindowEx(0, u"TestClass", u"", Style::kPopup, kUseDefault, 0, kUseDefault, 0, nullptr,
                                        nullptr, nullptr, nullptr);
    Rect rect;
    ASSERT_TRUE(GetWindowRect(overlapped, &rect));
    EXPECT_EQ(rect, (Rect{26, 26, 26 + 1440, 26 + 810}));
    ASSERT_TRUE(GetWindowRect(popup, &rect));
    EXPECT_EQ(rect, (Rect{0, 0, 0, 0}));
}

TEST_F(WindowSystemTest, ShowingActivatesAndDestroyingTheActiveWindowDeactivatesFirst) {
    WindowHandle window = MakeWindow();
    recorder().ClearReceived();
    EXPECT_FALSE(ShowWindow(window, Show::kShow));
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_THAT(recorder().Codes(), ElementsAre(Msg::kActivateApp, Msg::kActivate));
    EXPECT_EQ(recorder().Of(Msg::kActivate)[0].wParam, Activate::kActive);
    EXPECT_EQ(recorder().Of(Msg::kActivateApp)[0].wParam, 1u);

    recorder().ClearReceived();
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_THAT(recorder().Codes(), ElementsAre(Msg::kActivate, Msg::kActivateApp, Msg::kDestroy, Msg::kNcDestroy));
    EXPECT_EQ(recorder().Of(Msg::kActivate)[0].wParam, Activate::kInactive);
    EXPECT_EQ(recorder().Of(Msg::kActivateApp)[0].wParam, 0u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(WindowSystemTest, CloseIsDefaultProcessedIntoDestroy) {
    WindowHandle window = MakeWindow();
    recorder().ClearReceived();
    SendMessage(window, Msg::kClose, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_THAT(recorder().Codes(), ElementsAre(Msg::kClose, Msg::kDestroy, Msg::kNcDestroy));
}

TEST_F(WindowSystemTest, ACloseAnsweredByTheProcedureKeepsTheWindow) {
    WindowHandle window = MakeWindow();
    recorder().answers[Msg::kClose] = [](const Received&) { return 0; };
    SendMessage(window, Msg::kClose, 0, 0);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(WindowSystemTest, OwnedWindowsAreDestroyedWithTheirOwner) {
    WindowHandle owner = MakeWindow();
    EnsureClass();
    WindowHandle owned =
        CreateWindowEx(0, u"TestClass", u"", Style::kPopup, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    recorder().ClearReceived();
    ASSERT_TRUE(DestroyWindow(owner));
    EXPECT_FALSE(IsWindow(owned));
    std::vector<uint32_t> ownedCodes = recorder().Codes(owned);
    EXPECT_THAT(ownedCodes, ElementsAre(Msg::kDestroy, Msg::kNcDestroy));
}

TEST_F(WindowSystemTest, OnlyTheOwningThreadMayDestroyAWindow) {
    WindowHandle window = MakeWindow();
    bool destroyed = true;
    std::thread other([&] { destroyed = DestroyWindow(window); });
    other.join();
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(IsWindow(window));
    uint32_t process = 0;
    EXPECT_NE(GetWindowThreadProcessId(window, &process), 0u);
    EXPECT_NE(process, 0u);
}

TEST_F(WindowSystemTest, AdjustWindowRectAddsTheFrameOfTheStyle) {
    struct Case {
        uint32_t style;
        uint32_t exStyle;
        Rect expected;
    };
    const Case cases[] = {
        {Style::kOverlappedWindow, 0, {-8, -31, 1288, 728}},
        {Style::kCaption | Style::kSysMenu | Style::kMinimizeBox, 0, {-3, -26, 1283, 723}},
        {Style::kSysMenu | Style::kMinimizeBox, 0, {0, 0, 1280, 720}},
        {Style::kPopup, 0, {0, 0, 1280, 720}},
        {Style::kPopup | Style::kBorder, 0, {-1, -1, 1281, 721}},
        {Style::kPopup, ExStyle::kClientEdge, {-2, -2, 1282, 722}},
    };
    for (const Case& c : cases) {
        Rect rect{0, 0, 1280, 720};
        EXPECT_TRUE(AdjustWindowRectEx(&rect, c.style, false, c.exStyle));
        EXPECT_EQ(rect, c.expected) << std::hex << c.style;
    }
}

TEST_F(WindowSystemTest, ClientAreaFollowsTheFrameOnlyAfterFrameChanged) {
    WindowHandle window = MakeWindow(Style::kOverlappedWindow, Rect{0, 0, 1296, 759});
    Rect client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client, (Rect{0, 0, 1280, 720}));

    SetWindowLongPtr(window, WindowLong::kStyle, Style::kPopup | Style::kVisible);
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client, (Rect{0, 0, 1280, 720})); // old frame until the frame change

    recorder().ClearReceived();
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 1920, 1080, Placement::kFrameChanged));
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client, (Rect{0, 0, 1920, 1080}));
    auto sizes = recorder().Of(Msg::kSize);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SizeKind::kRestored);
    EXPECT_EQ(sizes[0].lParam, MakeLParam(1920, 1080));
    EXPECT_EQ(GetForegroundWindow(), window); // visible and not told otherwise: activated
}

TEST_F(WindowSystemTest, SizeIsLimitedByTheTrackingSizeTheWindowAnswers) {
    WindowHandle window = MakeWindow();
    recorder().answers[Msg::kGetMinMaxInfo] = [](const Received& r) {
        auto* info = reinterpret_cast<MinMaxInfo*>(r.lParam);
        info->maxTrackSize = Point{800, 600};
        return 0;
    };
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 5000, 5000, Placement::kNoZOrder | Placement::kNoActivate));
    Rect rect;
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect, (Rect{0, 0, 800, 600}));
}

TEST_F(WindowSystemTest, MinimiseAndRestore) {
    WindowHandle window = MakeActiveWindow();
    Rect before;
    GetWindowRect(window, &before);

    ShowWindow(window, Show::kShowMinNoActive);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(GetForegroundWindow(), window); // no activation change
    Rect rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, -32000);
    GetClientRect(window, &rect);
    EXPECT_EQ(rect, (Rect{0, 0, 0, 0}));
    auto sizes = recorder().Of(Msg::kSize);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SizeKind::kMinimized);

    recorder().ClearReceived();
    ShowWindow(window, Show::kRestore);
    EXPECT_FALSE(IsIconic(window));
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect, before);
    ASSERT_EQ(recorder().Of(Msg::kSize).size(), 1u);
    EXPECT_EQ(recorder().Of(Msg::kSize)[0].wParam, SizeKind::kRestored);

    recorder().ClearReceived();
    ShowWindow(window, Show::kMinimize);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    auto activations = recorder().Of(Msg::kActivate);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(LowWord(activations[0].wParam), Activate::kInactive);
    EXPECT_NE(HighWord(activations[0].wParam), 0u); // minimised
}

TEST_F(WindowSystemTest, TopmostFlagFollowsInsertAfter) {
    WindowHandle window = MakeWindow();
    SetWindowPos(window, InsertAfterHandle(InsertAfter::kTopmost), 0, 0, 0, 0, Placement::kNoMove | Placement::kNoSize);
    EXPECT_NE(GetWindowLongPtr(window, WindowLong::kExStyle) & ExStyle::kTopmost, 0);
    SetWindowPos(window, InsertAfterHandle(InsertAfter::kNoTopmost), 0, 0, 0, 0,
                 Placement::kNoMove | Placement::kNoSize);
    EXPECT_EQ(GetWindowLongPtr(window, WindowLong::kExStyle) & ExStyle::kTopmost, 0);
}

TEST_F(WindowSystemTest, CoordinatesBetweenClientAndScreen) {
    WindowHandle window = MakeWindow(Style::kOverlappedWindow, Rect{100, 100, 740, 580});
    Point p{0, 0};
    ASSERT_TRUE(ClientToScreen(window, &p));
    EXPECT_EQ(p, (Point{108, 131}));
    ASSERT_TRUE(ScreenToClient(window, &p));
    EXPECT_EQ(p, (Point{0, 0}));
    EXPECT_FALSE(ClientToScreen(nullptr, &p));
}

TEST_F(WindowSystemTest, HitTestOfTheDefaultProcedure) {
    WindowHandle window = MakeWindow(Style::kOverlappedWindow, Rect{100, 100, 740, 580});
    EXPECT_EQ(DefWindowProc(window, Msg::kNcHitTest, 0, MakeLParam(200, 200)), HitTest::kClient);
    EXPECT_EQ(DefWindowProc(window, Msg::kNcHitTest, 0, MakeLParam(200, 110)), HitTest::kCaption);
    EXPECT_EQ(DefWindowProc(window, Msg::kNcHitTest, 0, MakeLParam(102, 300)), HitTest::kBorder);
    EXPECT_EQ(DefWindowProc(window, Msg::kNcHitTest, 0, MakeLParam(50, 50)), HitTest::kNowhere);
}

TEST_F(WindowSystemTest, DefaultProcessingRecordsEveryCall) {
    WindowHandle window = MakeWindow();
    Harness::ClearDefaultProcessingLog();
    SendMessage(window, Msg::kSysCommand, SysCommand::kScreenSave, 0);
    auto log = Harness::DefaultProcessingLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, Msg::kSysCommand);
    EXPECT_EQ(log[0].wParam, SysCommand::kScreenSave);
}

TEST_F(WindowSystemTest, ProgramIconAsSmallIcon) {
    WindowHandle window = MakeWindow();
    IconHandle icon = LoadIcon(GetModuleHandle(nullptr), kProgramIconId);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), 5), nullptr);
    EXPECT_EQ(SendMessage(window, Msg::kSetIcon, IconKind::kSmall, reinterpret_cast<int64_t>(icon)), 0);
    EXPECT_EQ(Harness::GetWindowInfo(window)->smallIcon, icon);
    EXPECT_EQ(Harness::IconResourceId(icon), kProgramIconId);
    EXPECT_EQ(SendMessage(window, Msg::kGetIcon, IconKind::kSmall, 0), reinterpret_cast<int64_t>(icon));
}

TEST_F(WindowSystemTest, ProgramModuleCanBeMadeUnavailable) {
    EXPECT_NE(GetModuleHandle(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandle(u"other.dll"), nullptr);
    Harness::SetProgramModuleAvailable(false);
    EXPECT_EQ(GetModuleHandle(nullptr), nullptr);
}

TEST_F(WindowSystemTest, ScreenMetricsFollowTheHarness) {
    EXPECT_EQ(GetSystemMetrics(Metric::kScreenWidth), 1920);
    EXPECT_EQ(GetSystemMetrics(Metric::kScreenHeight), 1080);
    Harness::SetScreenSize(2560, 1440);
    EXPECT_EQ(GetSystemMetrics(Metric::kScreenWidth), 2560);
    EXPECT_EQ(GetSystemMetrics(Metric::kVirtualScreenHeight), 1440);
    EXPECT_EQ(GetSystemMetrics(Metric::kMonitorCount), 1);
    EXPECT_EQ(GetSystemMetrics(12345), 0);
}

TEST_F(WindowSystemTest, FindWindowByClassAndRestoreOfAMinimisedInstance) {
    WindowHandle window = MakeWindow();
    EXPECT_EQ(FindWindow(u"testCLASS", nullptr), window);
    EXPECT_EQ(FindWindow(u"TestClass", u"Other"), nullptr);
    EXPECT_EQ(FindWindow(u"Missing", nullptr), nullptr);
    ShowWindow(window, Show::kMinimize);
    ASSERT_TRUE(IsIconic(window));
    ShowWindow(window, Show::kRestore);
    EXPECT_TRUE(SetForegroundWindow(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetForegroundWindow(), window);
}

TEST_F(WindowSystemTest, UserDataAndStyleThroughWindowLong) {
    WindowHandle window = MakeWindow();
    EXPECT_EQ(SetWindowLongPtr(window, WindowLong::kUserData, 1234), 0);
    EXPECT_EQ(GetWindowLongPtr(window, WindowLong::kUserData), 1234);
    SetWindowLongPtr(window, WindowLong::kStyle, Style::kPopup | Style::kVisible);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowLongPtr(window, WindowLong::kStyle), static_cast<int64_t>(Style::kPopup | Style::kVisible));
    EXPECT_EQ(GetWindowLongPtr(window, 99), 0);
    EXPECT_EQ(GetWindowLongPtr(nullptr, WindowLong::kStyle), 0);
}

TEST_F(WindowSystemTest, SizeMoveLoopIsSentAroundTheChange) {
    WindowHandle window = MakeActiveWindow();
    ASSERT_TRUE(Harness::InjectSizeMove(window, Rect{0, 0, 1000, 800}));
    EXPECT_THAT(recorder().Codes(),
                ElementsAre(Msg::kEnterSizeMove, Msg::kGetMinMaxInfo, Msg::kSize, Msg::kPaint, Msg::kExitSizeMove));
    Rect rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect, (Rect{0, 0, 1000, 800}));
}

} // namespace
} // namespace Platform::Window
