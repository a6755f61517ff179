#include "engine/core/WindowsApplication.h"

#include "engine/core/EngineSettings.h"
#include "engine/core/Profile.h"
#include "engine/core/ProfileIni.h"
#include "engine/core/SystemHelpers.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/PadDevice.h"
#include "engine/core/input/RawInputMouseDevice.h"
#include "engine/core/input/TouchDevice.h"
#include "engine/graphics/GraphicsDevice.h"

#include "platform/os/Folders.h"
#include "platform/os/Thread.h"
#include "platform/window/Cursor.h"
#include "platform/window/FrameLimit.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <memory>

namespace Vantor {

namespace Window = Platform::Window;

namespace {

// Exit codes that end the program without an error dialog.
constexpr int32_t kSilentExitCodes[] = {0, ApplicationError::kAnotherInstance, -65537};

// Prefix of the single-instance lock file's name.
constexpr const char* kInstanceLockPrefix = "vantor-";

std::u16string Truncated(const char16_t* text, size_t units) {
    std::u16string result(text);
    if (result.size() > units) {
        result.resize(units);
    }
    return result;
}

} // namespace

Application* Application::GetInstance() {
    static WindowsApplication instance;
    return &instance;
}

WindowsApplication::WindowsApplication() = default;

WindowsApplication::~WindowsApplication() {
    m_keyHook.Remove();
}

std::string WindowsApplication::ProfileText(const char* path) const {
    const char* text = ProfileGet(GetProfile(), path)->GetString();
    return text != nullptr ? std::string(text) : std::string();
}

int32_t WindowsApplication::ProfileInteger(const char* path) const {
    return static_cast<int32_t>(ProfileGet(GetProfile(), path)->GetInteger());
}

Window::WindowHandle WindowsApplication::GetWindow(int32_t displayIndex) const {
    return displayIndex >= 0 && displayIndex < kMaxDisplays ? m_windows[displayIndex] : nullptr;
}

void WindowsApplication::DeclareSettings() {
    Application::DeclareSettings();
    ProfileRootFolders folders{GetProgramFolder(), GetCurrentFolder(), GetLocalAppDataFolder()};
    DeclareWindowsSettings(**GetProfile(), folders, ReadProcessAffinityMask());
}

void WindowsApplication::ReadSettings() {
    ProfileIni ini(GetProfile());
    const std::string folder = ProfileText("System/Profile/RootDir");
    const std::string path = ProfileText("System/Profile/Path");
    ini.Read(folder.c_str(), path.c_str());

    m_keyHook.SetMode(ProfileInteger("System/Windows/DisableWindowsKey"));
    m_keyHook.Update();

    Application::ReadSettings();
}

void WindowsApplication::SaveProfile() {
    if (GetState() != static_cast<int32_t>(RunState::Ended)) {
        return;
    }
    GetLayers().SaveProfile(GetProfile(), 0, 0);
    ProfileIni ini(GetProfile());
    const std::string folder = ProfileText("System/Profile/RootDir");
    const std::string path = ProfileText("System/Profile/Path");
    ini.Write(folder.c_str(), path.c_str());
}

std::string WindowsApplication::InstanceLockName(const std::string& className) {
    std::string name = kInstanceLockPrefix;
    for (char c : className) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        name.push_back(plain ? c : '_');
    }
    return name;
}

