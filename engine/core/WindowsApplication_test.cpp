#include "engine/core/WindowsApplication.h"

#include "engine/core/ApplicationTestSupport.h"
#include "engine/core/Profile.h"

#include "platform/os/InstanceLock.h"
#include "platform/os/OsHarness.h"
#include "platform/window/Cursor.h"
#include "platform/window/Keyboard.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowHarness.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace Vantor {
namespace {

namespace Window = Platform::Window;
namespace WindowHarness = Platform::Window::Harness;

using Testing::ApplicationFixture;
using Testing::RecordingLayer;
using Testing::TestApplication;

using WindowsApplicationTest = ApplicationFixture;

constexpr int32_t kRunning = static_cast<int32_t>(RunState::Running);
constexpr int32_t kEnded = static_cast<int32_t>(RunState::Ended);

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Presses Alt+Enter on the keyboard (Alt stays down until released).
void PressAltEnter() {
    WindowHarness::InjectKey(Window::Vk::kMenu, 0x38, false, true);
    WindowHarness::InjectKey(Window::Vk::kReturn, 0x1C, false, true);
    WindowHarness::InjectKey(Window::Vk::kReturn, 0x1C, false, false);
    WindowHarness::InjectKey(Window::Vk::kMenu, 0x38, false, false);
}

bool DefaultProcessingSaw(uint32_t message, uint64_t wParam) {
    for (const auto& record : WindowHarness::DefaultProcessingLog()) {
        if (record.message == message && record.wParam == wParam) {
            return true;
        }
    }
    return false;
}

// ---- single instance ---------------------------------------------------------------------------

TEST_F(WindowsApplicationTest, SecondInstanceGetsMinus65536AndBringsTheFirstForwardSilently) {
    Platform::Os::InstanceLock first;
    ASSERT_EQ(Platform::Os::InstanceLock::Result::Acquired,
              first.Acquire(WindowsApplication::InstanceLockName(m_className)));
    // The first instance's window, minimised.
    const std::u16string className(m_className.begin(), m_className.end());
    Window::WindowClass windowClass;
    windowClass.procedure = &Window::DefWindowProc;
    windowClass.instance = Window::GetModuleHandle(nullptr);
    windowClass.className = className.c_str();
    ASSERT_NE(0, Window::RegisterClass(windowClass));
    Window::WindowHandle other = Window::CreateWindowEx(0, className.c_str(), u"first", Window::Style::kVisible, 0, 0,
                                                        640, 480, nullptr, nullptr, windowClass.instance, nullptr);
    ASSERT_NE(nullptr, other);
    Window::ShowWindow(other, Window::Show::kMinimize);
    ASSERT_TRUE(Window::IsIconic(other));

    const int32_t result = Start();
    EXPECT_EQ(-65536, result);
    EXPECT_FALSE(Window::IsIconic(other));
    EXPECT_EQ(other, Window::GetForegroundWindow());
    EXPECT_EQ(nullptr, m_application->GetWindow());
    EXPECT_EQ(1u, WindowHarness::Windows().size());

    m_application->RequestExit(result);
    m_application->Terminate();
    EXPECT_TRUE(WindowHarness::MessageBoxes().empty());
}

TEST_F(WindowsApplicationTest, TheInstanceLockIsHeldUntilTheWindowCloses) {
    ASSERT_EQ(0, Start());
    Platform::Os::InstanceLock second;
    EXPECT_EQ(Platform::Os::InstanceLock::Result::HeldElsewhere,
              second.Acquire(WindowsApplication::InstanceLockName(m_className)));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
    EXPECT_EQ(Platform::Os::InstanceLock::Result::Acquired,
              second.Acquire(WindowsApplication::InstanceLockName(m_className)));
}

TEST_F(WindowsApplicationTest, SingleInstanceOffTakesNoLock) {
    Platform::Os::InstanceLock first;
    ASSERT_EQ(Platform::Os::InstanceLock::Result::Acquired,
              first.Acquire(WindowsApplication::InstanceLockName(m_className)));
    EXPECT_EQ(0, Start(nullptr, [](Profile& p) { p.Get("System/Windows/SingleInstance")->SetInteger(0); }));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST(WindowsApplicationLockNameTest, KeepsPlainCharactersAndReplacesTheRest) {
    EXPECT_EQ("vantor-KVRN", WindowsApplication::InstanceLockName("KVRN"));
    EXPECT_EQ("vantor-dummy", WindowsApplication::InstanceLockName("dummy"));
    EXPECT_EQ("vantor-.._a_b_c", WindowsApplication::InstanceLockName("../a/b\\c"));
    EXPECT_EQ("vantor-", WindowsApplication::InstanceLockName(""));
}

// ---- the error dialog --------------------------------------------------------------------------

struct ErrorTextCase {
    int32_t code;
    const char16_t* text;
};

class WindowsApplicationErrorTextTest : public ::testing::TestWithParam<ErrorTextCase> {};

TEST_P(WindowsApplicationErrorTextTest, CodeGivesItsMessage) {
    EXPECT_EQ(std::u16string(GetParam().text), WindowsApplication::ErrorText(GetParam().code));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WindowsApplicationErrorTextTest,
    ::testing::Values(ErrorTextCase{-196614, u"DirectX 11.0 support is required."},
                      ErrorTextCase{-196613, u"Shader model 5.0 or higher graphics card is required."},
                      ErrorTextCase{-196612, u"An error occurred in the Direct3D device."},
                      ErrorTextCase{-196611, u"An unhandled error occurred. (0xfffcfffd)"},
                      ErrorTextCase{-196610, u"Failed resetting the Direct3D device."},
                      ErrorTextCase{-196609, u"Failed creating the Direct3D device."},
                      ErrorTextCase{-196608, u"Out of video memory."}, ErrorTextCase{-7, u"Can not open file."},
                      ErrorTextCase{-6, u"Out of memory."},
                      ErrorTextCase{-3, u"An unhandled error occurred. (0xfffffffd)"},
                      ErrorTextCase{-1, u"An unhandled error occurred. (0xffffffff)"},
                      ErrorTextCase{42, u"An unhandled error occurred. (0x0000002a)"}));

struct ExitDialogCase {
    int32_t code;
    const char16_t* text; // null: no dialog
};

class WindowsApplicationExitDialogTest : public ApplicationFixture,
                                         public ::testing::WithParamInterface<ExitDialogCase> {};

TEST_P(WindowsApplicationExitDialogTest, ExitCodeShowsItsDialogWhileClosing) {
    const ExitDialogCase& c = GetParam();
    ASSERT_EQ(0, Start());
    m_application->RequestExit(c.code);
    RunUntilEnded(5);
    m_application->Terminate();
    const auto boxes = WindowHarness::MessageBoxes();
    if (c.text == nullptr) {
        EXPECT_TRUE(boxes.empty());
        return;
    }
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(std::u16string(c.text), boxes[0].text);
    EXPECT_EQ(u"Fatal Error", boxes[0].caption);
    EXPECT_EQ(nullptr, boxes[0].owner);
    EXPECT_EQ(Window::MessageBoxFlag::kIconError | Window::MessageBoxFlag::kSystemModal, boxes[0].flags);
}

INSTANTIATE_TEST_SUITE_P(Codes, WindowsApplicationExitDialogTest,
                         ::testing::Values(ExitDialogCase{0, nullptr}, ExitDialogCase{-65536, nullptr},
                                           ExitDialogCase{-65537, nullptr}, ExitDialogCase{-6, u"Out of memory."},
                                           ExitDialogCase{-7, u"Can not open file."},
                                           ExitDialogCase{-196609, u"Failed creating the Direct3D device."},
                                           ExitDialogCase{-3, u"An unhandled error occurred. (0xfffffffd)"}));

TEST_F(WindowsApplicationTest, AFatalErrorRecordedEarlierWinsWithItsCaption) {
    ASSERT_EQ(0, Start());
    m_application->SetFatalError(nullptr, u"ignored");
    EXPECT_FALSE(m_application->HasFatalError());
    m_application->SetFatalError(u"Disk full.", u"Save Error");
    m_application->SetFatalError(u"Later.", nullptr);
    m_application->RequestExit(-6);
    RunUntilEnded(5);
    m_application->Terminate();
    const auto boxes = WindowHarness::MessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(u"Disk full.", boxes[0].text);
    EXPECT_EQ(u"Save Error", boxes[0].caption);
}

TEST_F(WindowsApplicationTest, FatalTextsAreCutToTheirLimits) {
    const std::u16string longMessage(300, u'm');
    const std::u16string longCaption(200, u'c');
    m_application->SetFatalError(longMessage.c_str(), longCaption.c_str());
    EXPECT_EQ(255u, m_application->GetFatalMessage().size());
    EXPECT_EQ(127u, m_application->GetFatalCaption().size());

    TestApplication other(m_log);
    other.SetFatalError(u"message", nullptr);
    EXPECT_EQ(u"Fatal Error", other.GetFatalCaption());
}

class WindowsApplicationSuppressTest : public ApplicationFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowsApplicationSuppressTest, SuppressingKeysShowNoDialog) {
    const char* key = GetParam();
    ASSERT_EQ(0, Start(nullptr, [key](Profile& p) { p.Get(key)->SetInteger(1); }));
    m_application->RequestExit(-6);
    RunUntilEnded(5);
    m_application->Terminate();
    EXPECT_TRUE(WindowHarness::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowsApplicationSuppressTest,
                         ::testing::Values("System/Windows/SuppressErrorDialog", "System/Windows/CommandLineMode"));

// ---- closing the window ------------------------------------------------------------------------

TEST_F(WindowsApplicationTest, CloseEndsTheLoopAfterThatFrame) {
    RecordingLayer* layer = nullptr;
    ASSERT_EQ(0, Start(&layer));
    m_application->RunFrame();
    Window::WindowHandle window = m_application->GetWindow();
    ASSERT_TRUE(WindowHarness::InjectClose(window));
    EXPECT_EQ(1, RunUntilEnded(10));
    EXPECT_EQ(kEnded, m_application->GetState());
    EXPECT_EQ(0, m_application->GetModeParameter());
    EXPECT_FALSE(Window::IsWindow(window));
    EXPECT_EQ(1u, m_log.Count("layer.Update"));
    EXPECT_EQ(1u, m_log.Count("layer.Stop 0"));
    m_application->Terminate();
    EXPECT_TRUE(WindowHarness::MessageBoxes().empty());
}

TEST_F(WindowsApplicationTest, IgnoreCloseKeepsTheWindowAndTheLoop) {
    ASSERT_EQ(0, Start(nullptr, [](Profile& p) { p.Get("System/Windows/IgnoreClose")->SetInteger(1); }));
    Window::WindowHandle window = m_application->GetWindow();
    ASSERT_TRUE(WindowHarness::InjectClose(window));
    for (int i = 0; i < 3; ++i) {
        m_application->RunFrame();
    }
    EXPECT_EQ(kRunning, m_application->GetState());
    EXPECT_TRUE(Window::IsWindow(window));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(WindowsApplicationTest, FrameLimitClosesTheWindowAfterThatManyFrames) {
    WindowHarness::SetMaxFrames(5);
    ASSERT_EQ(0, Start());
    // The fifth pass posts the close; the sixth pumps it and ends.
    EXPECT_EQ(6, RunUntilEnded(100));
    EXPECT_EQ(0, m_application->GetModeParameter());
    m_application->Terminate();
}

// ---- the configuration file --------------------------------------------------------------------

TEST_F(WindowsApplicationTest, SaveProfileWritesOnlyOnceTheRunHasEnded) {
    ASSERT_EQ(0, Start());
    ProfileGet(m_application->GetProfile(), "Graphics/Display/Width")->SetInteger(1024);
    m_application->SaveProfile();
    EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
    EXPECT_EQ(0u, m_log.Count("layer.SaveProfile"));

    m_application->RequestExit(0);
    m_application->SaveProfile(); // state 4: still nothing
    EXPECT_FALSE(std::filesystem::exists(ConfigFile()));

    RunUntilEnded(5);
    m_application->Terminate(); // saves on exit by default
    EXPECT_EQ(1u, m_log.Count("layer.SaveProfile"));
    ASSERT_TRUE(std::filesystem::exists(ConfigFile()));
    EXPECT_NE(std::string::npos, ReadText(ConfigFile()).find("Display/Width=1024"));
}

TEST_F(WindowsApplicationTest, NoAutoSaveLeavesTheFileAlone) {
    ASSERT_EQ(0, Start(nullptr, [](Profile& p) { p.Get("System/Profile/AutoSaveOnExit")->SetInteger(0); }));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
    EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
}

TEST_F(WindowsApplicationTest, ReadsTheConfigurationFileAfterTheLayersDefaults) {
    std::filesystem::create_directories(ConfigFile().parent_path());
    std::ofstream(ConfigFile()) << "[Graphics]\nDisplay/Width=1024\nDisplay/Height=576\n";
    ASSERT_EQ(0, Start());
    EXPECT_EQ(1024, m_application->GetDisplaySettings().displays[0].width);
    EXPECT_EQ(576, m_application->GetDisplaySettings().displays[0].height);
    Window::Rect client;
    Window::GetClientRect(m_application->GetWindow(), &client);
    EXPECT_EQ(1024, client.Width());
    EXPECT_EQ(576, client.Height());
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

// ---- windows -----------------------------------------------------------------------------------

struct StyleCase {
    int32_t fullScreen;
    int32_t resizable;
    uint32_t style;
};

class WindowsApplicationStyleTest : public ApplicationFixture, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(WindowsApplicationStyleTest, FullScreenModeChoosesTheStyle) {
    const StyleCase& c = GetParam();
    ASSERT_EQ(0, Start(nullptr, [&](Profile& p) {
                  p.Get("Graphics/FullScreen")->SetInteger(c.fullScreen);
                  p.Get("System/Windows/Resizable")->SetInteger(c.resizable);
              }));
    const auto info = WindowHarness::GetWindowInfo(m_application->GetWindow());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(c.style | Window::Style::kVisible, info->style);
    EXPECT_TRUE(info->visible);
    EXPECT_EQ(Window::ExStyle::kAcceptFiles, info->exStyle);
    if (c.fullScreen == 2) {
        EXPECT_EQ(1920, info->windowRect.right);
        EXPECT_EQ(1080, info->windowRect.bottom);
    } else {
        EXPECT_EQ(800, info->clientRect.Width());
        EXPECT_EQ(600, info->clientRect.Height());
    }
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WindowsApplicationStyleTest,
    ::testing::Values(StyleCase{0, 0, Window::Style::kCaption | Window::Style::kSysMenu | Window::Style::kMinimizeBox},
                      StyleCase{0, 1, Window::Style::kOverlappedWindow}, StyleCase{2, 0, Window::Style::kPopup},
                      StyleCase{1, 0, Window::Style::kSysMenu | Window::Style::kMinimizeBox}));

TEST_F(WindowsApplicationTest, MainWindowUsesTheConfiguredClassAndTitle) {
    ASSERT_EQ(0, Start(nullptr, [](Profile& p) {
                  p.Get("System/Windows/TitleName")->SetString("Velk Test");
                  p.Get("System/Windows/AppIconID")->SetInteger(102);
              }));
    const auto info = WindowHarness::GetWindowInfo(m_application->GetWindow());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(u"Velk Test", info->title);
    EXPECT_EQ(std::u16string(m_className.begin(), m_className.end()), info->className);
    bool found = false;
    for (const auto& windowClass : WindowHarness::Classes()) {
        if (windowClass.name == info->className) {
            found = true;
            EXPECT_EQ(102, WindowHarness::IconResourceId(windowClass.icon));
            EXPECT_EQ(Window::SystemCursor::kArrow, WindowHarness::SystemCursorId(windowClass.cursor));
            EXPECT_EQ(Window::StockBrush::kBlack, WindowHarness::StockBrushIndex(windowClass.background));
            EXPECT_EQ(0u, windowClass.style);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(1u, WindowHarness::SessionRegistrations().size());
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
    EXPECT_TRUE(WindowHarness::Windows().empty());
    EXPECT_TRUE(WindowHarness::Classes().empty());
    EXPECT_TRUE(WindowHarness::SessionRegistrations().empty());
}

TEST_F(WindowsApplicationTest, FurtherDisplaysGetSubscreenWindowsSideBySide) {
    m_application->script.displayCount = 2;
    ASSERT_EQ(0, Start(nullptr, [](Profile& p) { p.Get("Graphics/FullScreen")->SetInteger(0); }));
    Window::WindowHandle first = m_application->GetWindow(0);
    Window::WindowHandle second = m_application->GetWindow(1);
    ASSERT_NE(nullptr, second);
    const auto firstInfo = WindowHarness::GetWindowInfo(first);
    const auto secondInfo = WindowHarness::GetWindowInfo(second);
    ASSERT_TRUE(firstInfo && secondInfo);
    EXPECT_EQ(u"Vantor Subscreen", secondInfo->className);
    EXPECT_EQ(firstInfo->windowRect.right, secondInfo->windowRect.left);
    EXPECT_EQ(firstInfo->windowRect.top, secondInfo->windowRect.top);
    EXPECT_TRUE(secondInfo->visible);
    EXPECT_EQ(second, m_application->Device()->windows[1]);
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
    EXPECT_TRUE(WindowHarness::Windows().empty());
}

TEST_F(WindowsApplicationTest, SetTitleWorksOnlyOnTheWindowsThread) {
    ASSERT_EQ(0, Start());
    m_application->SetTitle("Titel \xC3\xA9");
    EXPECT_EQ(u"Titel \u00E9", Window::GetWindowText(m_application->GetWindow()));
    EXPECT_STREQ("Titel \xC3\xA9", ProfileGet(m_application->GetProfile(), "System/Windows/TitleName")->GetString());
    std::thread other([&] { m_application->SetTitle("Elsewhere"); });
    other.join();
    EXPECT_EQ(u"Titel \u00E9", Window::GetWindowText(m_application->GetWindow()));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

// ---- messages ----------------------------------------------------------------------------------

TEST_F(WindowsApplicationTest, AltEnterSwitchesBetweenWindowAndExclusiveFullScreen) {
    ASSERT_EQ(0, Start());
    ASSERT_EQ(0, m_application->GetDisplaySettings().fullScreenMode);
    PressAltEnter();
    m_application->RunFrame();
    EXPECT_EQ(1, m_application->GetDisplaySettings().fullScreenMode);
    EXPECT_EQ(1, m_application->Device()->GetCurrentPresentSettings().fullScreenMode);
    EXPECT_EQ(1, m_application->GetKeyHook().IsFullScreen());
    EXPECT_FALSE(DefaultProcessingSaw(Window::Msg::kSysKeyDown, Window::Vk::kReturn));

    PressAltEnter();
    m_application->RunFrame();
    EXPECT_EQ(0, m_application->GetDisplaySettings().fullScreenMode);
    EXPECT_EQ(0, m_application->GetKeyHook().IsFullScreen());
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(WindowsApplicationTest, AltEnterInBorderlessModeChangesNothingButIsSwallowed) {
    ASSERT_EQ(0, Start(nullptr, [](Profile& p) { p.Get("Graphics/FullScreen")->SetInteger(2); }));
    PressAltEnter();
    m_application->RunFrame();
    EXPECT_EQ(2, m_application->GetDisplaySettings().fullScreenMode);
    EXPECT_FALSE(DefaultProcessingSaw(Window::Msg::kSysKeyDown, Window::Vk::kReturn));
    EXPECT_FALSE(DefaultProcessingSaw(Window::Msg::kSysKeyDown, Window::Vk::kMenu));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(WindowsApplicationTest, DroppedFilesReachTheLayers) {
    RecordingLayer* layer = nullptr;
    ASSERT_EQ(0, Start(&layer));
    ASSERT_TRUE(WindowHarness::InjectDropFiles(m_application->GetWindow(), Window::Point{10, 20},
                                               {"deck.txt", "card \xC3\xA9.png"}));
    m_application->RunFrame();
    EXPECT_EQ((std::vector<std::string>{"deck.txt", "card \xC3\xA9.png"}), layer->droppedFiles);
    EXPECT_EQ(10, layer->dropPoint.x);
    EXPECT_EQ(20, layer->dropPoint.y);
    EXPECT_EQ(0u, WindowHarness::OpenDrops());
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(WindowsApplicationTest, AMessageALayerFiltersIsNotDispatched) {
    RecordingLayer* layer = nullptr;
    ASSERT_EQ(0, Start(&layer));
    constexpr uint32_t kFiltered = Window::Msg::kUser + 5;
    constexpr uint32_t kPassed = Window::Msg::kUser + 6;
    layer->filter = [](const Window::Message& message) { return message.message == kFiltered; };
    Window::PostMessage(m_application->GetWindow(), kFiltered, 0, 0);
    Window::PostMessage(m_application->GetWindow(), kPassed, 0, 0);
    m_application->RunFrame();
    const auto& seen = layer->windowMessages;
    EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), kFiltered));
    EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), kPassed));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(WindowsApplicationTest, DraggingTheFrameResizesTheDisplayAndPausesMeanwhile) {
    ASSERT_EQ(0, Start(nullptr, [](Profile& p) { p.Get("System/Windows/Resizable")->SetInteger(1); }));
    Window::WindowHandle window = m_application->GetWindow();
    Window::Rect rect;
    Window::GetWindowRect(window, &rect);
    rect.right += 200;
    rect.bottom += 100;
    ASSERT_TRUE(WindowHarness::InjectSizeMove(window, rect));
    EXPECT_EQ(1000, m_application->GetDisplaySettings().displays[0].width);
    EXPECT_EQ(700, m_application->GetDisplaySettings().displays[0].height);
    EXPECT_EQ(0, m_application->SetPause(0)); // the loop's pause was released again
    m_application->RunFrame();
    EXPECT_EQ(1000, m_application->Device()->GetCurrentPresentSettings().displays[0].width);
    Window::Rect client;
    Window::GetClientRect(window, &client);
    EXPECT_EQ(1000, client.Width());
    EXPECT_EQ(700, client.Height());
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(WindowsApplicationTest, APaintInsideTheSizeMoveLoopRepaintsFromTheCurrentOutput) {
    ASSERT_EQ(0, Start(nullptr, [](Profile& p) { p.Get("System/Windows/Resizable")->SetInteger(1); }));
    Window::WindowHandle window = m_application->GetWindow();
    // Outside the loop the device is not asked.
    m_application->HandleMessage(window, Window::Msg::kPaint, 0, 0);
    EXPECT_TRUE(m_application->Device()->repaintOutputs.empty());

    Window::Rect rect;
    Window::GetWindowRect(window, &rect);
    rect.right += 40;
    ASSERT_TRUE(WindowHarness::InjectSizeMove(window, rect)); // sends WM_PAINT inside the loop
    const std::vector<const DeviceInfo*>& outputs = m_application->Device()->repaintOutputs;
    ASSERT_FALSE(outputs.empty());
    EXPECT_EQ(m_application->Device()->GetCurrentOutput(), outputs.front());
    const size_t afterLoop = outputs.size();
    m_application->HandleMessage(window, Window::Msg::kPaint, 0, 0);
    EXPECT_EQ(afterLoop, outputs.size());
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(WindowsApplicationTest, CursorShapeAppliesOverTheClientArea) {
    ASSERT_EQ(0, Start());
    Window::WindowHandle window = m_application->GetWindow();
    Window::Point centre{400, 300};
    Window::ClientToScreen(window, &centre);
    Window::SetCursorPos(centre.x, centre.y);
    m_application->SetCursorShape(static_cast<int32_t>(CursorShape::SizeAll));
    EXPECT_EQ(static_cast<int32_t>(CursorShape::SizeAll), m_application->GetCursorShape());
    EXPECT_EQ(Window::SystemCursor::kSizeAll, WindowHarness::SystemCursorId(WindowHarness::GetCursorState().cursor));
    EXPECT_TRUE(m_application->UpdateCursor());

    Window::Rect frame;
    Window::GetWindowRect(window, &frame);
    Window::SetCursorPos(frame.right + 50, frame.bottom + 50); // outside the window
    EXPECT_FALSE(m_application->UpdateCursor());
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

// ---- the Windows-key lock ----------------------------------------------------------------------

struct HookCase {
    int32_t mode;
    int32_t active;
    int32_t fullScreen;
    bool installed;
};

class WindowsKeyHookTest : public ::testing::TestWithParam<HookCase> {
protected:
    void SetUp() override { WindowHarness::Reset(); }
    void TearDown() override { WindowHarness::Reset(); }
};

TEST_P(WindowsKeyHookTest, InstalledOnlyWhenTheModeAsksForIt) {
    const HookCase& c = GetParam();
    WindowsKeyHook hook;
    hook.SetMode(c.mode);
    hook.SetActive(c.active);
    hook.SetFullScreen(c.fullScreen);
    hook.Update();
    EXPECT_EQ(c.installed, hook.IsInstalled());
    EXPECT_EQ(c.installed ? 1u : 0u, WindowHarness::Hooks().size());
    hook.Remove();
    EXPECT_TRUE(WindowHarness::Hooks().empty());
}

TEST_P(WindowsKeyHookTest, WithADebuggerAttachedTheHookIsRemovedInEveryMode) {
    const HookCase& c = GetParam();
    WindowsKeyHook hook;
    hook.SetMode(c.mode);
    hook.SetActive(c.active);
    hook.SetFullScreen(c.fullScreen);
    hook.Update();
    Platform::Os::Harness::SetDebuggerPresent(true);
    hook.Update();
    Platform::Os::Harness::SetDebuggerPresent(false);
    EXPECT_FALSE(hook.IsInstalled());
    EXPECT_TRUE(WindowHarness::Hooks().empty());
    hook.Update();
    EXPECT_EQ(c.installed, hook.IsInstalled());
    hook.Remove();
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowsKeyHookTest,
                         ::testing::Values(HookCase{0, 1, 1, false}, HookCase{1, 1, 0, true}, HookCase{1, 0, 1, false},
                                           HookCase{2, 1, 0, false}, HookCase{2, 1, 1, true},
                                           HookCase{2, 0, 1, false}));

TEST(WindowsKeyHookSwallowTest, SwallowsOnlyTheWindowsKeysOrdinaryPresses) {
    WindowHarness::Reset();
    {
        WindowsKeyHook hook;
        hook.SetMode(static_cast<int32_t>(WindowsKeyMode::Always));
        hook.SetActive(1);
        hook.Update();
        ASSERT_TRUE(hook.IsInstalled());
        EXPECT_EQ(&hook, WindowsKeyHook::GetCurrent());
        EXPECT_FALSE(WindowHarness::InjectKey(Window::Vk::kLWin, 0x5B, true, true));
        EXPECT_FALSE(WindowHarness::InjectKey(Window::Vk::kLWin, 0x5B, true, false));
        EXPECT_FALSE(WindowHarness::InjectKey(Window::Vk::kRWin, 0x5C, true, true));
        EXPECT_FALSE(WindowHarness::InjectKey(Window::Vk::kRWin, 0x5C, true, false));
        EXPECT_TRUE(WindowHarness::InjectKey('A', 0x1E, false, true));
        EXPECT_TRUE(WindowHarness::InjectKey('A', 0x1E, false, false));
        // With Alt held the Windows key arrives in its system-key form, which passes.
        EXPECT_TRUE(WindowHarness::InjectKey(Window::Vk::kMenu, 0x38, false, true));
        EXPECT_TRUE(WindowHarness::InjectKey(Window::Vk::kLWin, 0x5B, true, true));
        hook.Remove();
    }
    EXPECT_EQ(nullptr, WindowsKeyHook::GetCurrent());
    WindowHarness::Reset();
}

TEST_F(WindowsApplicationTest, FullScreenOnlyLocksTheWindowsKeysOnlyInFullScreen) {
    ASSERT_EQ(0, Start(nullptr, [](Profile& p) {
                  p.Get("System/Windows/DisableWindowsKey")->SetString("FullScreenOnly");
                  p.Get("Graphics/FullScreen")->SetInteger(0);
              }));
    EXPECT_EQ(static_cast<int32_t>(WindowsKeyMode::FullScreenOnly), m_application->GetKeyHook().GetMode());
    EXPECT_FALSE(m_application->GetKeyHook().IsInstalled());
    EXPECT_TRUE(WindowHarness::InjectKeyPress(Window::Vk::kLWin, 0x5B, true));

    PressAltEnter();
    m_application->RunFrame();
    ASSERT_EQ(1, m_application->GetDisplaySettings().fullScreenMode);
    EXPECT_TRUE(m_application->GetKeyHook().IsInstalled());
    EXPECT_FALSE(WindowHarness::InjectKeyPress(Window::Vk::kLWin, 0x5B, true));

    // Another program takes the foreground: the lock goes away.
    ASSERT_TRUE(WindowHarness::InjectActivate(m_application->GetWindow(), false));
    m_application->RunFrame();
    EXPECT_FALSE(m_application->GetKeyHook().IsInstalled());
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
    EXPECT_TRUE(WindowHarness::Hooks().empty());
}

} // namespace
} // namespace Vantor
