#pragma once
// Test doubles and a fixture for the application tests: a graphics device and a layer that record
// what they are asked into one event log, and a Windows application that makes the recording
// device. Test code only.

#include "engine/core/EngineSettings.h"
#include "engine/core/Profile.h"
#include "engine/core/WindowsApplication.h"
#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/D3D11Device.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/tests/support/PacketDecoder.h"

#include "platform/os/Clock.h"
#include "platform/os/OsHarness.h"
#include "platform/os/Thread.h"
#include "platform/window/WindowHarness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Vantor::Testing {

// Puts the process-wide application back in its constructed run state. A test that ran the whole
// program leaves it ended, and an ended application ignores every later exit or mode request.
inline void ResetApplicationRunState() {
    struct RunStateAccess : Application {
        static void Reset(Application* application) {
            (application->*(&RunStateAccess::SetRunState))(RunState::Constructed);
        }
    };
    RunStateAccess::Reset(Application::GetInstance());
}

// Events in call order; thread-safe (the rendering thread adds to it too).
class EventLog {
public:
    void Add(const std::string& event) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }
    std::vector<std::string> Events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    size_t Count(const std::string& event) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t count = 0;
        for (const std::string& e : m_events) {
            count += e == event ? 1u : 0u;
        }
        return count;
    }
    // Position of the first occurrence, or -1.
    int IndexOf(const std::string& event) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < m_events.size(); ++i) {
            if (m_events[i] == event) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
};

// How the recording device answers.
struct DeviceScript {
    int32_t createResult = 0;
    int32_t startResult = 0;
    int32_t resetResult = 0;
    int32_t needsReset = 0;           // IsResetReady answers this until a reset succeeds
    int32_t displayCount = 0;         // when non-zero, SetPresentSettings uses it as the display count
    uint32_t executeMilliseconds = 0; // how long ExecuteFrame takes
};

// A device that records its calls and steps its sub-steps like the real one: update rate / render
// rate sub-steps per rendered frame, advanced by EndSubStep.
class RecordingDevice : public GraphicsDevice {
public:
    RecordingDevice(EventLog& log, const DeviceScript& script) : m_log(log), m_script(script) {}
    ~RecordingDevice() override {
        if (FrameCommandSet* commands = GetFrameCommandSet()) {
            commands->ClearAll();
        }
        if (GetMergeCmdPool() != nullptr) {
            GetMergeCmdPool()->Terminate();
        }
        BlockHeap::Destroy(m_heap);
    }

    // Gives the command pool two frames of command memory, as the real device does.
    int32_t Create(const DeviceCreateParams& params) override {
        m_log.Add("device.Create");
        createParams = params;
        m_heap = BlockHeap::Create({1, 4 * GE::MergeCmdPool::kChunkBytes, 0x1000});
        if (m_heap == nullptr || GetMergeCmdPool() == nullptr ||
            GetMergeCmdPool()->Init(GE::MergeCmdPool::kChunkBytes, 2, m_heap) != GE::MergeCmdPool::kOk) {
            return -6;
        }
        return m_script.createResult;
    }
    int32_t SetPresentSettings(const DisplaySettings& settings) override {
        m_log.Add(executing.load() ? "device.SetPresentSettings while executing" : "device.SetPresentSettings");
        m_settings = settings;
        if (m_script.displayCount != 0) {
            m_settings.displayCount = m_script.displayCount;
        }
        const int32_t steps = GetSubStepsPerFrame(settings.updateRate, settings.renderRate);
        if (steps != m_steps) {
            m_steps = steps;
            m_index = 0;
        }
        return 0;
    }
    void GetPresentSettings(DisplaySettings* out) const override {
        m_log.Add("device.GetPresentSettings");
        *out = m_settings;
    }
    const DisplaySettings& GetCurrentPresentSettings() const override { return m_settings; }
    void Repaint(const DeviceInfo* output) override {
        m_log.Add("device.Repaint");
        repaintOutputs.push_back(output);
    }
    int32_t Initialize() override {
        m_log.Add("device.Initialize");
        return m_script.startResult;
    }
    int32_t SubStepCount() const override { return m_steps; }
    int32_t SubStepIndex() const override { return m_index; }
    void ExecuteFrame() override {
        executing.store(true);
        if (m_script.executeMilliseconds != 0) {
            Platform::Os::Sleep(m_script.executeMilliseconds);
        }
        executing.store(false);
        executeCount.fetch_add(1);
        executeThread.store(Platform::Os::GetCurrentThreadId());
        // The words of the frame's executable list, block by block (padding left out).
        executedWords.clear();
        if (FixedCommandWriter* list = GetFrameCommandSet()->GetExecutableList()) {
            TestSupport::DecodeOptions options;
            options.includeSkips = false;
            for (const auto& block : TestSupport::DecodeBlocks(list->BlocksBegin(), list->BlocksEnd(), options)) {
                for (const auto& packet : block.packets) {
                    if (packet.opcode == static_cast<uint32_t>(PacketOpcode::EndBlock)) {
                        executedWords.push_back(kEndBlockHeader); // the header of length 0
                    } else {
                        executedWords.insert(executedWords.end(), packet.words.begin(), packet.words.end());
                    }
                }
            }
        }
    }
    int32_t EndSubStep(float renderDelta) override {
        ++presentCalls;
        if (++m_index >= m_steps) {
            m_index = 0;
            ++renderedFrames;
        }
        return 0;
    }
    int32_t IsResetReady() override { return m_script.needsReset; }
    void Lock() override {
        m_log.Add("device.Lock");
        GraphicsDevice::Lock();
    }
    void Unlock() override {
        m_log.Add("device.Unlock");
        GraphicsDevice::Unlock();
    }
    int32_t Reset() override {
        m_log.Add(executing.load() ? "device.Reset while executing" : "device.Reset");
        if (m_script.resetResult == 0) {
            m_script.needsReset = 0;
        }
        return m_script.resetResult;
    }
    void* GetDisplayColorTarget(int32_t displayIndex) override { return &m_targets[displayIndex & 3]; }
    void* GetDisplayDepthTarget(int32_t displayIndex) override { return &m_targets[4 + (displayIndex & 3)]; }
    const DeviceInfo* GetDeviceInfo() const override { return &m_info; }
    void SetWindow(int32_t displayIndex, void* window) override {
        m_log.Add("device.SetWindow");
        windows[displayIndex & 3] = window;
    }
    void SetExternalTargets(uint64_t first, uint64_t second) override { m_log.Add("device.SetExternalTargets"); }
    void Shutdown() override { m_log.Add("device.Shutdown"); }

