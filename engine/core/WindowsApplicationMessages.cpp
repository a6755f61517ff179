// The window procedure of the Windows application and the handling of the main window's and the
// further displays' messages.

#include "engine/core/WindowsApplication.h"

#include "engine/core/Profile.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/KeyboardDevice.h"
#include "engine/graphics/GraphicsDevice.h"

#include "platform/window/Cursor.h"
#include "platform/window/DropFiles.h"
#include "platform/window/Library.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowSystem.h"

#include <string>
#include <vector>

namespace Vantor {

namespace Window = Platform::Window;

namespace {

// Buttons the mouse capture follows (the button flags of the mouse messages).
constexpr uint32_t kCaptureButtonMask =
    Window::MouseKey::kLButton | Window::MouseKey::kRButton | Window::MouseKey::kMButton;

constexpr const char16_t* kSessionLibrary = u"WTSAPI32.DLL";
constexpr const char* kRegisterSession = "WTSRegisterSessionNotification";
constexpr const char* kUnregisterSession = "WTSUnRegisterSessionNotification";

// Calls one of the session-notification functions of the session library when it is there.
void CallSessionLibrary(Window::WindowHandle window, bool registering) {
    Window::ModuleHandle library = Window::LoadLibrary(kSessionLibrary);
    if (library == nullptr) {
        return;
    }
    if (registering) {
        auto function = reinterpret_cast<Window::RegisterSessionNotificationFunction>(
            Window::GetProcAddress(library, kRegisterSession));
        if (function != nullptr) {
            function(window, Window::kNotifyForThisSession);
        }
    } else {
        auto function = reinterpret_cast<Window::UnregisterSessionNotificationFunction>(
            Window::GetProcAddress(library, kUnregisterSession));
        if (function != nullptr) {
            function(window);
        }
    }
    Window::FreeLibrary(library);
}

uint32_t ReleasedButton(uint32_t message) {
    switch (message) {
    case Window::Msg::kLButtonUp:
        return Window::MouseKey::kLButton;
    case Window::Msg::kRButtonUp:
        return Window::MouseKey::kRButton;
    case Window::Msg::kMButtonUp:
        return Window::MouseKey::kMButton;
    default:
        return 0;
    }
}

int32_t CursorIdOf(int32_t shape) {
    switch (static_cast<CursorShape>(shape)) {
    case CursorShape::SizeAll:
        return Window::SystemCursor::kSizeAll;
    case CursorShape::SizeWestEast:
        return Window::SystemCursor::kSizeWe;
    case CursorShape::SizeNorthSouth:
        return Window::SystemCursor::kSizeNs;
    case CursorShape::SizeNorthWestSouthEast:
        return Window::SystemCursor::kSizeNwse;
    case CursorShape::SizeNorthEastSouthWest:
        return Window::SystemCursor::kSizeNesw;
    default:
        return Window::SystemCursor::kArrow;
    }
}

} // namespace

int64_t WindowsApplication::WindowProc(Window::WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    auto* handler =
        reinterpret_cast<WindowMessageHandler*>(Window::GetWindowLongPtr(window, Window::WindowLong::kUserData));
    if (handler == nullptr) {
        if ((message == Window::Msg::kCreate || message == Window::Msg::kInitDialog) && lParam != 0) {
            const auto* create = reinterpret_cast<const Window::CreateStruct*>(lParam);
            if (create->createParams != nullptr) {
                Window::SetWindowLongPtr(window, Window::WindowLong::kUserData,
                                         reinterpret_cast<int64_t>(create->createParams));
                handler = static_cast<WindowMessageHandler*>(create->createParams);
            }
        }
        if (handler == nullptr) {
            return Window::DefWindowProc(window, message, wParam, lParam);
        }
    }
    return handler->HandleMessage(window, message, wParam, lParam);
}

void WindowsApplication::TrackButtonDown(Window::WindowHandle window, uint64_t wParam, uint32_t& captureButtons) {
    if (captureButtons == 0) {
        Window::SetCapture(window);
    }
    captureButtons |= static_cast<uint32_t>(wParam) & kCaptureButtonMask;
}

void WindowsApplication::TrackButtonUp(uint32_t message, uint64_t wParam, uint32_t& captureButtons) {
    captureButtons &= ~(ReleasedButton(message) | (static_cast<uint32_t>(wParam) & kCaptureButtonMask));
    if (captureButtons == 0) {
        Window::ReleaseCapture();
    }
}

int64_t WindowsApplication::HandleMessage(Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                          int64_t lParam) {
    InputManager::GetInstance().ForwardMessage(window, message, wParam, lParam);
    GetLayers().WindowMessage(window, message, wParam, lParam);

    switch (message) {
    case Window::Msg::kCreate:
        CallSessionLibrary(window, true);
        break;

    case Window::Msg::kDestroy:
        CallSessionLibrary(window, false);
        Window::PostQuitMessage(0);
        return 0;

    case Window::Msg::kSize: {
        const uint32_t kind = static_cast<uint32_t>(wParam);
        if (kind == Window::SizeKind::kRestored || kind == Window::SizeKind::kMaximized) {
            m_minimized = 0;
            const DisplaySettings& settings = GetDisplaySettings();
            const int32_t width = static_cast<int32_t>(Window::LowWord(static_cast<uint64_t>(lParam)));
            const int32_t height = static_cast<int32_t>(Window::HighWord(static_cast<uint64_t>(lParam)));
            if (m_inSizeMove == 0 && (width != settings.displays[0].width || height != settings.displays[0].height) &&
                settings.fullScreenMode != static_cast<int32_t>(FullScreenMode::Exclusive)) {
                DisplaySettings changed = settings;
                changed.displays[0].width = width;
                changed.displays[0].height = height;
                SetDisplaySettings(changed);
            }
        } else if (kind == Window::SizeKind::kMinimized) {
            m_minimized = 1;
        }
        break;
    }

    case Window::Msg::kActivate:
        SuppressAccessibilityShortcuts(Window::LowWord(wParam) == Window::Activate::kInactive ? 0 : 1);
        break;

    case Window::Msg::kClose:
        if (ProfileInteger("System/Windows/IgnoreClose") != 0) {
            return 0;
        }
        break;

    case Window::Msg::kWinIniChange:
        ForgetAccessibilitySettings();
        SaveAccessibilitySettings();
        break;

    case Window::Msg::kActivateApp: {
        const int32_t fullScreenMode = GetDisplaySettings().fullScreenMode;
        if (fullScreenMode == static_cast<int32_t>(FullScreenMode::Exclusive) && wParam == 0 &&
            Window::IsWindowVisible(window)) {
            Window::ShowWindow(window, Window::Show::kShowMinNoActive);
        }
        m_keyHook.SetFullScreen(fullScreenMode != 0 ? 1 : 0);
        m_keyHook.Update();
        m_keyHook.SetActive(wParam != 0 ? 1 : 0);
        m_keyHook.Update();
        break;
    }

    case Window::Msg::kSetCursor:
        if (UpdateCursor()) {
            return 1;
        }
        break;

    case Window::Msg::kGetMinMaxInfo: {
        auto* info = reinterpret_cast<Window::MinMaxInfo*>(lParam);
        if (info != nullptr) {
            int32_t width = ProfileInteger("System/Windows/MaxScreenWidth");
            int32_t height = ProfileInteger("System/Windows/MaxScreenHeight");
            if (width == 0 || height == 0) {
                width = Window::GetSystemMetrics(Window::Metric::kVirtualScreenWidth);
                height = Window::GetSystemMetrics(Window::Metric::kVirtualScreenHeight);
            }
            Window::Rect rect{0, 0, width, height};
            Window::AdjustWindowRectEx(
                &rect, static_cast<uint32_t>(Window::GetWindowLongPtr(window, Window::WindowLong::kStyle)), false,
                static_cast<uint32_t>(Window::GetWindowLongPtr(window, Window::WindowLong::kExStyle)));
            info->maxTrackSize = Window::Point{rect.Width(), rect.Height()};
        }
        break;
    }

    case Window::Msg::kSysKeyDown: {
        const bool altHeld = (static_cast<uint64_t>(lParam) & Window::KeyBits::kContext) != 0;
        const bool repeat = (static_cast<uint64_t>(lParam) & Window::KeyBits::kPrevious) != 0;
        if (wParam == Window::Vk::kReturn && altHeld && !repeat && GetDisplaySettings().displayCount <= 1) {
            DisplaySettings changed = GetDisplaySettings();
            if (changed.fullScreenMode == static_cast<int32_t>(FullScreenMode::Window)) {
                changed.fullScreenMode = static_cast<int32_t>(FullScreenMode::Exclusive);
            } else if (changed.fullScreenMode == static_cast<int32_t>(FullScreenMode::Exclusive)) {
                changed.fullScreenMode = static_cast<int32_t>(FullScreenMode::Window);
            }
            SetDisplaySettings(changed);
            m_keyHook.SetFullScreen(changed.fullScreenMode != 0 ? 1 : 0);
            m_keyHook.SetActive(1);
            m_keyHook.Update();
        }
        if (wParam == Window::Vk::kReturn || wParam == Window::Vk::kMenu || wParam == Window::Vk::kF10) {
            return 0;
        }
        break;
    }

    case Window::Msg::kSysChar:
        if (wParam == Window::Vk::kSpace) {
            return 0;
        }
        break;

    case Window::Msg::kSysCommand: {
        const uint32_t command = static_cast<uint32_t>(wParam) & 0xFFF0u;
        if (command == Window::SysCommand::kScreenSave || command == Window::SysCommand::kMonitorPower) {
            return 0;
        }
        break;
    }

    case Window::Msg::kLButtonDown:
    case Window::Msg::kRButtonDown:
    case Window::Msg::kMButtonDown:
        TrackButtonDown(window, wParam, m_captureButtons);
        break;

    case Window::Msg::kLButtonUp:
    case Window::Msg::kRButtonUp:
    case Window::Msg::kMButtonUp:
        TrackButtonUp(message, wParam, m_captureButtons);
        break;

    case Window::Msg::kCaptureChanged:
        if (m_inSizeMove != 0) {
            Window::PostMessage(window, Window::Msg::kExitSizeMove, 0, 0);
        }
        break;

    case Window::Msg::kPaint:
        // The main loop stands still while the user drags or sizes the window: show the last frame.
        if (m_inSizeMove != 0) {
            if (GraphicsDevice* device = GetGraphicsDevice()) {
                device->Repaint(device->GetCurrentOutput());
            }
        }
        break;

    case Window::Msg::kEnterSizeMove:
        if (m_inSizeMove == 0) {
            m_inSizeMove = 1;
            Window::GetClientRect(window, &m_loopClientRect);
            SetPause(1);
        }
        break;

    case Window::Msg::kExitSizeMove:
        if (m_inSizeMove != 0) {
            m_inSizeMove = 0;
            if (m_minimized == 0) {
                Window::Rect client;
                Window::GetClientRect(window, &client);
                if (!(client == m_loopClientRect) &&
                    GetDisplaySettings().fullScreenMode == static_cast<int32_t>(FullScreenMode::Window)) {
                    DisplaySettings changed = GetDisplaySettings();
                    changed.displays[0].width = client.Width();
                    changed.displays[0].height = client.Height();
                    SetDisplaySettings(changed);
                }
            }
            SetPause(0);
        }
        break;

    case Window::Msg::kDropFiles: {
        auto drop = reinterpret_cast<Window::DropHandle>(wParam);
        Window::Point point;
        Window::DragQueryPoint(drop, &point);
        const uint32_t count = Window::DragQueryFile(drop, Window::kDropFileCount, nullptr, 0);
        std::vector<std::string> names;
        names.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t length = Window::DragQueryFile(drop, i, nullptr, 0);
            std::string name(length + 1u, '\0');
            const uint32_t copied = Window::DragQueryFile(drop, i, name.data(), length + 1u);
            name.resize(copied);
            names.push_back(std::move(name));
        }
        Window::DragFinish(drop);
        std::vector<const char*> pointers;
        pointers.reserve(names.size());
        for (const std::string& name : names) {
            pointers.push_back(name.c_str());
        }
        DroppedFiles files;
        files.x = point.x;
        files.y = point.y;
        files.count = static_cast<uint32_t>(pointers.size());
        files.files = pointers.data();
        GetLayers().DropFiles(&files);
        return 0;
    }

    default:
        break;
    }
    return Window::DefWindowProc(window, message, wParam, lParam);
}

