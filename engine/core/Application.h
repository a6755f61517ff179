#pragma once
// The engine's application object: owns the configuration tree, the layer list, the graphics
// device, the optional rendering thread and the three application clocks, brings the engine up
// and down (Initialize, Terminate) and runs one pass of the main loop per RunFrame.
//
// Threads: everything runs on the main thread except Render, which runs on the rendering thread
// "Zud Rendering" when "System/RenderingThread/Enabled" is set. The two threads meet once per
// rendered frame through the render lock, the render signal and the render request flag.

#include "engine/core/Clock.h"
#include "engine/core/DisplaySettings.h"
#include "engine/core/Layer.h"
#include "engine/core/ViewportLayout.h"
#include "engine/graphics/RenderCommandContext.h"

#include "platform/os/Sync.h"
#include "platform/window/WindowTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Platform::Os {
struct ThreadHandle;
} // namespace Platform::Os

namespace Vantor {

class GraphicsDevice;
class Profile;

// Run states of the application.
enum class RunState : int32_t {
    Constructed = 0,
    Running = 1,
    ModeChangeRequested = 2,
    ModeChanging = 3,
    ExitRequested = 4,
    Ended = 5,
};

// Error codes of the application's start and frame.
namespace ApplicationError {
constexpr int32_t kBadArgument = -3; // also AddLayer once the layers are locked, and window creation
constexpr int32_t kNullLayer = -4;
constexpr int32_t kOutOfMemory = -6;
constexpr int32_t kCannotOpenFile = -7;
constexpr int32_t kAnotherInstance = -65536;
} // namespace ApplicationError

// The update sub-steps of the current rendered frame, refreshed from the device every pass.
struct SubStepRecord {
    int32_t index = 0;
    int32_t count = 1;
    float updateRate = 60.0f;
    float renderRate = 60.0f;
    int32_t vsync = 1;
    int32_t stepsPerFrame = 1; // update rate / render rate when that is a whole ratio, else 1
    int32_t valid = 1;
};

// Name and stack size of the rendering thread.
constexpr const char* kRenderingThreadName = "Zud Rendering";
constexpr uint32_t kRenderingThreadStackSize = 65536;

class Application {
public:
    virtual ~Application();

    // The process-wide application: the Windows application, made on first use and destroyed at
    // process exit. Thread-safe.
    static Application* GetInstance();

    // Brings the engine up in its fixed order and adds the layer chain (taking ownership of it on
    // success of AddLayer). Returns 0 or the first error code; what was built is left for
    // Terminate. A layer that requests exit during start makes it return 0 without running.
    int32_t Initialize(int32_t argumentCount, char** arguments, Layer* layer);
    // Takes everything down again and destroys the layers. Runs in full after a failed start too.
    void Terminate();
    // One pass of the main loop (one update sub-step).
    void RunFrame();
    // The frame body.
    virtual void Frame();
    // The device executes the frame flipped last, then the layers' AfterRender.
    void Render();
    // Present, input update, the layers' EndFrame and the run-state transitions.
    void PostFrame();

    void GetArguments(int32_t* count, char*** arguments) const;
    int32_t GetState() const { return m_runState.load(); }
    int32_t GetMode() const { return m_mode; }
    // The mode parameter; the exit code once an exit is requested.
    int32_t GetModeParameter() const { return m_modeParameter; }
    // Below run state 4: run state 4 with code as the exit code. Later requests change nothing.
    void RequestExit(int32_t code);
    // Mode 0 or 1 (others are ignored): in state 0 sets the mode at once; in states 1 and 2
    // requests a change at the end of the frame; in states 3 to 5 does nothing.
    void RequestMode(int32_t mode, int32_t parameter);

    // Paused (the pause counter was above 0 at the end of the last frame) and not single-stepping.
    int32_t IsPaused() const { return m_paused != 0 && m_stepping == 0 ? 1 : 0; }
    // on != 0 adds a pause request, 0 removes one (never below 0). Returns the new counter.
    int32_t SetPause(int32_t on);
    // While paused: the game clock runs for one more frame.
    void StepFrame();

    // The holder of the configuration tree (the address of the application's pointer to it).
    Profile* const* GetProfile() const { return &m_profile; }
    Clock& GetGameClock() { return m_gameClock; }
    Clock& GetRealClock() { return m_realClock; }
    Clock& GetRenderClock() { return m_renderClock; }

    const DisplaySettings& GetDisplaySettings() const { return m_displaySettings; }
    const ScreenLayout& GetScreenLayout() const { return m_viewports.GetScreenLayout(); }
    int32_t GetViewportCount() const { return m_viewports.GetViewportCount(); }
    const Viewport& GetViewport(int32_t index) const { return m_viewports.GetViewport(index); }
    const SubStepRecord& GetSubStep() const { return m_subStep; }
    int32_t GetAspectMode(int32_t viewport) const { return m_viewports.GetAspectMode(viewport); }
    int32_t GetScalingMode(int32_t viewport) const { return m_viewports.GetScalingMode(viewport); }
    uint32_t GetClearColour(int32_t viewport) const { return m_viewports.GetClearColour(viewport); }

