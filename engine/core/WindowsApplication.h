#pragma once
// The Windows application: the application object with the process-level window duties:
// single-instance protection, the main window and one window per further display, the message
// pump and window procedure, full-screen switching and window sizing, the Windows-key lock, the
// accessibility shortcut guard, reading the configuration file, and the error dialog at exit.
// Main thread only (SetTitle refuses other threads).

#include "engine/core/Application.h"
#include "engine/core/WindowsKeyHook.h"

#include "platform/os/InstanceLock.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <string>

namespace Vantor {

// Receives the messages of one window.
class WindowMessageHandler {
public:
    virtual ~WindowMessageHandler() = default;
    // The window procedure's result for the message.
    virtual int64_t HandleMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                  int64_t lParam) = 0;
};

// Cursor shapes of SetCursorShape (others show the arrow).
enum class CursorShape : int32_t {
    Arrow = 0,
    SizeAll = 1,
    SizeWestEast = 2,
    SizeNorthSouth = 3,
    SizeNorthWestSouthEast = 4,
    SizeNorthEastSouthWest = 5,
};

// Class name of the windows of the further displays.
constexpr const char16_t* kSubscreenClassName = u"Vantor Subscreen";
// Caption of the error dialog unless a recorded fatal error names another.
constexpr const char16_t* kFatalErrorCaption = u"Fatal Error";
// Longest fatal message and caption kept, in UTF-16 units.
constexpr size_t kFatalMessageUnits = 255;
constexpr size_t kFatalCaptionUnits = 127;

class WindowsApplication : public Application {
public:
    // Tests make their own application; the program uses Application::GetInstance.
    WindowsApplication();
    ~WindowsApplication() override;

    void Frame() override;
    // Only in run state 5: the layers' SaveProfile, then the configuration file is written to
    // "System/Profile/RootDir" + "System/Profile/Path".
    void SaveProfile() override;
    void SetCursorShape(int32_t shape) override;
    Platform::Window::InstanceHandle GetInstanceHandle() const override { return m_instance; }
    Platform::Window::WindowHandle GetWindow() const override { return m_windows[0]; }
    // Only on the thread that owns the main window: sets its text and "System/Windows/TitleName".
    void SetTitle(const char* title) override;
    // Records the first fatal message (at most 255 units) and its caption (at most 127 units;
    // "Fatal Error" when null). Null messages and later calls change nothing.
    void SetFatalError(const char16_t* message, const char16_t* caption) override;
    // Uses this window as the main window: none is created, pumped or destroyed.
    void SetExternalWindow(Platform::Window::WindowHandle window) override { m_externalWindow = window; }
    void SetExternalTargets(uint64_t first, uint64_t second) override;
    void DeclareSettings() override;
    void ReadSettings() override;
    // Single-instance check (-65536 when another instance holds the lock), windows, input devices.
    int32_t OpenWindow() override;
    // Windows, accessibility settings, Windows-key hook, instance lock; then the error dialog for a
    // non-zero exit code (not for -65536 and -65537, nor when dialogs are suppressed).
    void CloseWindow() override;
    int32_t CheckDevice() override;

    // The message of an error code, as the error dialog shows it.
    static std::u16string ErrorText(int32_t code);

    // The window procedure of both window classes.
    static int64_t WindowProc(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
    // The main window's handling (see WindowsApplicationMessages.cpp).
    int64_t HandleMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
    // A further display's window: input forwarding, quit on destruction, its own mouse capture.
    int64_t HandleSubscreenMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                   int64_t lParam, uint32_t& captureButtons);

    // Takes every waiting message; the quit message becomes RequestExit(0).
    void PumpMessages();
    // Over the client area sets the cursor of the shape and returns true; elsewhere false.
    bool UpdateCursor();

    Platform::Window::WindowHandle GetWindow(int32_t displayIndex) const;
    WindowsKeyHook& GetKeyHook() { return m_keyHook; }
    bool HasFatalError() const { return m_fatalRecorded != 0; }
    const std::u16string& GetFatalMessage() const { return m_fatalMessage; }
    const std::u16string& GetFatalCaption() const { return m_fatalCaption; }
    // The name of the single-instance lock made from a window class name.
    static std::string InstanceLockName(const std::string& className);

protected:
    int32_t CreateWindows();
    void SetWindowStyle(int32_t fullScreenMode);
    void ResizeWindow(int32_t width, int32_t height);

private:
    class MainHandler : public WindowMessageHandler {
    public:
        explicit MainHandler(WindowsApplication& application) : m_application(application) {}
        int64_t HandleMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                              int64_t lParam) override {
            return m_application.HandleMessage(window, message, wParam, lParam);
        }

    private:
        WindowsApplication& m_application;
    };

    class SubscreenHandler : public WindowMessageHandler {
    public:
        explicit SubscreenHandler(WindowsApplication& application) : m_application(application) {}
        int64_t HandleMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                              int64_t lParam) override {
            return m_application.HandleSubscreenMessage(window, message, wParam, lParam, m_captureButtons);
        }

    private:
        WindowsApplication& m_application;
        uint32_t m_captureButtons = 0;
    };

    int32_t AcquireInstanceLock();
    std::string ProfileText(const char* path) const;
    int32_t ProfileInteger(const char* path) const;
    void ShowErrorDialog();
    void TrackButtonDown(Platform::Window::WindowHandle window, uint64_t wParam, uint32_t& captureButtons);
    void TrackButtonUp(uint32_t message, uint64_t wParam, uint32_t& captureButtons);

    MainHandler m_mainHandler{*this};
    Platform::Window::WindowHandle m_externalWindow = nullptr;
    uint64_t m_externalTargets[2] = {0, 0};
    Platform::Window::InstanceHandle m_instance = nullptr;
    Platform::Os::InstanceLock m_instanceLock;
    Platform::Window::WindowHandle m_windows[kMaxDisplays] = {};
    Platform::Window::Atom m_mainClass = 0;
    Platform::Window::Atom m_subscreenClass = 0;
    std::u16string m_mainClassName;
    SubscreenHandler m_subscreenHandlers[kMaxDisplays] = {SubscreenHandler(*this), SubscreenHandler(*this),
                                                          SubscreenHandler(*this), SubscreenHandler(*this)};
    uint32_t m_captureButtons = 0;
    int32_t m_inSizeMove = 0;
    int32_t m_minimized = 0;
    Platform::Window::Rect m_loopClientRect;
    WindowsKeyHook m_keyHook;
    int32_t m_fatalRecorded = 0;
    std::u16string m_fatalMessage;
    std::u16string m_fatalCaption;
};

} // namespace Vantor
