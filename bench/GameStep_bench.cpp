// One 60 Hz game step with the game idle on its first screen ("EventMenuAdvertiseMenu"): the
// start-up task system's run, the unit placement tool's step, the game root's update (clock, input, sound, services, the event
// tree) and the file loader's step, as the game and engine layers run them every frame. The
// sample resource tree is written into a temporary folder, which is the working folder while the
// benchmark runs. The counter "frame_share_percent" is the step's mean time as a share of one
// 60 Hz frame (16.7 ms). Goal: under 2.

#include "engine/core/Log.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileLoader.h"
#include "game/spine/GameHost.h"
#include "game/spine/GameRoot.h"
#include "game/spine/UnitPlacementTool.h"

#include "platform/steam/Steam.h"
#include "tools/SampleData.h"
#include "engine/core/LogTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Vantor::Velk::CpkBinderManager;
using Vantor::Velk::FileLoader;
using Vantor::Velk::GameHost;
using Vantor::Velk::GameRoot;

constexpr double kFrameMicroseconds = 1000000.0 / 60.0;

bool TitleIsActive() {
    return Vantor::Testing::LogHas("Event", "\"EventMenuAdvertiseMenu\" active");
}

void Step(GameRoot& root) {
    if (root.userTaskSystem != nullptr) {
        root.userTaskSystem->Run();
    }
    if (root.rootHelper != nullptr && root.rootHelper->GetTool() != nullptr) {
        root.rootHelper->GetTool()->Update();
    }
    root.Update();
    FileLoader::GetInstance().Update();
}

void BM_GameStepOnTitle(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velk-bench-step-" + std::to_string(::getpid()));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::remove_all(folder);
    std::string error;
    if (!::Velk::Tools::SampleData::Write(folder, &error, ::Velk::Tools::SampleCards::Small)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::filesystem::current_path(folder);
    Platform::Steam::Init();
    auto* binders = new CpkBinderManager();
    binders->Initialize();
    {
        GameHost host;
        GameRoot& root = *host.GetRoot();
        if (root.Initialize() != 0 || root.CreateManagers() != 0) {
            state.SkipWithError("start-up failed");
        } else {
            // Start up until the first screen is active and the start-up task has ended.
            for (int frame = 0; frame < 6000 && (!TitleIsActive() || root.userTask != nullptr); ++frame) {
                Step(root);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!TitleIsActive()) {
                state.SkipWithError("the first screen was not reached");
            } else {
                const auto start = std::chrono::steady_clock::now();
                for (auto _ : state) {
                    Step(root);
                }
                const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
                const double perStep = elapsed.count() / static_cast<double>(state.iterations());
                state.counters["frame_share_percent"] = perStep / kFrameMicroseconds * 100.0;
            }
        }
        root.DestroyManagers();
        root.Finalize();
    }
    binders->Finalize();
    delete binders;
    Platform::Steam::Shutdown();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_GameStepOnTitle)->Unit(benchmark::kMicrosecond);

} // namespace
