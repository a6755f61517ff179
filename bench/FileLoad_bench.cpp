// Loading a 64 MiB archive entry through the game's file access (FileLoader::Request polled until
// loaded, and FileHandle::OpenSync), against a plain read of the same bytes into a new buffer. The
// archive is packed into a temporary folder, which is the working folder while the benchmarks run,
// and removed at exit. The counter "vs_plain_read" of each file-access benchmark is its mean time
// divided by the mean time of BM_PlainRead (run first; when filtered out, a block of plain reads is
// timed first). Goal: at most 1.5.

#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "platform/archive/FileSystem.h"
#include "tools/ArchivePacker.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Vantor::Velk::CpkBinderManager;
using Vantor::Velk::FileHandle;
using Vantor::Velk::FileLoader;

constexpr uint32_t kEntrySize = 64u << 20;
constexpr const char* kEntryPath = "resource/Battle/stage/field.bin";
constexpr const char* kEntryInArchive = "stage/field.bin";
constexpr int32_t kLoaded = 6;
constexpr int32_t kLoading = 4;

class BenchFiles {
public:
    BenchFiles() {
        m_previousFolder = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path() / ("velk-bench-file-load-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::filesystem::current_path(m_folder);

        Velk::Tools::ArchivePacker packer;
        packer.Add("small.txt", std::vector<uint8_t>(100, 'x'));
        std::vector<uint8_t> data(kEntrySize);
        for (size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        }
        packer.Add(kEntryInArchive, std::move(data));
        std::string error;
        if (!packer.WriteFile(m_folder / Vantor::Velk::ArchiveTable[0].archiveFile, &error)) {
            m_error = error;
            return;
        }
        m_manager.reset(new CpkBinderManager());
        if (m_manager->Initialize() != 1 || m_manager->GetBinder(0) == nullptr) {
            m_error = "cannot bind the archive";
            return;
        }
        m_entryOffset = FindEntryOffset();
        // Warm the page cache.
        ReadPlain();
    }

    ~BenchFiles() {
        m_manager.reset();
        std::error_code ignored;
        std::filesystem::current_path(m_previousFolder, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::string& Error() const { return m_error; }

    // The same bytes with open and pread into a new buffer, as a plain reader would.
    bool ReadPlain() {
        const std::string path = (m_folder / Vantor::Velk::ArchiveTable[0].archiveFile).string();
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return false;
        }
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[kEntrySize + 32]);
        uint64_t done = 0;
        while (done < kEntrySize) {
            const ssize_t got =
                ::pread(descriptor, buffer.get() + done, kEntrySize - done, static_cast<off_t>(m_entryOffset + done));
            if (got <= 0) {
                break;
            }
            done += static_cast<uint64_t>(got);
        }
        ::close(descriptor);
        benchmark::DoNotOptimize(buffer.get());
        return done == kEntrySize;
    }

    static bool Request() {
        FileHandle* handle = FileLoader::GetInstance().Request(kEntryPath, 0x4000, nullptr, 0, 0);
        if (handle == nullptr) {
            return false;
        }
        int32_t state = handle->GetState();
        while (state == kLoading) {
            std::this_thread::yield();
            state = handle->GetState();
        }
        const bool loaded = state == kLoaded && handle->GetSize() == kEntrySize;
        benchmark::DoNotOptimize(handle->GetData());
        handle->Destroy();
        return loaded;
    }

    static bool OpenSync() {
        FileHandle* handle = FileHandle::Create();
        const bool loaded = handle != nullptr && handle->OpenSync(kEntryPath, 0x4000, nullptr, 0) == 1;
        if (handle != nullptr) {
            benchmark::DoNotOptimize(handle->GetData());
            handle->Destroy();
        }
        return loaded;
    }

private:
    // The entry's data offset in the archive file, as the archive reports it.
    static uint64_t FindEntryOffset();

    std::filesystem::path m_previousFolder;
    std::filesystem::path m_folder;
    std::string m_error;
    std::unique_ptr<CpkBinderManager> m_manager;
    uint64_t m_entryOffset = 0;
};

using Clock = std::chrono::steady_clock;

double g_plainReadSeconds = 0.0;

BenchFiles& Shared() {
    static BenchFiles files;
    return files;
}

uint64_t BenchFiles::FindEntryOffset() {
    Platform::Archive::EntryInfo info;
    bool found = false;
    Platform::Archive::FindEntry(CpkBinderManager::GetInstance()->GetBinder(0), kEntryInArchive, &info, &found);
    return found ? info.offset : 0;
}

void BM_PlainRead(benchmark::State& state) {
    BenchFiles& files = Shared();
    if (!files.Error().empty()) {
        state.SkipWithError(files.Error().c_str());
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!files.ReadPlain()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    if (state.iterations() > 0) {
        g_plainReadSeconds =
            std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

template <bool (*Load)()> void TimeAgainstPlainRead(benchmark::State& state) {
    BenchFiles& files = Shared();
    if (!files.Error().empty()) {
        state.SkipWithError(files.Error().c_str());
        return;
    }
    if (g_plainReadSeconds <= 0.0) {
        constexpr int kReads = 8;
        const auto plainStart = Clock::now();
        for (int i = 0; i < kReads; ++i) {
            files.ReadPlain();
        }
        g_plainReadSeconds = std::chrono::duration<double>(Clock::now() - plainStart).count() / kReads;
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!Load()) {
            state.SkipWithError("load failed");
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
    if (state.iterations() > 0 && g_plainReadSeconds > 0.0) {
        state.counters["vs_plain_read"] = seconds / static_cast<double>(state.iterations()) / g_plainReadSeconds;
    }
}

void BM_FileLoaderRequest(benchmark::State& state) {
    TimeAgainstPlainRead<&BenchFiles::Request>(state);
}
BENCHMARK(BM_FileLoaderRequest)->Unit(benchmark::kMillisecond);

void BM_FileHandleOpenSync(benchmark::State& state) {
    TimeAgainstPlainRead<&BenchFiles::OpenSync>(state);
}
BENCHMARK(BM_FileHandleOpenSync)->Unit(benchmark::kMillisecond);

} // namespace