int64_t WindowsApplication::HandleSubscreenMessage(Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                                   int64_t lParam, uint32_t& captureButtons) {
    InputManager::GetInstance().ForwardMessage(window, message, wParam, lParam);
    switch (message) {
    case Window::Msg::kDestroy:
        Window::PostQuitMessage(0);
        return 0;
    case Window::Msg::kLButtonDown:
    case Window::Msg::kRButtonDown:
    case Window::Msg::kMButtonDown:
        TrackButtonDown(window, wParam, captureButtons);
        break;
    case Window::Msg::kLButtonUp:
    case Window::Msg::kRButtonUp:
    case Window::Msg::kMButtonUp:
        TrackButtonUp(message, wParam, captureButtons);
        break;
    default:
        break;
    }
    return Window::DefWindowProc(window, message, wParam, lParam);
}

bool WindowsApplication::UpdateCursor() {
    Window::WindowHandle window = GetWindow();
    if (window == nullptr) {
        return false;
    }
    Window::Point position;
    Window::GetCursorPos(&position);
    const int64_t hit =
        Window::DefWindowProc(window, Window::Msg::kNcHitTest, 0, Window::MakeLParam(position.x, position.y));
    if (hit != Window::HitTest::kClient) {
        return false;
    }
    Window::SetCursor(Window::LoadCursor(nullptr, CursorIdOf(GetCursorShape())));
    return true;
}

} // namespace Vantor