    // Rate indices outside the rate table change nothing; otherwise the change is applied by the
    // next frame's CheckDevice.
    void SetFrameRates(const FrameRates& rates);
    // Copies the record; applied by the next frame's CheckDevice.
    void SetDisplaySettings(const DisplaySettings& settings);
    void SetScreenLayout(const ScreenLayout& layout) { m_viewports.SetScreenLayout(layout); }
    void SetViewportSize(int32_t index, int32_t width, int32_t height) {
        m_viewports.SetViewportSize(index, width, height);
    }
    void SetAspectMode(int32_t index, int32_t mode) { m_viewports.SetAspectMode(index, mode); }
    void SetScalingMode(int32_t index, int32_t mode) { m_viewports.SetScalingMode(index, mode); }
    void SetClearColour(int32_t index, uint32_t colour) { m_viewports.SetClearColour(index, colour); }

    int32_t HasRenderingThread() const { return m_renderingThread != nullptr ? 1 : 0; }
    // The application's own command context: it records the default-scene clear through a writer
    // over the device's command pool, registered in the frame command set with key 0.
    RenderCommandContext* GetCommandContext() { return &m_commandContext; }
    // The graphics device (owned); null before Initialize created it and after Terminate.
    GraphicsDevice* GetGraphicsDevice() const { return m_device.get(); }

    // Base: nothing.
    virtual void SaveProfile() {}
    // Base: stores the shape.
    virtual void SetCursorShape(int32_t shape) { m_cursorShape = shape; }
    int32_t GetCursorShape() const { return m_cursorShape; }
    // -4 for a null layer, -3 once the layers are locked; else appends it (taking ownership) and
    // returns 0.
    int32_t AddLayer(Layer* layer);

    virtual Platform::Window::InstanceHandle GetInstanceHandle() const = 0;
    virtual Platform::Window::WindowHandle GetWindow() const = 0;
    virtual void SetTitle(const char* title) = 0;
    virtual void SetFatalError(const char16_t* message, const char16_t* caption) = 0;
    virtual void SetExternalWindow(Platform::Window::WindowHandle window) = 0;
    virtual void SetExternalTargets(uint64_t first, uint64_t second) = 0;

    // Does nothing: the program takes no command-line options.
    virtual void ParseArguments(int32_t argumentCount, char** arguments) {}
    // Base: the engine's keys.
    virtual void DeclareSettings();
    // Base: the display settings from the profile.
    virtual void ReadSettings();
    // Base: 0.
    virtual int32_t OpenWindow() { return 0; }
    // Base: nothing.
    virtual void CloseWindow() {}
    // Applies a pending display-settings change and resets the device when it asks for it.
    // Returns 0, or the device's reset error or the layers' DeviceRestored result.
    virtual int32_t CheckDevice();

    // The rendering thread's body: renders whenever the main thread asks, until the run state
    // reaches 4 or 5. Returns 0.
    uint32_t RenderingThreadMain();

    // The layer list (the program lists the outermost layer of the chain).
    LayerList& GetLayers() { return m_layers; }

protected:
    Application();

    // Makes the graphics device; null when memory runs out. Tests replace it.
    virtual GraphicsDevice* CreateGraphicsDevice();
    // Starts the rendering thread ("Zud Rendering"); returns 0 or the thread-start error.
    virtual int32_t StartRenderingThread();

    // Reads the sub-steps of the current rendered frame from the device.
    void RefreshSubStep();
    bool IsFirstSubStep() const { return m_subStep.index == 0; }
    bool IsLastSubStep() const { return m_subStep.index == m_subStep.count - 1; }
    // Rendering-thread hand-off of the frame: wake it on the first sub-step, wait for it on the last.
    void WakeRenderingThread();
    void WaitForRenderingThread();
    void SetRenderThreadActive(bool active);
    // The screen layout covers the whole first display again (split mode and ratios kept).
    void ResetScreenLayout();
    ViewportLayout& GetViewportLayout() { return m_viewports; }
    int32_t IsSettingsChanged() const { return m_settingsChanged; }
    void SetRunState(RunState state) { m_runState.store(static_cast<int32_t>(state)); }

private:
    int32_t ProfileInteger(const char* path) const;
    void SetUpScreenLayout();
    void SetUpMouse();
    void WriteDefaultSceneClear();
    void JoinRenderingThread();

    int32_t m_argumentCount = 0;
    char** m_arguments = nullptr;
    LayerList m_layers;
    int32_t m_layersLocked = 0;
    std::atomic<int32_t> m_runState{0}; // also read by the rendering thread
    int32_t m_mode = 0;
    int32_t m_modeParameter = 0;
    int32_t m_nextMode = 0;
    int32_t m_nextParameter = 0;
    Clock m_gameClock;
    Clock m_realClock;
    Clock m_renderClock;
    int32_t m_paused = 0;
    int32_t m_pauseCounter = 0;
    int32_t m_stepping = 0;
    int32_t m_stepGrants = 0;
    Platform::Os::ThreadHandle* m_renderingThread = nullptr;
    Platform::Os::SrwLock m_renderLock;
    Platform::Os::ConditionVariable m_renderSignal;
    int32_t m_renderRequest = 0; // guarded by m_renderLock
    // Set before the rendering thread starts and cleared by it when it returns; guarded by
    // m_renderLock. A request left pending after the thread returned is never waited for.
    bool m_renderThreadActive = false;
    int32_t m_cursorShape = 0;
    Profile* m_profile = nullptr; // owned
    DisplaySettings m_displaySettings;
    ViewportLayout m_viewports{m_displaySettings};
    int32_t m_settingsChanged = 0;
    SubStepRecord m_subStep;
    RenderCommandContext m_commandContext;
    std::unique_ptr<GraphicsDevice> m_device;
};

} // namespace Vantor