int32_t WindowsApplication::AcquireInstanceLock() {
    const std::string className = ProfileText("System/Windows/ClassName");
    const std::string name = InstanceLockName(className);
    Platform::Os::InstanceLock::Result result = m_instanceLock.Acquire(name);
    if (result == Platform::Os::InstanceLock::Result::Failed) {
        // The per-user folder that holds the lock may not exist yet on a fresh account.
        std::u16string folder;
        if (Platform::Os::GetLocalAppDataFolder(&folder)) {
            Platform::Os::CreateDirectoryTree(folder);
            result = m_instanceLock.Acquire(name);
        }
    }
    if (result == Platform::Os::InstanceLock::Result::Acquired) {
        return 0;
    }
    if (result == Platform::Os::InstanceLock::Result::HeldElsewhere) {
        const std::u16string wideName = Utf8ToWide(className);
        if (Window::WindowHandle other = Window::FindWindow(wideName.c_str(), nullptr)) {
            if (Window::IsIconic(other)) {
                Window::ShowWindow(other, Window::Show::kRestore);
            }
            Window::SetForegroundWindow(other);
        }
    }
    return ApplicationError::kAnotherInstance;
}

int32_t WindowsApplication::OpenWindow() {
    if (ProfileInteger("System/Windows/SingleInstance") != 0) {
        if (int32_t result = AcquireInstanceLock()) {
            return result;
        }
    }

    if (ProfileInteger("System/Windows/ExecutablePath") != 0) {
        // The program's own folder holds its data; paths of the game are relative to it.
        Platform::Os::SetCurrentDirectory(Utf8ToWide(GetProgramFolder()));
    }

    SaveAccessibilitySettings();

    if (int32_t result = CreateWindows()) {
        return result;
    }

    if (GraphicsDevice* device = GetGraphicsDevice()) {
        for (int32_t i = 0; i < kMaxDisplays; ++i) {
            if (m_windows[i] != nullptr) {
                device->SetWindow(i, m_windows[i]);
            }
        }
        if (m_externalTargets[0] != 0 && m_externalTargets[1] != 0) {
            device->SetExternalTargets(m_externalTargets[0], m_externalTargets[1]);
        }
    }

    InputWindows& inputWindows = GetInputWindows();
    for (int32_t i = 0; i < kMaxDisplays; ++i) {
        inputWindows.Set(i, m_windows[i]);
    }
    InputManager& input = InputManager::GetInstance();
    // The pad device reads the controller sections of the configuration file itself, each time a
    // controller appears.
    const std::u16string configFile = Utf8ToWide(ProfileIni::MakeFilePath(ProfileText("System/Profile/RootDir").c_str(),
                                                                          ProfileText("System/Profile/Path").c_str()));
    std::unique_ptr<InputDevice> devices[] = {
        std::unique_ptr<InputDevice>(new PadDevice(input.GetPadMappings(), configFile)),
        std::unique_ptr<InputDevice>(new KeyboardDevice()),
        std::unique_ptr<InputDevice>(new RawInputMouseDevice()),
        std::unique_ptr<InputDevice>(new TouchDevice()),
    };
    for (std::unique_ptr<InputDevice>& device : devices) {
        if (!device) {
            return ApplicationError::kOutOfMemory;
        }
        if (int32_t result = input.InstallDevice(std::move(device))) {
            return result;
        }
    }
    return 0;
}