    DeviceScript& Script() { return m_script; }

    DeviceCreateParams createParams;
    std::vector<const DeviceInfo*> repaintOutputs;
    void* windows[kMaxDisplays] = {};
    std::atomic<bool> executing{false};
    std::atomic<int32_t> executeCount{0};
    std::atomic<uint32_t> executeThread{0};
    std::vector<uint64_t> executedWords;
    int32_t presentCalls = 0;
    int32_t renderedFrames = 0;

private:
    EventLog& m_log;
    DeviceScript m_script;
    DisplaySettings m_settings;
    int32_t m_steps = 1;
    int32_t m_index = 0;
    BlockHeap* m_heap = nullptr;
    DeviceInfo m_info;
    int m_targets[8] = {};
};

// A layer that records every operation ("layer.<Operation>") and runs optional hooks.
class RecordingLayer : public Layer {
public:
    explicit RecordingLayer(EventLog& log, std::string name = "layer") : m_log(log), m_name(std::move(name)) {}
    ~RecordingLayer() override { m_log.Add(m_name + ".Destroy"); }

    int32_t Configure(Profile* const* profile) override {
        m_log.Add(m_name + ".Configure");
        if (onConfigure) {
            onConfigure(**profile);
        }
        return configureResult;
    }
    int32_t Initialize() override {
        m_log.Add(m_name + ".Initialize");
        if (onInitialize) {
            onInitialize();
        }
        return initializeResult;
    }
    void Start(int32_t mode, int32_t parameter) override {
        m_log.Add(m_name + ".Start " + std::to_string(mode) + " " + std::to_string(parameter));
    }
    void Update(int32_t mode) override {
        m_log.Add(m_name + ".Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void AfterFrame() override { m_log.Add(m_name + ".AfterFrame"); }
    void AfterRender() override { m_log.Add(m_name + ".AfterRender"); }
    void EndFrame() override { m_log.Add(m_name + ".EndFrame"); }
    void Stop(int32_t mode) override { m_log.Add(m_name + ".Stop " + std::to_string(mode)); }
    void Terminate() override {
        m_log.Add(m_name + ".Terminate");
        if (onTerminate) {
            onTerminate();
        }
    }
    void DeviceLost() override { m_log.Add(m_name + ".DeviceLost"); }
    int32_t DeviceRestored() override {
        m_log.Add(m_name + ".DeviceRestored");
        return deviceRestoredResult;
    }
    int32_t SaveProfile(Profile* const* profile, uint64_t, uint64_t) override {
        m_log.Add(m_name + ".SaveProfile");
        return 0;
    }
    void DropFiles(const DroppedFiles* files) override {
        m_log.Add(m_name + ".DropFiles");
        for (uint32_t i = 0; i < files->count; ++i) {
            droppedFiles.emplace_back(files->files[i]);
        }
        dropPoint = Platform::Window::Point{files->x, files->y};
    }
    int32_t FilterMessage(const Platform::Window::Message* message) override {
        return filter && filter(*message) ? 1 : 0;
    }
    int32_t WindowMessage(Platform::Window::WindowHandle, uint32_t message, uint64_t, int64_t) override {
        windowMessages.push_back(message);
        return 0;
    }

    std::function<void(Profile&)> onConfigure;
    std::function<void()> onInitialize;
    std::function<void()> onUpdate;
    std::function<void()> onTerminate;
    std::function<bool(const Platform::Window::Message&)> filter;
    int32_t configureResult = 0;
    int32_t initializeResult = 0;
    int32_t deviceRestoredResult = 0;
    std::vector<uint32_t> windowMessages;
    std::vector<std::string> droppedFiles;
    Platform::Window::Point dropPoint;

private:
    EventLog& m_log;
    std::string m_name;
};

// A Windows application over the recording device.
class TestApplication : public WindowsApplication {
public:
    explicit TestApplication(EventLog& log) : m_log(log) {}

    DeviceScript script;
    // The program's own device over the gpu stand-in instead of the recording one (Device() is
    // then not to be used).
    bool useD3D11Device = false;
    RecordingDevice* Device() const { return static_cast<RecordingDevice*>(GetGraphicsDevice()); }

    void DeclareSettings() override {
        m_log.Add("DeclareSettings");
        WindowsApplication::DeclareSettings();
    }
    void ReadSettings() override {
        m_log.Add("ReadSettings");
        WindowsApplication::ReadSettings();
    }
    int32_t OpenWindow() override {
        m_log.Add("OpenWindow");
        return WindowsApplication::OpenWindow();
    }
    void CloseWindow() override {
        m_log.Add("CloseWindow");
        WindowsApplication::CloseWindow();
    }

    using Application::IsFirstSubStep;
    using Application::IsLastSubStep;

protected:
    GraphicsDevice* CreateGraphicsDevice() override {
        m_log.Add("CreateGraphicsDevice");
        if (useD3D11Device) {
            return new D3D11Device();
        }
        return new RecordingDevice(m_log, script);
    }

private:
    EventLog& m_log;
};

// Fresh window system, a private per-user folder and a class name of this process (so that tests
// running side by side do not share a single-instance lock), and an application to test.
class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Window::Harness::Reset();
        Platform::Window::Harness::SetMaxFrames(std::nullopt);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        m_folder = std::filesystem::path(::testing::TempDir()) / ("app_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Platform::Os::Harness::SetLocalAppDataFolder(std::u16string(m_folder.u16string()));
        m_className = "VelkTest" + std::to_string(::getpid());
        m_application = std::make_unique<TestApplication>(m_log);
    }

    void TearDown() override {
        m_application.reset();
        Platform::Os::Harness::SetLocalAppDataFolder(u"");
        Platform::Window::Harness::Reset();
        std::filesystem::remove_all(m_folder);
    }

    // A recording layer whose Configure points the configuration file into the private folder,
    // names the window class of this process, and then runs extra.
    RecordingLayer* MakeLayer(std::function<void(Profile&)> extra = {}) {
        auto* layer = new RecordingLayer(m_log);
        const std::string className = m_className;
        layer->onConfigure = [className, extra](Profile& profile) {
            profile.Get("System/Profile/RootDir")->SetString("AppLocal");
            profile.Get("System/Profile/Path")->SetString("Velk\\config.ini");
            profile.Get("System/Windows/ClassName")->SetString(className.c_str());
            if (extra) {
                extra(profile);
            }
        };
        return layer;
    }

    // Starts the application with a recording layer; returns Initialize's result.
    int32_t Start(RecordingLayer** layerOut = nullptr, std::function<void(Profile&)> extra = {}) {
        RecordingLayer* layer = MakeLayer(std::move(extra));
        if (layerOut != nullptr) {
            *layerOut = layer;
        }
        return m_application->Initialize(0, nullptr, layer);
    }

    // Runs passes of the main loop until the run state is 5 or the limit is reached; returns the
    // number of passes run.
    int RunUntilEnded(int limit) {
        int passes = 0;
        while (m_application->GetState() != static_cast<int32_t>(RunState::Ended) && passes < limit) {
            m_application->RunFrame();
            ++passes;
        }
        return passes;
    }

    std::filesystem::path ConfigFile() const { return m_folder / "Velk" / "config.ini"; }

    EventLog m_log;
    std::filesystem::path m_folder;
    std::string m_className;
    std::unique_ptr<TestApplication> m_application;
};

} // namespace Vantor::Testing
