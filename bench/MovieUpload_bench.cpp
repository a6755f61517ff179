// Speed of movie frame uploads: MoviePlayer::UploadFrame of a 1280 x 720 frame against write-discard
// maps of the same three planes through the gpu stand-in with a direct copy of the frame into them
// (goal: under 1.2x, no intermediate buffer), and against a plain copy of the three planes.

#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderManager.h"
#include "game/resource/MoviePlayer.h"
#include "platform/archive/FileSystem.h"
#include "platform/movie/MovieKit.h"
#include "platform/os/OsHarness.h"
#include "tools/MovieFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kMovieBenchWidth = 1280;
constexpr uint32_t kMovieBenchHeight = 720;

struct MovieBenchSetup {
    MovieBenchSetup() {
        device.Create();
        Vantor::RenderManager::GetInstance().Initialize(Vantor::RenderManagerParams());
        Platform::Os::SetClockSource(&clock);
        int32_t size = 0;
        Platform::Archive::LibraryConfig config;
        Platform::Archive::CalculateLibraryWorkSize(config, &size);
        archiveWork.assign(static_cast<size_t>(size), 0);
        Platform::Archive::InitializeLibrary(config, archiveWork.data(), size);
        path = std::filesystem::temp_directory_path() / ("velk-movie-bench-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".usm");
        Velk::Tools::MovieFileSpec spec;
        spec.width = kMovieBenchWidth;
        spec.height = kMovieBenchHeight;
        spec.frameCount = 1u << 30;
        spec.pattern = true;
        const std::vector<uint8_t> file = Velk::Tools::BuildMovieFile(spec);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                    static_cast<std::streamsize>(file.size()));
        player.Initialize();
        player.StartAndPlay(path.string());
        for (int i = 0; i < 10 && player.GetState() != Vantor::Velk::MoviePlayer::kPlaying; ++i) {
            player.stepRequest = 1;
            player.Tick();
        }
        player.stepRequest = 1;
        player.Tick();
    }
    ~MovieBenchSetup() {
        player.Shutdown();
        Platform::Archive::FinalizeLibrary();
        Platform::Os::SetClockSource(nullptr);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        Vantor::RenderManager::GetInstance().Shutdown();
        objects.Shutdown();
    }

    Vantor::PublishedTestDevice device;
    Vantor::GpuObjectManager objects;
    Platform::Os::Harness::ManualClock clock;
    std::vector<uint8_t> archiveWork;
    std::filesystem::path path;
    Vantor::Velk::MoviePlayer player;
};

void BM_MoviePlayerUploadFrame(benchmark::State& state) {
    MovieBenchSetup setup;
    for (auto _ : state) {
        setup.clock.AdvanceMilliseconds(34);
        setup.player.UploadFrame();
    }
    state.SetBytesProcessed(state.iterations() * kMovieBenchWidth * kMovieBenchHeight * 3 / 2);
}
BENCHMARK(BM_MoviePlayerUploadFrame);

void BM_MapAndCopyThreePlanes(benchmark::State& state) {
    MovieBenchSetup setup;
    const Vantor::Velk::MoviePlaneSet& set = setup.player.GetPlaneSet(0);
    const std::vector<uint8_t> frame(kMovieBenchWidth * kMovieBenchHeight * 3 / 2, 7);
    const uint32_t widths[3] = {kMovieBenchWidth, kMovieBenchWidth / 2, kMovieBenchWidth / 2};
    const uint32_t heights[3] = {kMovieBenchHeight, kMovieBenchHeight / 2, kMovieBenchHeight / 2};
    for (auto _ : state) {
        size_t source = 0;
        for (int i = 0; i < 3; ++i) {
            Vantor::MappedTexture mapped;
            if (set.planes[i] == nullptr || set.planes[i]->Map(0, 0, &mapped) != 0) {
                continue;
            }
            auto* target = static_cast<uint8_t*>(mapped.data);
            for (uint32_t row = 0; row < heights[i]; ++row) {
                std::memcpy(target + static_cast<size_t>(row) * mapped.rowPitch, frame.data() + source, widths[i]);
                source += widths[i];
            }
            set.planes[i]->Unmap(0, 0);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_MapAndCopyThreePlanes);

void BM_PlainCopyOfThePlanes(benchmark::State& state) {
    const std::vector<uint8_t> frame(kMovieBenchWidth * kMovieBenchHeight * 3 / 2, 7);
    std::vector<uint8_t> target(frame.size());
    for (auto _ : state) {
        std::memcpy(target.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_PlainCopyOfThePlanes);

} // namespace