int32_t WindowsApplication::CreateWindows() {
    m_instance = Window::GetModuleHandle(nullptr);
    if (m_instance == nullptr) {
        return ApplicationError::kBadArgument;
    }

    m_mainClassName = Utf8ToWide(ProfileText("System/Windows/ClassName"));
    const int32_t iconId = ProfileInteger("System/Windows/AppIconID");
    Window::WindowClass mainClass;
    mainClass.style = 0;
    mainClass.procedure = &WindowProc;
    mainClass.instance = m_instance;
    mainClass.icon = iconId >= 0 ? Window::LoadIcon(m_instance, iconId) : nullptr;
    mainClass.cursor = Window::LoadCursor(nullptr, Window::SystemCursor::kArrow);
    mainClass.background = Window::GetStockBrush(Window::StockBrush::kBlack);
    mainClass.className = m_mainClassName.c_str();
    m_mainClass = Window::RegisterClass(mainClass);
    if (m_mainClass == 0) {
        return ApplicationError::kBadArgument;
    }

    const std::u16string title = Utf8ToWide(ProfileText("System/Windows/TitleName"));
    if (m_externalWindow != nullptr) {
        m_windows[0] = m_externalWindow;
    } else {
        m_windows[0] = Window::CreateWindowEx(Window::ExStyle::kAcceptFiles, m_mainClassName.c_str(), title.c_str(), 0,
                                              ProfileInteger("System/Windows/WindowPosX"),
                                              ProfileInteger("System/Windows/WindowPosY"), 0, 0, nullptr, nullptr,
                                              m_instance, static_cast<WindowMessageHandler*>(&m_mainHandler));
        if (m_windows[0] == nullptr) {
            return ApplicationError::kBadArgument;
        }
    }
    SetWindowStyle(ProfileInteger("Graphics/FullScreen"));

    const DisplaySettings& settings = GetDisplaySettings();
    const int32_t displayCount = std::min(settings.displayCount, kMaxDisplays);
    if (displayCount >= 2) {
        Window::WindowClass subClass;
        subClass.style = Window::ClassStyle::kClassDC;
        subClass.procedure = &WindowProc;
        subClass.instance = m_instance;
        subClass.cursor = mainClass.cursor;
        subClass.background = mainClass.background;
        subClass.className = kSubscreenClassName;
        m_subscreenClass = Window::RegisterClass(subClass);
        if (m_subscreenClass == 0) {
            return ApplicationError::kBadArgument;
        }
        for (int32_t i = 1; i < displayCount; ++i) {
            const uint32_t style =
                static_cast<uint32_t>(Window::GetWindowLongPtr(m_windows[0], Window::WindowLong::kStyle));
            Window::Rect rect{0, 0, settings.displays[i].width, settings.displays[i].height};
            Window::AdjustWindowRectEx(&rect, style, false, Window::ExStyle::kAcceptFiles);
            m_windows[i] =
                Window::CreateWindowEx(Window::ExStyle::kAcceptFiles, kSubscreenClassName, title.c_str(), style, 0, 0,
                                       rect.Width(), rect.Height(), nullptr, nullptr, m_instance,
                                       static_cast<WindowMessageHandler*>(&m_subscreenHandlers[i]));
            if (m_windows[i] == nullptr) {
                return ApplicationError::kBadArgument;
            }
            if (settings.fullScreenMode != static_cast<int32_t>(FullScreenMode::Exclusive)) {
                Window::Rect previous;
                Window::GetWindowRect(m_windows[i - 1], &previous);
                Window::SetWindowPos(m_windows[i], Window::InsertAfterHandle(Window::InsertAfter::kNoTopmost),
                                     previous.right, previous.top, 0, 0, Window::Placement::kNoSize);
            }
        }
    }

    if (ProfileInteger("System/Windows/CommandLineMode") == 0) {
        Window::ShowWindow(m_windows[0], Window::Show::kShow);
        for (int32_t i = 1; i < displayCount; ++i) {
            if (m_windows[i] != nullptr) {
                Window::ShowWindow(m_windows[i], Window::Show::kShowNA);
            }
        }
    }
    return 0;
}

