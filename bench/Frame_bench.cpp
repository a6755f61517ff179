// Whole frames of the game on its first screen ("EventMenuAdvertiseMenu") through the program's
// application, with the D3D11 device over the gpu stand-in: game step, engine layer, command
// execution and present, with frame pacing off (its wait spins). The sample resource tree is
// written into a temporary folder, where the program runs. In the same run, a plain memset of as
// many bytes as one frame's clears write (the cleared views are display 0's colour and depth
// targets, 4 bytes a texel; the clears are counted from the stand-in's call log over one frame).
// Counters: "ratio_to_clear_memset" (goal: at most 1.5) and, for information,
// "frame_share_percent", the frame's CPU time as a share of a 60 Hz frame (16.7 ms).

#include "engine/core/Application.h"
#include "engine/core/DisplaySettings.h"
#include "engine/core/LogTestSupport.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "game/spine/Program.h"

#include "platform/gpu/Harness.h"
#include "platform/os/OsHarness.h"
#include "platform/steam/Steam.h"
#include "tools/SampleData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kFrameBenchMicroseconds = 1000000.0 / 60.0;

bool FrameBenchTitleIsActive() {
    return Vantor::Testing::LogHas("Event", "\"EventMenuAdvertiseMenu\" active");
}

double ProcessCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void BM_FrameOnTitle(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velk-bench-frame-" + std::to_string(::getpid()));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::remove_all(folder);
    std::string error;
    if (!::Velk::Tools::SampleData::Write(folder, &error, ::Velk::Tools::SampleCards::Small)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Platform::Os::Harness::SetModuleFileName((folder / "velk").u16string());
    std::filesystem::current_path(folder);
    Platform::Steam::Init();
    Vantor::Application& application = *Vantor::Application::GetInstance();
    if (application.Initialize(0, nullptr, Vantor::Velk::BuildLayerChain()) != 0 ||
        application.GetGraphicsDevice() == nullptr) {
        state.SkipWithError("start-up failed");
    } else {
        Vantor::DisplaySettings settings = application.GetDisplaySettings();
        settings.updateRate = 0.0f; // the highest possible rate: no pacing
        settings.renderRate = 0.0f;
        settings.vsync = 0;
        application.SetDisplaySettings(settings);
        for (int frame = 0; frame < 6000 && !FrameBenchTitleIsActive(); ++frame) {
            application.RunFrame();
        }
        if (!FrameBenchTitleIsActive()) {
            state.SkipWithError("the first screen was not reached");
        } else {
            // One frame with the call log on: how many views its clears write.
            Platform::Gpu::Harness::SetRecording(true);
            Platform::Gpu::Harness::ClearLogs();
            application.RunFrame();
            const size_t clears = Platform::Gpu::Harness::CountCalls(Platform::Gpu::Call::ClearRenderTargetView) +
                                  Platform::Gpu::Harness::CountCalls(Platform::Gpu::Call::ClearDepthStencilView);
            Platform::Gpu::Harness::SetRecording(false);
            const Vantor::NativeDevice native = Vantor::CurrentNativeDevice();
            const size_t clearBytes =
                clears * static_cast<size_t>(native.backBufferWidth) * native.backBufferHeight * 4;

            const double cpuStart = ProcessCpuMicroseconds();
            const auto start = std::chrono::steady_clock::now();
            for (auto _ : state) {
                application.RunFrame();
            }
            const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
            const double iterations = static_cast<double>(state.iterations());
            const double perFrame = elapsed.count() / iterations;
            const double cpuPerFrame = (ProcessCpuMicroseconds() - cpuStart) / iterations;

            std::vector<uint8_t> target(clearBytes > 0 ? clearBytes : 1);
            constexpr int kMemsetRounds = 50;
            const auto memsetStart = std::chrono::steady_clock::now();
            for (int i = 0; i < kMemsetRounds; ++i) {
                std::memset(target.data(), i, clearBytes);
                benchmark::DoNotOptimize(target.data());
                benchmark::ClobberMemory();
            }
            const std::chrono::duration<double, std::micro> memsetElapsed =
                std::chrono::steady_clock::now() - memsetStart;
            const double memsetPerFrame = memsetElapsed.count() / kMemsetRounds;

            state.counters["clear_views"] = static_cast<double>(clears);
            state.counters["clear_memset_us"] = memsetPerFrame;
            state.counters["ratio_to_clear_memset"] = memsetPerFrame > 0.0 ? perFrame / memsetPerFrame : 0.0;
            state.counters["frame_share_percent"] = cpuPerFrame / kFrameBenchMicroseconds * 100.0;
        }
    }
    application.Terminate();
    Platform::Steam::Shutdown();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_FrameOnTitle)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace
