#include "engine/core/Application.h"

#include "engine/core/ApplicationTestSupport.h"
#include "engine/core/JobSystem.h"
#include "engine/core/input/InputManager.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/GpuTexture.h"

#include "platform/gpu/Harness.h"
#include "platform/gpu/Views.h"
#include "platform/os/OsHarness.h"
#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <thread>
#include <vector>

namespace Vantor {
namespace {

using Testing::ApplicationFixture;
using Testing::RecordingLayer;

using ApplicationTest = ApplicationFixture;

constexpr int32_t kRunning = static_cast<int32_t>(RunState::Running);
constexpr int32_t kExitRequested = static_cast<int32_t>(RunState::ExitRequested);
constexpr int32_t kEnded = static_cast<int32_t>(RunState::Ended);

// The events of the log that are in `wanted`, in log order.
std::vector<std::string> Only(const std::vector<std::string>& events, const std::vector<std::string>& wanted) {
    std::vector<std::string> result;
    for (const std::string& e : events) {
        if (std::find(wanted.begin(), wanted.end(), e) != wanted.end()) {
            result.push_back(e);
        }
    }
    return result;
}

// A writer that only counts its resets (a flip resets the writers recorded in the frame it ends).
class CountingWriter : public CommandWriter {
public:
    void Reset() override { ++resets; }
    const CommandWriterCounters* Base() const override { return &m_counters; }
    uint64_t* BeginBlock(uint32_t) override { return nullptr; }
    uint64_t* Allocate(uint32_t, uint32_t) override { return nullptr; }
    void* AllocateAligned(uint32_t, uint32_t) override { return nullptr; }
    int resets = 0;

private:
    CommandWriterCounters m_counters{};
};

TEST_F(ApplicationTest, WhatTheLayersRecordIsFlippedEachFrameAndForgottenBeforeTheyTerminate) {
    RecordingLayer* layer = nullptr;
    ASSERT_EQ(0, Start(&layer));
    FrameCommandSet* commands = m_application->GetGraphicsDevice()->GetFrameCommandSet();
    ASSERT_NE(commands, nullptr);
    CountingWriter writer;
    layer->onUpdate = [&] { commands->Register(&writer, 1); };
    m_application->RunFrame();
    // The frame's registrations were flipped into the executable side: the next frame starts empty.
    EXPECT_EQ(commands->GetRegisteredCount(), 0u);
    EXPECT_EQ(writer.resets, 1);
    m_application->RunFrame();
    EXPECT_EQ(writer.resets, 2);

    // Registered during the last update but never flipped: Terminate empties the set first.
    layer->onUpdate = nullptr;
    commands->Register(&writer, 2);
    uint32_t registeredAtTerminate = 99;
    layer->onTerminate = [&] { registeredAtTerminate = commands->GetRegisteredCount(); };
    m_application->RequestExit(0);
    m_application->Terminate();
    EXPECT_EQ(registeredAtTerminate, 0u);
}

TEST_F(ApplicationTest, NoViewKeepsTheTargetsOfADeviceThatIsGone) {
    ASSERT_EQ(0, Start());
    m_application->RunFrame();
    ASSERT_NE(m_application->GetViewport(0).colourTarget, nullptr);
    m_application->RequestExit(0);
    m_application->Terminate();
    for (int32_t i = 0; i < m_application->GetViewportCount(); ++i) {
        EXPECT_EQ(m_application->GetViewport(i).colourTarget, nullptr) << i;
        EXPECT_EQ(m_application->GetViewport(i).depthTarget, nullptr) << i;
    }
}

TEST_F(ApplicationTest, AddLayerRefusesANullLayerAndAnyLayerOnceLocked) {
    EXPECT_EQ(-4, m_application->AddLayer(nullptr));
    ASSERT_EQ(0, Start());
    auto* late = new RecordingLayer(m_log, "late");
    EXPECT_EQ(-3, m_application->AddLayer(late));
    delete late;
    m_application->RequestExit(0);
    m_application->Terminate();
}

TEST_F(ApplicationTest, NullChainFailsTheStartWithMinus4) {
    EXPECT_EQ(-4, m_application->Initialize(0, nullptr, nullptr));
    EXPECT_EQ(-1, m_log.IndexOf("DeclareSettings"));
    m_application->RequestExit(-4);
    m_application->Terminate();
}

TEST_F(ApplicationTest, InitializeBringsTheEngineUpInItsOrder) {
    bool windowBeforeConfigure = true;
    const int32_t result =
        Start(nullptr, [&](Profile&) { windowBeforeConfigure = m_application->GetWindow() != nullptr; });
    ASSERT_EQ(0, result);

    const std::vector<std::string> order = {
        "DeclareSettings",           "layer.Configure",  "ReadSettings",
        "CreateGraphicsDevice",      "device.Create",    "device.SetPresentSettings",
        "device.GetPresentSettings", "OpenWindow",       "device.SetWindow",
        "device.Initialize",         "layer.Initialize", "layer.Start 0 0"};
    EXPECT_EQ(order, Only(m_log.Events(), order));
    EXPECT_FALSE(windowBeforeConfigure);
    EXPECT_EQ(kRunning, m_application->GetState());
    EXPECT_FALSE(m_application->GetGameClock().IsPaused());
    EXPECT_FALSE(m_application->GetRealClock().IsPaused());
    EXPECT_FALSE(m_application->GetRenderClock().IsPaused());
    EXPECT_EQ(0, m_application->HasRenderingThread());
    EXPECT_EQ(3, m_application->Device()->createParams.bufferCount);

    m_application->RequestExit(0);
    m_application->Terminate();
}

TEST_F(ApplicationTest, LayersInitialiseWithEveryEngineServiceUp) {
    bool inputInstalled = false;
    bool jobsRunning = false;
    bool framePool = false;
    int32_t stateDuringInitialize = -1;
    int32_t viewportWidth = 0;
    RecordingLayer* layer = MakeLayer();
    layer->onInitialize = [&] {
        InputManager& input = InputManager::GetInstance();
        inputInstalled = input.HasInstalledDevice(static_cast<int32_t>(InputDeviceKind::Keyboard)) &&
                         input.HasInstalledDevice(static_cast<int32_t>(InputDeviceKind::Mouse));
        jobsRunning = JobSystem::GetInstance()->GetMode() != JobSystemMode::Stopped;
        framePool = m_application->GetCommandContext()->HasWriter();
        stateDuringInitialize = m_application->GetState();
        viewportWidth = m_application->GetViewport(0).width;
    };
    ASSERT_EQ(0, m_application->Initialize(0, nullptr, layer));
    EXPECT_TRUE(inputInstalled);
    EXPECT_TRUE(jobsRunning);
    EXPECT_TRUE(framePool);
    EXPECT_EQ(0, stateDuringInitialize);
    EXPECT_EQ(800, viewportWidth); // the Windows application's default display width
    EXPECT_EQ(m_application->GetWindow(), m_application->Device()->windows[0]);

    m_application->RequestExit(0);
    m_application->Terminate();
    EXPECT_FALSE(InputManager::GetInstance().HasInstalledDevice(static_cast<int32_t>(InputDeviceKind::Keyboard)));
    EXPECT_EQ(JobSystemMode::Stopped, JobSystem::GetInstance()->GetMode());
    EXPECT_EQ(1u, m_log.Count("layer.Destroy"));
    EXPECT_LT(m_log.IndexOf("layer.Terminate"), m_log.IndexOf("device.Shutdown"));
    EXPECT_LT(m_log.IndexOf("device.Shutdown"), m_log.IndexOf("CloseWindow"));
    EXPECT_LT(m_log.IndexOf("CloseWindow"), m_log.IndexOf("layer.Destroy"));
}

TEST_F(ApplicationTest, ExitRequestedDuringStartReturnsZeroWithoutRunning) {
    RecordingLayer* layer = MakeLayer();
    layer->onInitialize = [&] { m_application->RequestExit(5); };
    EXPECT_EQ(0, m_application->Initialize(0, nullptr, layer));
    EXPECT_EQ(kExitRequested, m_application->GetState());
    EXPECT_EQ(5, m_application->GetModeParameter());
    EXPECT_EQ(-1, m_log.IndexOf("layer.Start 0 0"));
    m_application->Terminate();
}

TEST_F(ApplicationTest, ALayerThatFailsToInitialiseFailsTheStart) {
    RecordingLayer* layer = MakeLayer();
    layer->initializeResult = -7;
    EXPECT_EQ(-7, m_application->Initialize(0, nullptr, layer));
    EXPECT_EQ(-1, m_log.IndexOf("layer.Start 0 0"));
    m_application->RequestExit(-7);
    m_application->Terminate();
    EXPECT_EQ(1u, m_log.Count("layer.Terminate"));
}

TEST_F(ApplicationTest, DeviceErrorsFailTheStart) {
    m_application->script.createResult = -196609;
    EXPECT_EQ(-196609, Start());
    EXPECT_EQ(-1, m_log.IndexOf("OpenWindow"));
    m_application->RequestExit(-196609);
    m_application->Terminate();
}

TEST_F(ApplicationTest, TheFirstExitCodeIsKept) {
    ASSERT_EQ(0, Start());
    m_application->RequestExit(7);
    m_application->RequestExit(9);
    EXPECT_EQ(kExitRequested, m_application->GetState());
    EXPECT_EQ(7, m_application->GetModeParameter());
    EXPECT_EQ(1, RunUntilEnded(10));
    EXPECT_EQ(7, m_application->GetModeParameter());
    m_application->Terminate();
}

TEST_F(ApplicationTest, RunStateFiveEndsTheLoopAfterStopping) {
    RecordingLayer* layer = nullptr;
    ASSERT_EQ(0, Start(&layer));
    m_application->RunFrame();
    m_application->RequestExit(0);
    EXPECT_EQ(1, RunUntilEnded(10));
    EXPECT_EQ(kEnded, m_application->GetState());
    EXPECT_EQ(1u, m_log.Count("layer.Stop 0"));
    EXPECT_EQ(1u, m_log.Count("layer.Update")); // not in the pass that ended the loop
    m_application->Terminate();
}

TEST_F(ApplicationTest, ModeChangeSpansTwoPostFramesWithoutUpdateBetween) {
    m_application->RequestMode(1, 11); // state 0: taken at once
    EXPECT_EQ(1, m_application->GetMode());
    EXPECT_EQ(11, m_application->GetModeParameter());

    ASSERT_EQ(0, Start());
    // Initialize starts from mode 0 again.
    EXPECT_EQ(0, m_application->GetMode());
    m_application->RunFrame();
    m_log.Clear();

    m_application->RequestMode(2, 0); // not a mode: ignored
    EXPECT_EQ(kRunning, m_application->GetState());
    m_application->RequestMode(1, 42);
    EXPECT_EQ(static_cast<int32_t>(RunState::ModeChangeRequested), m_application->GetState());

    m_application->RunFrame(); // Update still runs (state 2 is not running), then Stop
    EXPECT_EQ(static_cast<int32_t>(RunState::ModeChanging), m_application->GetState());
    EXPECT_EQ(0u, m_log.Count("layer.Update"));
    EXPECT_EQ(1u, m_log.Count("layer.Stop 0"));

    m_application->RequestMode(0, 1); // ignored while the change is under way
    m_application->RunFrame();
    EXPECT_EQ(kRunning, m_application->GetState());
    EXPECT_EQ(1, m_application->GetMode());
    EXPECT_EQ(42, m_application->GetModeParameter());
    EXPECT_EQ(0u, m_log.Count("layer.Update"));
    EXPECT_EQ(1u, m_log.Count("layer.Start 1 42"));

    m_application->RunFrame();
    EXPECT_EQ(1u, m_log.Count("layer.Update"));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(ApplicationTest, PauseRequestsAreCountedAndNeverNegative) {
    EXPECT_EQ(0, m_application->SetPause(0));
    EXPECT_EQ(1, m_application->SetPause(1));
    EXPECT_EQ(2, m_application->SetPause(1));
    EXPECT_EQ(1, m_application->SetPause(0));
    EXPECT_EQ(0, m_application->SetPause(0));
    EXPECT_EQ(0, m_application->SetPause(0));
}

TEST_F(ApplicationTest, PauseTakesEffectAtTheEndOfTheFrameAndNeedsEveryRelease) {
    ASSERT_EQ(0, Start());
    m_application->SetPause(1);
    m_application->SetPause(1);
    EXPECT_EQ(0, m_application->IsPaused());
    m_application->RunFrame();
    EXPECT_EQ(1, m_application->IsPaused());
    EXPECT_TRUE(m_application->GetGameClock().IsPaused());
    EXPECT_FALSE(m_application->GetRealClock().IsPaused());
    m_application->SetPause(0);
    m_application->RunFrame();
    EXPECT_EQ(1, m_application->IsPaused());
    m_application->SetPause(0);
    m_application->RunFrame();
    EXPECT_EQ(0, m_application->IsPaused());
    EXPECT_FALSE(m_application->GetGameClock().IsPaused());
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(ApplicationTest, StepFrameRunsTheGameClockForExactlyOneFrame) {
    Platform::Os::Harness::ManualClock time;
    Platform::Os::Harness::ScopedClock scope(time);
    RecordingLayer* layer = nullptr;
    ASSERT_EQ(0, Start(&layer));
    std::vector<int32_t> pausedDuringUpdate;
    layer->onUpdate = [&] { pausedDuringUpdate.push_back(m_application->IsPaused()); };

    auto frame = [&] {
        time.AdvanceMilliseconds(10);
        m_application->RunFrame();
        return m_application->GetGameClock().GetTime();
    };
    m_application->StepFrame(); // not paused: no grant
    frame();
    m_application->SetPause(1);
    const float paused = frame(); // the clock stops at the end of this frame
    EXPECT_FLOAT_EQ(paused, frame());
    m_application->StepFrame();
    EXPECT_FLOAT_EQ(paused, frame()); // the grant is taken at the end of this frame
    const float stepped = frame();    // the stepped frame
    EXPECT_NEAR(0.01f, stepped - paused, 1e-4f);
    EXPECT_FLOAT_EQ(stepped, frame());
    EXPECT_FLOAT_EQ(stepped, frame());

    // Update sees IsPaused 0 only in the stepped frame.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 1, 0, 1, 1}), pausedDuringUpdate);
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

struct SubStepCase {
    const char* updateRate;
    const char* renderRate;
    int32_t stepsPerFrame;
};

class ApplicationSubStepTest : public ApplicationFixture, public ::testing::WithParamInterface<SubStepCase> {};

TEST_P(ApplicationSubStepTest, RatesGiveTheSubStepsPerRenderedFrame) {
    const SubStepCase& c = GetParam();
    ASSERT_EQ(0, Start(nullptr, [&](Profile& profile) {
                  profile.Get("System/GameLoop/UpdateRate")->SetString(c.updateRate);
                  profile.Get("System/GameLoop/RenderRate")->SetString(c.renderRate);
              }));
    const int passes = 4 * c.stepsPerFrame;
    for (int i = 0; i < passes; ++i) {
        m_application->RunFrame();
        EXPECT_EQ(c.stepsPerFrame, m_application->GetSubStep().count);
        EXPECT_EQ(c.stepsPerFrame, m_application->GetSubStep().stepsPerFrame);
        EXPECT_EQ(i % c.stepsPerFrame, m_application->GetSubStep().index);
    }
    EXPECT_EQ(static_cast<size_t>(passes), m_log.Count("layer.Update"));
    EXPECT_EQ(static_cast<size_t>(passes), m_log.Count("layer.EndFrame"));
    EXPECT_EQ(4, m_application->Device()->executeCount.load()); // rendered once per rendered frame
    EXPECT_EQ(4u, m_log.Count("layer.AfterRender"));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

INSTANTIATE_TEST_SUITE_P(Rates, ApplicationSubStepTest,
                         ::testing::Values(SubStepCase{"60FPS", "60FPS", 1}, SubStepCase{"60FPS", "30FPS", 2},
                                           SubStepCase{"30FPS", "60FPS", 1}, SubStepCase{"HighestPossible", "30FPS", 1},
                                           SubStepCase{"60FPS", "HighestPossible", 1}));

TEST_F(ApplicationTest, RenderingThreadRendersOncePerRenderedFrame) {
    Platform::Os::Harness::ClearThreadRecords();
    ASSERT_EQ(0, Start(nullptr, [](Profile& profile) {
                  profile.Get("System/RenderingThread/Enabled")->SetInteger(1);
                  profile.Get("System/GameLoop/RenderRate")->SetString("30FPS");
              }));
    ASSERT_EQ(1, m_application->HasRenderingThread());
    EXPECT_EQ(4, m_application->Device()->createParams.bufferCount);
    bool found = false;
    for (const auto& thread : Platform::Os::Harness::Threads()) {
        if (thread.name == kRenderingThreadName) {
            found = true;
            EXPECT_EQ(kRenderingThreadStackSize, thread.stackSize);
            EXPECT_EQ(static_cast<int>(Platform::Os::ThreadPriority::AboveNormal), thread.priority);
        }
    }
    EXPECT_TRUE(found);

    for (int i = 0; i < 4; ++i) {
        m_application->RunFrame();
    }
    // Woken on passes 1 and 3, waited for on passes 2 and 4.
    EXPECT_EQ(2, m_application->Device()->executeCount.load());
    EXPECT_NE(Platform::Os::GetCurrentThreadId(), m_application->Device()->executeThread.load());
    EXPECT_EQ(2u, m_log.Count("layer.AfterRender"));

    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
    EXPECT_EQ(0, m_application->HasRenderingThread());
    for (const auto& thread : Platform::Os::Harness::Threads()) {
        if (thread.name == kRenderingThreadName) {
            EXPECT_EQ(Platform::Os::Harness::ThreadState::Ended, thread.state);
        }
    }
}

// Makes the creation of the rendering thread fail.
class FailingThreadApplication : public Testing::TestApplication {
public:
    using TestApplication::TestApplication;

protected:
    int32_t StartRenderingThread() override {
        Platform::Os::Harness::FailNextThreadCreations(1);
        return TestApplication::StartRenderingThread();
    }
};

TEST_F(ApplicationTest, RenderingThreadThatCannotStartFailsTheStart) {
    m_application = std::make_unique<FailingThreadApplication>(m_log);
    const int32_t result =
        Start(nullptr, [](Profile& profile) { profile.Get("System/RenderingThread/Enabled")->SetInteger(1); });
    EXPECT_EQ(-1, result);
    EXPECT_EQ(0, m_application->HasRenderingThread());
    EXPECT_EQ(-1, m_log.IndexOf("layer.Initialize"));
    m_application->RequestExit(result);
    m_application->Terminate();
}

TEST_F(ApplicationTest, DeviceChangesWaitForTheRenderingThread) {
    // The rendering thread is woken on the first sub-step and may still execute during the second,
    // when a settings change or a reset reaches the device.
    m_application->script.executeMilliseconds = 30;
    ASSERT_EQ(0, Start(nullptr, [](Profile& profile) {
                  profile.Get("System/RenderingThread/Enabled")->SetInteger(1);
                  profile.Get("System/GameLoop/RenderRate")->SetString("30FPS");
              }));
    m_log.Clear();
    m_application->RunFrame(); // wakes the rendering thread
    while (!m_application->Device()->executing.load()) {
        std::this_thread::yield();
    }
    DisplaySettings settings = m_application->GetDisplaySettings();
    settings.gammaBias = 1.1f;
    m_application->SetDisplaySettings(settings);
    m_application->Device()->Script().needsReset = 1;
    m_application->RunFrame();
    EXPECT_EQ(1u, m_log.Count("device.SetPresentSettings"));
    EXPECT_EQ(1u, m_log.Count("device.Reset"));
    EXPECT_EQ(0u, m_log.Count("device.SetPresentSettings while executing"));
    EXPECT_EQ(0u, m_log.Count("device.Reset while executing"));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(ApplicationTest, DefaultSceneClearIsRecordedAndExecuted) {
    ASSERT_EQ(0, Start());
    m_application->RunFrame();
    const std::vector<uint64_t>& words = m_application->Device()->executedWords;
    const uint64_t zero = std::bit_cast<uint32_t>(0.0f);
    const uint64_t one = std::bit_cast<uint32_t>(1.0f);
    std::vector<uint64_t> expected = {0x00070002, 0, // SetViewTargets display 0
                                      0x000E0005, 0,    (800u << 16) | 600u,
                                      zero,       one, // SetViewport
                                      0x00080011, 63,   zero,
                                      zero,       zero, one,
                                      one,        0}; // Clear to black
    expected.resize(expected.size() + 9, 0);
    expected.push_back(0x00010000); // EndBlock
    EXPECT_EQ(expected, words);

    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

// With the program's own device, every rendered frame reaches the gpu layer as the default-scene
// clear of the display's scene target followed by the composition draw onto its back buffer.
TEST_F(ApplicationTest, EachRenderedFrameClearsTheSceneThenComposesTheDisplay) {
    namespace GpuHarness = Platform::Gpu::Harness;
    GpuHarness::Reset();
    m_application->useD3D11Device = true;
    ASSERT_EQ(0, Start());
    auto* device = static_cast<D3D11Device*>(m_application->GetGraphicsDevice());
    ASSERT_EQ(1, device->SubStepCount());
    const auto* sceneTarget = static_cast<Platform::Gpu::RenderTargetView*>(device->GetDisplayColorTarget(0));
    ASSERT_NE(nullptr, sceneTarget);
    ASSERT_NE(nullptr, device->GetColourRecord(0).renderTarget);
    const Platform::Gpu::ObjectId backBuffer = device->GetColourRecord(0).renderTarget->Id();
    for (int frame = 0; frame < 3; ++frame) {
        GpuHarness::ClearLogs();
        m_application->RunFrame();
        const auto clears = GpuHarness::CallsOf(Platform::Gpu::Call::ClearRenderTargetView);
        ASSERT_EQ(1u, clears.size()) << frame;
        EXPECT_EQ(sceneTarget->Id(), clears[0].objects[0]) << frame;
        EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}), clears[0].floats) << frame;
        const auto viewports = GpuHarness::CallsOf(Platform::Gpu::Call::SetViewports);
        ASSERT_FALSE(viewports.empty()) << frame;
        EXPECT_EQ((std::vector<float>{0, 0, 800, 600, 0, 1}), viewports[0].floats) << frame;
        const auto draws = GpuHarness::Draws();
        ASSERT_EQ(1u, draws.size()) << frame;
        ASSERT_FALSE(draws[0].renderTargets.empty());
        EXPECT_EQ(backBuffer, draws[0].renderTargets[0]) << frame;
        EXPECT_LT(clears[0].sequence, draws[0].sequence) << frame;
        const auto presents = GpuHarness::Presents();
        EXPECT_EQ(1, std::count_if(presents.begin(), presents.end(),
                                   [](const Platform::Gpu::PresentRecord& p) { return p.flags == 0; }))
            << frame;
    }
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
    GpuHarness::Reset();
}

// A device that cannot present for a while (the gpu stand-in's removal status) is left alone
// until a mode change asks for a reset; the reset then waits until a display can present again,
// with the layers told before and after it, and screen-size targets have their textures again.
TEST_F(ApplicationTest, ALostDeviceIsResetOnceWhenAPendingModeChangeCanPresentAgain) {
    namespace GpuHarness = Platform::Gpu::Harness;
    GpuHarness::Reset();
    m_application->useD3D11Device = true;
    ASSERT_EQ(0, Start());
    auto* device = static_cast<D3D11Device*>(m_application->GetGraphicsDevice());
    auto* target = new GpuTexture();
    device->GetObjectManager()->Register(target);
    TextureDesc desc;
    desc.formatCode = 1;
    desc.mipLevels = 1;
    desc.arraySize = 1;
    desc.flags = TextureFlag::kRenderTarget;
    desc.scale = 1.0f;
    ASSERT_EQ(0, target->Create(desc));
    ASSERT_NE(nullptr, target->GetNative());
    const std::vector<std::string> told = {"layer.DeviceLost", "layer.DeviceRestored"};
    m_log.Clear();

    // Lost for 20 frames, then back: no mode change, so no reset at all.
    GpuHarness::SetPresentResult(Platform::Gpu::Status::DeviceRemoved);
    for (int frame = 0; frame < 20; ++frame) {
        m_application->RunFrame();
    }
    GpuHarness::SetPresentResult(Platform::Gpu::Status::Ok);
    for (int frame = 0; frame < 3; ++frame) {
        m_application->RunFrame();
    }
    EXPECT_TRUE(Only(m_log.Events(), told).empty());
    EXPECT_EQ(D3D11Device::State::Running, device->GetState());
    EXPECT_NE(nullptr, target->GetNative());

    // Lost again, and the display size changes meanwhile: one reset once presents recover.
    GpuHarness::SetPresentResult(Platform::Gpu::Status::DeviceRemoved);
    DisplaySettings settings = m_application->GetDisplaySettings();
    settings.displays[0].width = 1024;
    settings.displays[0].height = 768;
    m_application->SetDisplaySettings(settings);
    for (int frame = 0; frame < 20; ++frame) {
        m_application->RunFrame();
    }
    EXPECT_TRUE(Only(m_log.Events(), told).empty());
    EXPECT_EQ(D3D11Device::State::ResetPending, device->GetState());
    GpuHarness::SetPresentResult(Platform::Gpu::Status::Ok);
    for (int frame = 0; frame < 3; ++frame) {
        m_application->RunFrame();
    }
    EXPECT_EQ(told, Only(m_log.Events(), told));
    EXPECT_EQ(D3D11Device::State::Running, device->GetState());
    EXPECT_NE(nullptr, target->GetNative());

    target->Release();
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
    GpuHarness::Reset();
}

TEST_F(ApplicationTest, DefaultSceneOffRecordsNothing) {
    ASSERT_EQ(0, Start(nullptr, [](Profile& profile) { profile.Get("System/DefaultScene")->SetInteger(0); }));
    m_application->RunFrame();
    EXPECT_TRUE(m_application->Device()->executedWords.empty());
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

TEST_F(ApplicationTest, SettingsChangesReachTheDeviceAtTheNextFrame) {
    ASSERT_EQ(0, Start());
    m_log.Clear();
    FrameRates rates;
    rates.updateRateIndex = 3; // outside the table: nothing changes
    m_application->SetFrameRates(rates);
    m_application->RunFrame();
    EXPECT_EQ(0u, m_log.Count("device.SetPresentSettings"));

    rates.updateRateIndex = 0;
    rates.renderRateIndex = 1;
    m_application->SetFrameRates(rates);
    m_application->RunFrame();
    EXPECT_EQ(1u, m_log.Count("device.SetPresentSettings"));
    EXPECT_EQ(2, m_application->GetSubStep().count);
    m_application->RunFrame();
    EXPECT_EQ(1u, m_log.Count("device.SetPresentSettings"));
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

struct ResetCase {
    int32_t resetResult;
    int32_t stateAfter;
    bool restored;
};

class ApplicationResetTest : public ApplicationFixture, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ApplicationResetTest, DeviceResetRunsBetweenDeviceLostAndDeviceRestored) {
    const ResetCase& c = GetParam();
    m_application->script.needsReset = 1;
    m_application->script.resetResult = c.resetResult;
    ASSERT_EQ(0, Start());
    m_log.Clear();
    m_application->RunFrame();
    const std::vector<std::string> order = {"device.Lock", "layer.DeviceLost", "device.Reset", "device.Unlock"};
    EXPECT_EQ(order, Only(m_log.Events(), order));
    EXPECT_EQ(c.restored ? 1u : 0u, m_log.Count("layer.DeviceRestored"));
    EXPECT_EQ(c.stateAfter, m_application->GetState());
    if (c.stateAfter == kEnded) {
        EXPECT_EQ(c.resetResult, m_application->GetModeParameter());
    }
    RunUntilEnded(1);
    m_application->RequestExit(0);
    RunUntilEnded(5);
    m_application->Terminate();
}

INSTANTIATE_TEST_SUITE_P(Results, ApplicationResetTest,
                         ::testing::Values(ResetCase{0, kRunning, true},        // reset done
                                           ResetCase{-196610, kEnded, false})); // failed: the program ends

} // namespace
} // namespace Vantor