void WindowsApplication::SetWindowStyle(int32_t fullScreenMode) {
    uint32_t style = 0;
    if (fullScreenMode == static_cast<int32_t>(FullScreenMode::Window)) {
        style = ProfileInteger("System/Windows/Resizable") != 0
                    ? Window::Style::kOverlappedWindow
                    : Window::Style::kCaption | Window::Style::kSysMenu | Window::Style::kMinimizeBox;
    } else if (fullScreenMode == static_cast<int32_t>(FullScreenMode::Borderless)) {
        style = Window::Style::kPopup;
    } else {
        style = Window::Style::kSysMenu | Window::Style::kMinimizeBox;
    }
    const DisplaySettings& settings = GetDisplaySettings();
    Window::Rect rect{0, 0, settings.displays[0].width, settings.displays[0].height};
    const uint32_t exStyle =
        static_cast<uint32_t>(Window::GetWindowLongPtr(m_windows[0], Window::WindowLong::kExStyle));
    Window::AdjustWindowRectEx(&rect, style, false, exStyle);
    if (fullScreenMode == static_cast<int32_t>(FullScreenMode::Borderless)) {
        rect.right = Window::GetSystemMetrics(Window::Metric::kScreenWidth);
        rect.bottom = Window::GetSystemMetrics(Window::Metric::kScreenHeight);
    }
    Window::SetWindowLongPtr(m_windows[0], Window::WindowLong::kStyle,
                             static_cast<int64_t>(style | Window::Style::kVisible));
    Window::SetWindowPos(m_windows[0], nullptr, 0, 0, rect.Width(), rect.Height(), Window::Placement::kFrameChanged);
}

void WindowsApplication::ResizeWindow(int32_t width, int32_t height) {
    const uint32_t style = static_cast<uint32_t>(Window::GetWindowLongPtr(m_windows[0], Window::WindowLong::kStyle));
    const uint32_t exStyle =
        static_cast<uint32_t>(Window::GetWindowLongPtr(m_windows[0], Window::WindowLong::kExStyle));
    Window::Rect rect{0, 0, width, height};
    Window::AdjustWindowRectEx(&rect, style, false, exStyle);
    Window::SetWindowLongPtr(m_windows[0], Window::WindowLong::kStyle,
                             static_cast<int64_t>(style | Window::Style::kVisible));
    Window::SetWindowPos(m_windows[0], Window::InsertAfterHandle(Window::InsertAfter::kNoTopmost), 0, 0, rect.Width(),
                         rect.Height(), Window::Placement::kNoMove);
}

int32_t WindowsApplication::CheckDevice() {
    GraphicsDevice* device = GetGraphicsDevice();
    if (device == nullptr) {
        return 0;
    }
    DisplaySettings previous;
    device->GetPresentSettings(&previous);
    const bool pending = IsSettingsChanged() != 0;
    const int32_t result = Application::CheckDevice();
    if (result != 0) {
        return result;
    }
    const DisplaySettings& current = GetDisplaySettings();
    if (pending && current.fullScreenMode != static_cast<int32_t>(FullScreenMode::Exclusive) &&
        m_windows[0] != nullptr) {
        if (previous.fullScreenMode != 0 || current.fullScreenMode != 0) {
            SetWindowStyle(current.fullScreenMode);
        } else if (current.displays[0].width != previous.displays[0].width ||
                   current.displays[0].height != previous.displays[0].height) {
            ResizeWindow(current.displays[0].width, current.displays[0].height);
        }
    }
    return 0;
}

void WindowsApplication::PumpMessages() {
    Window::Message message;
    while (Window::PeekMessage(&message, nullptr, 0, 0, Window::PeekFlag::kRemove)) {
        if (message.message == Window::Msg::kQuit) {
            RequestExit(0);
            break;
        }
        if (GetLayers().FilterMessage(&message) == 0) {
            Window::TranslateMessage(&message);
            Window::DispatchMessage(&message);
        }
    }
}

void WindowsApplication::Frame() {
    if (m_externalWindow == nullptr) {
        PumpMessages();
    }
    if (int32_t result = CheckDevice()) {
        RequestExit(result);
    }
    if (IsFirstSubStep() && HasRenderingThread() != 0) {
        WakeRenderingThread();
    }
    Application::Frame();
    if (IsLastSubStep() && HasRenderingThread() != 0) {
        WaitForRenderingThread();
    }
    GetLayers().AfterFrame();
    if (m_externalWindow == nullptr) {
        Window::NotifyFrame(m_windows[0]);
    }
}

void WindowsApplication::SetCursorShape(int32_t shape) {
    Application::SetCursorShape(shape);
    UpdateCursor();
}

void WindowsApplication::SetTitle(const char* title) {
    if (title == nullptr || m_windows[0] == nullptr ||
        Window::GetWindowThreadProcessId(m_windows[0], nullptr) != Platform::Os::GetCurrentThreadId()) {
        return;
    }
    const std::u16string wide = Utf8ToWide(title);
    Window::SetWindowText(m_windows[0], wide.c_str());
    ProfileGet(GetProfile(), "System/Windows/TitleName")->SetString(title);
}

void WindowsApplication::SetFatalError(const char16_t* message, const char16_t* caption) {
    if (message == nullptr || m_fatalRecorded != 0) {
        return;
    }
    m_fatalRecorded = 1;
    m_fatalMessage = Truncated(message, kFatalMessageUnits);
    m_fatalCaption = Truncated(caption != nullptr ? caption : kFatalErrorCaption, kFatalCaptionUnits);
}

void WindowsApplication::SetExternalTargets(uint64_t first, uint64_t second) {
    m_externalTargets[0] = first;
    m_externalTargets[1] = second;
}

std::u16string WindowsApplication::ErrorText(int32_t code) {
    switch (code) {
    case DeviceError::kNoDirectX11:
        return u"DirectX 11.0 support is required.";
    case DeviceError::kNoShaderModel5:
        return u"Shader model 5.0 or higher graphics card is required.";
    case DeviceError::kDeviceError:
        return u"An error occurred in the Direct3D device.";
    case DeviceError::kResetFailed:
        return u"Failed resetting the Direct3D device.";
    case DeviceError::kCreateFailed:
        return u"Failed creating the Direct3D device.";
    case DeviceError::kOutOfVideoMemory:
        return u"Out of video memory.";
    case ApplicationError::kCannotOpenFile:
        return u"Can not open file.";
    case ApplicationError::kOutOfMemory:
        return u"Out of memory.";
    default: {
        static constexpr char16_t kDigits[] = u"0123456789abcdef";
        std::u16string text = u"An unhandled error occurred. (0x";
        const uint32_t value = static_cast<uint32_t>(code);
        for (int32_t shift = 28; shift >= 0; shift -= 4) {
            text.push_back(kDigits[(value >> shift) & 0xFu]);
        }
        text += u")";
        return text;
    }
    }
}

void WindowsApplication::ShowErrorDialog() {
    Window::MessageBox(nullptr, m_fatalMessage.c_str(), m_fatalCaption.c_str(),
                       Window::MessageBoxFlag::kOk | Window::MessageBoxFlag::kIconError |
                           Window::MessageBoxFlag::kSystemModal);
}

void WindowsApplication::CloseWindow() {
    if (m_externalWindow == nullptr) {
        for (int32_t i = kMaxDisplays - 1; i >= 0; --i) {
            if (m_windows[i] != nullptr) {
                Window::DestroyWindow(m_windows[i]);
            }
        }
    }
    for (Window::WindowHandle& window : m_windows) {
        window = nullptr;
    }
    if (m_mainClass != 0) {
        Window::UnregisterClass(m_mainClassName.c_str(), m_instance);
        m_mainClass = 0;
    }
    if (m_subscreenClass != 0) {
        Window::UnregisterClass(kSubscreenClassName, m_instance);
        m_subscreenClass = 0;
    }

    RestoreAccessibilitySettings();
    m_keyHook.Remove();
    m_instanceLock.Release();

    if (ProfileInteger("System/Windows/SuppressErrorDialog") != 0 ||
        ProfileInteger("System/Windows/CommandLineMode") != 0) {
        return;
    }
    const int32_t code = GetModeParameter();
    for (int32_t silent : kSilentExitCodes) {
        if (code == silent) {
            return;
        }
    }
    const std::u16string text = ErrorText(code);
    SetFatalError(text.c_str(), nullptr);
    ShowErrorDialog();
}

} // namespace Vantor
