// Loading a 64 MiB archive entry through the archive kit, against a plain read of the same bytes.
// The archive is packed into a temporary folder at start and removed at exit. The counter
// "vs_plain_read" of BM_ArchiveLoad is its mean time divided by the mean time of BM_PlainRead (run
// before it; when filtered out, a block of plain reads is timed first). Goal: at most 1.5. The two
// are timed in separate loops: alternating them within one loop slows whichever read follows the
// other's, which says nothing about the kit.

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "tools/ArchivePacker.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace Archive = Platform::Archive;

constexpr uint32_t kEntrySize = 64u << 20;
constexpr const char* kEntryPath = "battle/stage/field.bin";

// The packed archive, the kit brought up on it, and a buffer for the entry.
class BenchArchive {
public:
    BenchArchive() {
        m_folder = std::filesystem::temp_directory_path() / ("velk-bench-archive-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_path = (m_folder / "data_00_win.cpk").string();

        Velk::Tools::ArchivePacker packer;
        packer.Add("battle/small.txt", std::vector<uint8_t>(100, 'x'));
        std::vector<uint8_t> data(kEntrySize);
        for (size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        }
        packer.Add(kEntryPath, std::move(data));
        std::string error;
        if (!packer.WriteFile(m_path, &error)) {
            m_error = error;
            return;
        }

        Archive::LibraryConfig config;
        config.numLoaders = 4;
        int32_t size = 0;
        Archive::CalculateLibraryWorkSize(config, &size);
        m_libraryWork.resize(static_cast<size_t>(size));
        if (Archive::InitializeLibrary(config, m_libraryWork.data(), size) != Archive::Result::Ok) {
            m_error = "cannot initialise the kit";
            return;
        }
        Archive::CreateBinder(&m_binder);
        int32_t analysisSize = 0;
        Archive::CalculateAnalysisWorkSize(m_path.c_str(), &analysisSize);
        std::vector<uint8_t> analysis(static_cast<size_t>(analysisSize));
        int32_t bindSize = 0;
        if (Archive::AnalyzeArchive(m_path.c_str(), analysis.data(), analysisSize, &bindSize) != Archive::Result::Ok) {
            m_error = "cannot analyse the archive";
            return;
        }
        m_bindWork.resize(static_cast<size_t>(bindSize));
        Archive::BindId id = Archive::kNoBind;
        Archive::BindArchive(m_binder, m_path.c_str(), m_bindWork.data(), bindSize, &id);
        Archive::BindStatus status = Archive::BindStatus::Binding;
        while (status == Archive::BindStatus::Binding) {
            std::this_thread::yield();
            Archive::GetBindStatus(id, &status);
        }
        Archive::EntryInfo info;
        bool found = false;
        Archive::FindEntry(m_binder, kEntryPath, &info, &found);
        if (status != Archive::BindStatus::Complete || !found) {
            m_error = "bind failed";
            return;
        }
        m_entryOffset = info.offset;
        m_buffer.resize(kEntrySize + 32);
        // Warm the page cache and the buffer's pages so that neither benchmark pays for them.
        ReadPlain();
        LoadThroughKit();
    }

    ~BenchArchive() {
        if (Platform::Archive::Harness::IsInitialized()) {
            Archive::FinalizeLibrary();
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::string& Error() const { return m_error; }

    // Through the kit: loader, load, wait for the server thread, loader back to the pool.
    bool LoadThroughKit() {
        Archive::LoaderHandle loader = nullptr;
        if (Archive::CreateLoader(&loader) != Archive::Result::Ok) {
            return false;
        }
        Archive::Load(loader, m_binder, kEntryPath, 0, kEntrySize, m_buffer.data(),
                      static_cast<int64_t>(m_buffer.size()));
        Archive::LoadStatus status = Archive::LoadStatus::Loading;
        while (status == Archive::LoadStatus::Loading) {
            std::this_thread::yield();
            Archive::GetLoadStatus(loader, &status);
        }
        Archive::DestroyLoader(loader);
        return status == Archive::LoadStatus::Complete;
    }

    // The same bytes with open and pread.
    bool ReadPlain() {
        const int descriptor = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return false;
        }
        uint64_t done = 0;
        while (done < kEntrySize) {
            const ssize_t got = ::pread(descriptor, m_buffer.data() + done, kEntrySize - done,
                                        static_cast<off_t>(m_entryOffset + done));
            if (got <= 0) {
                break;
            }
            done += static_cast<uint64_t>(got);
        }
        ::close(descriptor);
        return done == kEntrySize;
    }

    const uint8_t* Data() const { return m_buffer.data(); }

private:
    std::filesystem::path m_folder;
    std::string m_path;
    std::string m_error;
    std::vector<uint8_t> m_libraryWork;
    std::vector<uint8_t> m_bindWork;
    std::vector<uint8_t> m_buffer;
    Archive::BinderHandle m_binder = nullptr;
    uint64_t m_entryOffset = 0;
};

using Clock = std::chrono::steady_clock;

// Mean seconds of one plain read, from BM_PlainRead.
double g_plainReadSeconds = 0.0;

BenchArchive& Shared() {
    static BenchArchive archive;
    return archive;
}

void BM_PlainRead(benchmark::State& state) {
    BenchArchive& archive = Shared();
    if (!archive.Error().empty()) {
        state.SkipWithError(archive.Error().c_str());
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!archive.ReadPlain()) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(archive.Data());
    }
    if (state.iterations() > 0) {
        g_plainReadSeconds =
            std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_ArchiveLoad(benchmark::State& state) {
    BenchArchive& archive = Shared();
    if (!archive.Error().empty()) {
        state.SkipWithError(archive.Error().c_str());
        return;
    }
    if (g_plainReadSeconds <= 0.0) {
        constexpr int kReads = 8;
        const auto plainStart = Clock::now();
        for (int i = 0; i < kReads; ++i) {
            archive.ReadPlain();
        }
        g_plainReadSeconds = std::chrono::duration<double>(Clock::now() - plainStart).count() / kReads;
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!archive.LoadThroughKit()) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(archive.Data());
    }
    const double kitSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
    if (state.iterations() > 0 && g_plainReadSeconds > 0.0) {
        state.counters["vs_plain_read"] = kitSeconds / static_cast<double>(state.iterations()) / g_plainReadSeconds;
    }
}
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond);

} // namespace
