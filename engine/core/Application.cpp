#include "engine/core/Application.h"

#include "engine/core/EngineSettings.h"
#include "engine/core/JobSystem.h"
#include "engine/core/Profile.h"
#include "engine/core/Thread.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/MouseDevice.h"
#include "engine/graphics/D3D11Device.h"
#include "engine/graphics/DrawOrderCounter.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/GraphicsDevice.h"

#include "platform/os/Thread.h"

namespace Vantor {

namespace {

// The default-scene clear written into the application's render command context.
class CommandContextClearWriter : public ViewportClearWriter {
public:
    explicit CommandContextClearWriter(RenderCommandContext& context) : m_context(context) {}

    void SelectDisplay(int32_t displayIndex) override {
        const uint64_t field = static_cast<uint32_t>(displayIndex);
        m_context.WriteRaw(PacketOpcode::SetViewTargets, &field, 1);
    }
    void SetViewport(uint32_t position, uint32_t size, float minDepth, float maxDepth) override {
        m_context.SetViewport(static_cast<int32_t>(position >> 16), static_cast<int32_t>(position & 0xFFFFu),
                              static_cast<int32_t>(size >> 16), static_cast<int32_t>(size & 0xFFFFu), minDepth,
                              maxDepth);
    }
    void Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override {
        m_context.ClearTarget(flags, colour, depth, stencil);
    }
    void End() override { m_context.WriteRaw(PacketOpcode::EndBlock, nullptr, 0); }

private:
    RenderCommandContext& m_context;
};

uint32_t RenderingThreadEntry(void* application, void*) {
    return static_cast<Application*>(application)->RenderingThreadMain();
}

constexpr int32_t kJobPriorityIndex = static_cast<int32_t>(ThreadPriorityIndex::Normal);

} // namespace

Application::Application() : m_profile(new Profile()) {}

Application::~Application() {
    JoinRenderingThread();
    if (m_device) {
        m_device->Shutdown();
        m_device.reset();
    }
    m_layers.Clear();
    delete m_profile;
    m_profile = nullptr;
}

int32_t Application::ProfileInteger(const char* path) const {
    return static_cast<int32_t>(ProfileGet(&m_profile, path)->GetInteger());
}

int32_t Application::Initialize(int32_t argumentCount, char** arguments, Layer* layer) {
    // 1. Arguments and state.
    m_argumentCount = argumentCount;
    m_arguments = arguments;
    m_runState.store(0);
    m_mode = 0;
    m_modeParameter = 0;
    m_nextMode = 0;
    m_nextParameter = 0;
    m_paused = 0;
    m_pauseCounter = 0;
    m_stepping = 0;
    m_stepGrants = 0;

    // 2. The layer chain.
    if (int32_t result = AddLayer(layer)) {
        return result;
    }
    m_layersLocked = 1;
    if (m_profile == nullptr) {
        return ApplicationError::kOutOfMemory;
    }

    // 3. Settings: declared defaults, layer defaults, then the configuration file's values.
    ParseArguments(argumentCount, arguments);
    DeclareSettings();
    m_layers.Configure(&m_profile);
    ReadSettings();

    // 4. The graphics device.
    const DeviceCreateParams params = BuildDeviceCreateParams(*m_profile);
    m_device.reset(CreateGraphicsDevice());
    if (!m_device) {
        return ApplicationError::kOutOfMemory;
    }
    if (int32_t result = m_device->Create(params)) {
        return result;
    }

    // 5. The device's effective settings.
    m_device->SetPresentSettings(m_displaySettings);
    m_device->GetPresentSettings(&m_displaySettings);

    // 6. Input.
    if (int32_t result = InputManager::GetInstance().Startup()) {
        return result;
    }

    // 7. Windows and input devices.
    if (int32_t result = OpenWindow()) {
        return result;
    }

    // 8. Job configuration, device start.
    JobSystemConfig jobs;
    jobs.workerCount = static_cast<uint32_t>(ProfileGet(&m_profile, "System/Job/ConcurrencyLevel")->GetInteger());
    jobs.stackSize = static_cast<uint32_t>(ProfileGet(&m_profile, "System/Job/StackSize")->GetInteger());
    jobs.affinityMask = static_cast<uint64_t>(ProfileGet(&m_profile, "System/Job/AffinityMask")->GetInteger());
    jobs.priorityIndex = kJobPriorityIndex;
    JobSystem::GetInstance()->SetPendingConfig(jobs);
    if (int32_t result = m_device->Initialize()) {
        return result;
    }

    // 9. The command context and its writer over the device's command pool.
    if (m_commandContext.CreateWriter() != 0) {
        return ApplicationError::kOutOfMemory;
    }

    // 10, 11. Screen layout and mouse.
    SetUpScreenLayout();
    SetUpMouse();

    // 12. Job workers.
    if (int32_t result = JobSystem::GetInstance()->StartWithPendingConfig()) {
        return result;
    }

    // 13. The rendering thread.
    if (ProfileInteger("System/RenderingThread/Enabled") != 0) {
        if (int32_t result = StartRenderingThread()) {
            return result;
        }
    }

    // 14. The layers.
    if (int32_t result = m_layers.Initialize()) {
        return result;
    }

    // 15. A layer may have asked to exit already.
    const int32_t state = m_runState.load();
    if (state == static_cast<int32_t>(RunState::ExitRequested) || state == static_cast<int32_t>(RunState::Ended)) {
        return 0;
    }

    // 16. Running.
    m_runState.store(static_cast<int32_t>(RunState::Running));
    m_realClock.Resume();
    m_gameClock.Resume();
    m_renderClock.Resume();
    m_layers.Start(m_mode, m_modeParameter);
    return 0;
}

void Application::SetUpScreenLayout() {
    ScreenLayout layout = m_viewports.GetScreenLayout();
    layout.x = 0;
    layout.y = 0;
    layout.width = m_displaySettings.displays[0].width;
    layout.height = m_displaySettings.displays[0].height;
    if (m_displaySettings.displayCount <= 1) {
        layout.splitMode = ProfileInteger("System/SplitScreenMode");
    }
    const int32_t aspectMode = ProfileInteger("System/AspectMode");
    const int32_t scalingMode = ProfileInteger("System/ScalingMode");
    for (int32_t i = 0; i < kMaxViewports; ++i) {
        m_viewports.SetAspectMode(i, aspectMode);
        m_viewports.SetScalingMode(i, scalingMode);
    }
    m_viewports.SetScreenLayout(layout);
}

void Application::SetUpMouse() {
    MouseDevice& mouse = InputManager::GetInstance().GetMouse();
    if (mouse.IsInitialized() == 0) {
        return;
    }
    mouse.SetBounds(m_displaySettings.displays[0].width, m_displaySettings.displays[0].height);
    const int32_t cursorMode = ProfileInteger("System/Mouse/CursorMode");
    const float cursorTimeout = static_cast<float>(ProfileGet(&m_profile, "System/Mouse/CursorTimeout")->GetReal());
    const int32_t displays = std::min(m_displaySettings.displayCount, kMaxDisplays);
    for (int32_t i = 0; i < displays; ++i) {
        if (MouseWindowState* state = mouse.FindState(static_cast<uint64_t>(i))) {
            state->cursorMode = cursorMode;
            state->cursorTimeout = cursorTimeout;
        }
    }
}

GraphicsDevice* Application::CreateGraphicsDevice() {
    return new D3D11Device();
}

int32_t Application::StartRenderingThread() {
    ThreadDescription description;
    description.name = kRenderingThreadName;
    description.stackSize = kRenderingThreadStackSize;
    description.priorityIndex = ProfileInteger("System/RenderingThread/Priority");
    description.affinityMask =
        static_cast<uint64_t>(ProfileGet(&m_profile, "System/RenderingThread/AffinityMask")->GetInteger());
    auto* runnable = new CallbackRunnable(&RenderingThreadEntry, this, nullptr);
    if (runnable == nullptr) {
        return ApplicationError::kOutOfMemory;
    }
    Platform::Os::ThreadHandle* handle = nullptr;
    SetRenderThreadActive(true);
    const int32_t result = Thread::Start(description, &Thread::Entry, runnable, &handle);
    if (result != Thread::kStarted) {
        // The thread never ran the runnable: it is still ours.
        SetRenderThreadActive(false);
        delete runnable;
        return result;
    }
    m_renderingThread = handle;
    return 0;
}

void Application::SetRenderThreadActive(bool active) {
    m_renderLock.AcquireExclusive();
    m_renderThreadActive = active;
    m_renderSignal.WakeAll();
    m_renderLock.ReleaseExclusive();
}

uint32_t Application::RenderingThreadMain() {
    if (m_runState.load() == static_cast<int32_t>(RunState::Ended)) {
        SetRenderThreadActive(false);
        return 0;
    }
    for (;;) {
        m_renderLock.AcquireExclusive();
        while (m_renderRequest != 1) {
            m_renderSignal.Sleep(m_renderLock, Platform::Os::kInfinite);
        }
        m_renderLock.ReleaseExclusive();

        Render();

        m_renderLock.AcquireExclusive();
        m_renderRequest = 0;
        m_renderSignal.WakeAll();
        m_renderLock.ReleaseExclusive();

        const int32_t state = m_runState.load();
        if (state == static_cast<int32_t>(RunState::ExitRequested) || state == static_cast<int32_t>(RunState::Ended)) {
            SetRenderThreadActive(false);
            return 0;
        }
    }
}

void Application::WakeRenderingThread() {
    m_renderLock.AcquireExclusive();
    m_renderRequest = 1;
    m_renderSignal.WakeAll();
    m_renderLock.ReleaseExclusive();
}

void Application::WaitForRenderingThread() {
    m_renderLock.AcquireExclusive();
    while (m_renderRequest != 0 && m_renderThreadActive) {
        m_renderSignal.Sleep(m_renderLock, Platform::Os::kInfinite);
    }
    m_renderLock.ReleaseExclusive();
}

void Application::JoinRenderingThread() {
    if (m_renderingThread == nullptr) {
        return;
    }
    WakeRenderingThread();
    Platform::Os::WaitForThread(m_renderingThread, Platform::Os::kInfinite);
    uint32_t exitCode = 0;
    Platform::Os::GetExitCodeThread(m_renderingThread, &exitCode);
    Platform::Os::CloseThread(m_renderingThread);
    m_renderingThread = nullptr;
    m_renderLock.AcquireExclusive();
    m_renderRequest = 0;
    m_renderLock.ReleaseExclusive();
}

void Application::RefreshSubStep() {
    if (!m_device) {
        m_subStep.index = 0;
        m_subStep.count = 1;
        return;
    }
    const DisplaySettings& settings = m_device->GetCurrentPresentSettings();
    m_subStep.count = m_device->SubStepCount();
    m_subStep.index = m_device->SubStepIndex();
    m_subStep.updateRate = settings.updateRate;
    m_subStep.renderRate = settings.renderRate;
    m_subStep.vsync = settings.vsync;
    m_subStep.stepsPerFrame = GetSubStepsPerFrame(settings.updateRate, settings.renderRate);
    m_subStep.valid = 1;
}

void Application::RunFrame() {
    RefreshSubStep();
    Frame();
    const bool last = IsLastSubStep();
    if (last && m_device) {
        // The rendering thread (when one runs) has finished the previous frame by now: what the
        // views recorded this frame becomes the list the device executes next.
        if (FrameCommandSet* commands = m_device->GetFrameCommandSet()) {
            commands->Flip();
        }
    }
    if (last && m_renderingThread == nullptr) {
        Render();
    }
    PostFrame();
}

void Application::WriteDefaultSceneClear() {
    // The clear is a block of its own under key 0, so the frame's merged list runs it first.
    m_commandContext.BeginBlock(0);
    CommandContextClearWriter writer(m_commandContext);
    m_viewports.WriteDefaultSceneClear(writer);
}

void Application::Frame() {
    // A new frame's scene draws count their layout draw order from 0 again.
    DrawOrderCounter::Reset();
    if (m_device) {
        // The application's writer joins the frame once; the frame's flip resets it.
        FrameCommandSet* commands = m_device->GetFrameCommandSet();
        if (commands != nullptr && m_commandContext.HasWriter() && !commands->IsRegistered(m_commandContext.GetWriter())) {
            commands->Register(m_commandContext.GetWriter(), 0);
        }
        for (int32_t i = 0; i < kMaxViewports; ++i) {
            const int32_t display = m_viewports.GetDisplayIndex(i);
            m_viewports.SetTargets(i, m_device->GetDisplayColorTarget(display),
                                   m_device->GetDisplayDepthTarget(display));
        }
    }
    if (ProfileInteger("System/DefaultScene") != 0 && m_commandContext.HasWriter()) {
        WriteDefaultSceneClear();
    }

    m_realClock.Tick();
    m_gameClock.Tick();
    if (IsLastSubStep()) {
        m_renderClock.Tick();
    }

    JobSystem::GetInstance()->Update();

    if (m_runState.load() == static_cast<int32_t>(RunState::Running)) {
        m_layers.Update(m_mode);
    }

    m_paused = m_pauseCounter > 0 ? 1 : 0;
    m_stepping = m_stepGrants > 0 ? 1 : 0;
    if (m_stepping != 0) {
        --m_stepGrants;
    }
    if (m_paused == 0 || m_stepping != 0) {
        m_gameClock.Resume();
    } else {
        m_gameClock.Pause();
    }
}

void Application::Render() {
    if (m_device) {
        m_device->ExecuteFrame();
    }
    m_layers.AfterRender();
}

void Application::PostFrame() {
    if (m_device) {
        m_device->EndSubStep(m_renderClock.GetDelta());
    }
    InputManager& input = InputManager::GetInstance();
    input.GetMouse().SetBounds(m_displaySettings.displays[0].width, m_displaySettings.displays[0].height);
    input.Update();
    m_layers.EndFrame();

    switch (static_cast<RunState>(m_runState.load())) {
    case RunState::ModeChangeRequested:
        m_layers.Stop(m_mode);
        if (m_runState.load() < static_cast<int32_t>(RunState::ExitRequested)) {
            m_runState.store(static_cast<int32_t>(RunState::ModeChanging));
        }
        break;
    case RunState::ModeChanging:
        m_mode = m_nextMode;
        m_modeParameter = m_nextParameter;
        m_runState.store(static_cast<int32_t>(RunState::Running));
        m_gameClock.Reset();
        m_gameClock.Resume();
        m_layers.Start(m_mode, m_modeParameter);
        break;
    case RunState::ExitRequested:
        m_layers.Stop(m_mode);
        m_runState.store(static_cast<int32_t>(RunState::Ended));
        break;
    default:
        break;
    }
}

void Application::GetArguments(int32_t* count, char*** arguments) const {
    if (count != nullptr) {
        *count = m_argumentCount;
    }
    if (arguments != nullptr) {
        *arguments = m_arguments;
    }
}

void Application::RequestExit(int32_t code) {
    int32_t state = m_runState.load();
    if (state < static_cast<int32_t>(RunState::ExitRequested)) {
        m_runState.store(static_cast<int32_t>(RunState::ExitRequested));
        m_modeParameter = code;
    }
}

void Application::RequestMode(int32_t mode, int32_t parameter) {
    if (mode != 0 && mode != 1) {
        return;
    }
    switch (static_cast<RunState>(m_runState.load())) {
    case RunState::Constructed:
        m_mode = mode;
        m_modeParameter = parameter;
        m_nextMode = mode;
        break;
    case RunState::Running:
    case RunState::ModeChangeRequested:
        m_nextMode = mode;
        m_nextParameter = parameter;
        m_runState.store(static_cast<int32_t>(RunState::ModeChangeRequested));
        break;
    default:
        break;
    }
}

int32_t Application::SetPause(int32_t on) {
    if (on != 0) {
        ++m_pauseCounter;
    } else if (m_pauseCounter > 0) {
        --m_pauseCounter;
    }
    return m_pauseCounter;
}

void Application::StepFrame() {
    if (m_paused != 0) {
        ++m_stepGrants;
    }
}

void Application::SetFrameRates(const FrameRates& rates) {
    if (Vantor::SetFrameRates(m_displaySettings, rates)) {
        m_settingsChanged = 1;
    }
}

void Application::SetDisplaySettings(const DisplaySettings& settings) {
    m_displaySettings = settings;
    m_settingsChanged = 1;
}

int32_t Application::AddLayer(Layer* layer) {
    if (layer == nullptr) {
        return ApplicationError::kNullLayer;
    }
    if (m_layersLocked != 0) {
        return ApplicationError::kBadArgument;
    }
    m_layers.Add(layer);
    return 0;
}

void Application::DeclareSettings() {
    DeclareEngineSettings(*m_profile);
}

void Application::ReadSettings() {
    ReadDisplaySettings(*m_profile, m_displaySettings);
}

void Application::ResetScreenLayout() {
    ScreenLayout layout = m_viewports.GetScreenLayout();
    layout.x = 0;
    layout.y = 0;
    layout.width = m_displaySettings.displays[0].width;
    layout.height = m_displaySettings.displays[0].height;
    m_viewports.SetScreenLayout(layout);
}

int32_t Application::CheckDevice() {
    if (!m_device) {
        return 0;
    }
    if (m_settingsChanged != 0) {
        m_settingsChanged = 0;
        // On a later sub-step the rendering thread may still execute the frame it was woken for;
        // the device must not change under it.
        WaitForRenderingThread();
        m_device->SetPresentSettings(m_displaySettings);
        m_device->GetPresentSettings(&m_displaySettings);
        InputManager::GetInstance().GetMouse().SetBounds(m_displaySettings.displays[0].width,
                                                         m_displaySettings.displays[0].height);
        m_viewports.Relayout();
        RefreshSubStep();
    }
    if (m_device->IsResetReady() == 0) {
        return 0;
    }
    WaitForRenderingThread();
    m_device->Lock();
    m_layers.DeviceLost();
    const int32_t result = m_device->Reset();
    m_device->Unlock();
    if (result != 0) {
        return result;
    }
    ResetScreenLayout();
    return m_layers.DeviceRestored();
}

void Application::Terminate() {
    if (m_profile != nullptr && ProfileInteger("System/Profile/AutoSaveOnExit") != 0) {
        SaveProfile();
    }
    JobSystem::GetInstance()->Stop();
    // The frame command set refers to writers that the layers own and release in Terminate; it is
    // emptied once the rendering thread (when one runs) is idle.
    if (m_device) {
        if (FrameCommandSet* commands = m_device->GetFrameCommandSet()) {
            WaitForRenderingThread();
            commands->ClearAll();
        }
    }
    m_layers.Terminate();
    JoinRenderingThread();

    m_commandContext.Release();
    if (m_device) {
        m_device->Shutdown();
        m_device.reset();
    }
    // The views' targets were the device's: none outlives it.
    for (int32_t i = 0; i < kMaxViewports; ++i) {
        m_viewports.SetTargets(i, nullptr, nullptr);
    }

    InputManager::GetInstance().Shutdown();
    JobSystem::GetInstance()->Shutdown();
    CloseWindow();
    m_layers.Clear();
}

} // namespace Vantor
