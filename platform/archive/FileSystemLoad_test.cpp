#include "platform/archive/FileSystem.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace Platform::Archive {
namespace {

using TestSupport::GoldenArchive;
using TestSupport::KitTest;
using TestSupport::WriteBytes;
using TestSupport::WriteText;

class LoadTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        WriteBytes(temp / "data_03_win.cpk", GoldenArchive());
        binder = BindNow(temp / "data_03_win.cpk");
        ASSERT_EQ(CreateLoader(&loader), Result::Ok);
    }

    std::string Loaded(int64_t size) const { return std::string(buffer.begin(), buffer.begin() + size); }

    BinderHandle binder = nullptr;
    LoaderHandle loader = nullptr;
    std::vector<char> buffer = std::vector<char>(64, '#');
};

TEST_F(LoadTest, LoadingIsSeenBeforeComplete) {
    EXPECT_EQ(StatusOf(loader), LoadStatus::Stopped);
    ASSERT_EQ(Load(loader, binder, "TEXT\\a.msg", 0, 3, buffer.data(), 32), Result::Ok);
    EXPECT_EQ(StatusOf(loader), LoadStatus::Loading);
    EXPECT_EQ(buffer[0], '#') << "nothing is read before the server step";
    int64_t size = -1;
    GetLoadedSize(loader, &size);
    EXPECT_EQ(size, 0);

    ExecuteServer();
    EXPECT_EQ(StatusOf(loader), LoadStatus::Complete);
    GetLoadedSize(loader, &size);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(Loaded(4), "abc#");

    const auto loads = Harness::Loads();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, "TEXT\\a.msg");
    EXPECT_EQ(loads[0].loaderIndex, 0);
    EXPECT_EQ(loads[0].loadedSize, 3);
    ASSERT_EQ(loads[0].steps.size(), 2u);
    EXPECT_EQ(loads[0].steps[0].status, 1);
    EXPECT_EQ(loads[0].steps[1].status, 2);
    EXPECT_EQ(loads[0].steps[1].serverStep, loads[0].steps[0].serverStep + 1);
    const auto counters = Harness::GetCounters();
    EXPECT_EQ(counters.loadsStarted, 1u);
    EXPECT_EQ(counters.loadsCompleted, 1u);
    EXPECT_EQ(counters.bytesRead, 3u);
}

TEST_F(LoadTest, LoaderCanBeReusedAfterCompletion) {
    ASSERT_EQ(Load(loader, binder, "text/a.msg", 0, 3, buffer.data(), 32), Result::Ok);
    EXPECT_EQ(Load(loader, binder, "text/a.msg", 0, 3, buffer.data(), 32), Result::InvalidArgument)
        << "a loader carries one load at a time";
    ExecuteServer();
    ASSERT_EQ(Load(loader, binder, "sprite/title.ems", 0, 11, buffer.data(), 32), Result::Ok);
    ExecuteServer();
    EXPECT_EQ(StatusOf(loader), LoadStatus::Complete);
    EXPECT_EQ(Loaded(11), "HELLO WORLD");
}

TEST_F(LoadTest, ReadsPartOfAnEntry) {
    const struct {
        int64_t offset;
        int64_t size;
        const char* expected;
    } cases[] = {
        {0, 11, "HELLO WORLD"}, {6, 5, "WORLD"}, {6, 100, "WORLD"}, {11, 5, ""}, {0, 0, ""},
    };
    for (const auto& c : cases) {
        std::fill(buffer.begin(), buffer.end(), '#');
        ASSERT_EQ(Load(loader, binder, "sprite/Title.ems", c.offset, c.size, buffer.data(), 32), Result::Ok);
        ExecuteServer();
        ASSERT_EQ(StatusOf(loader), LoadStatus::Complete);
        int64_t size = -1;
        GetLoadedSize(loader, &size);
        EXPECT_EQ(Loaded(size), c.expected) << c.offset << "+" << c.size;
        EXPECT_EQ(buffer[static_cast<size_t>(size)], '#');
    }
}

TEST_F(LoadTest, BadRequestsEndInErrorAtOnce) {
    const struct {
        const char* path;
        int64_t offset;
        int64_t size;
        int64_t bufferSize;
        bool nullBuffer;
        Result result;
        ErrorId error;
    } cases[] = {
        {"text/missing.msg", 0, 3, 32, false, Result::Failed, ErrorId::EntryNotFound},
        {"text/a.msg", 0, 3, 2, false, Result::InvalidArgument, ErrorId::InvalidLoad},
        {"text/a.msg", 4, 3, 32, false, Result::InvalidArgument, ErrorId::InvalidLoad},
        {"text/a.msg", -1, 3, 32, false, Result::InvalidArgument, ErrorId::InvalidLoad},
        {"text/a.msg", 0, 3, 32, true, Result::InvalidArgument, ErrorId::InvalidLoad},
    };
    for (const auto& c : cases) {
        sink.errors.clear();
        EXPECT_EQ(Load(loader, binder, c.path, c.offset, c.size, c.nullBuffer ? nullptr : buffer.data(), c.bufferSize),
                  c.result)
            << c.path << " " << c.offset;
        EXPECT_EQ(StatusOf(loader), LoadStatus::Error) << c.path << " " << c.offset;
        EXPECT_TRUE(sink.Has(c.error)) << c.path << " " << c.offset;
    }
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(Harness::GetCounters().loadsFailed, 5u);
}

TEST_F(LoadTest, PoolExhaustionGivesMinus102) {
    LoaderHandle second = nullptr;
    LoaderHandle third = nullptr;
    ASSERT_EQ(CreateLoader(&second), Result::Ok);
    ASSERT_EQ(CreateLoader(&third), Result::Ok);
    LoaderHandle fourth = reinterpret_cast<LoaderHandle>(&buffer);
    EXPECT_EQ(CreateLoader(&fourth), Result::NoFreeLoader);
    EXPECT_EQ(static_cast<int32_t>(Result::NoFreeLoader), -102);
    EXPECT_EQ(fourth, nullptr);
    EXPECT_TRUE(sink.Has(ErrorId::NoFreeLoader));
    EXPECT_EQ(Harness::LoadersInUse(), 3);

    ASSERT_EQ(DestroyLoader(second), Result::Ok);
    EXPECT_EQ(Harness::LoadersInUse(), 2);
    EXPECT_EQ(DestroyLoader(second), Result::InvalidArgument) << "a handle dies with DestroyLoader";
    EXPECT_EQ(CreateLoader(&fourth), Result::Ok);
    EXPECT_EQ(fourth, second) << "the freed slot is taken again";
    EXPECT_EQ(Harness::PeakLoadersInUse(), 3);
    EXPECT_EQ(Harness::GetCounters().loaderRefusals, 1u);
}

TEST_F(LoadTest, LoaderLimitCapsThePool) {
    Harness::SetLoaderLimit(1);
    LoaderHandle another = nullptr;
    EXPECT_EQ(CreateLoader(&another), Result::NoFreeLoader);
    Harness::SetLoaderLimit(0);
    EXPECT_EQ(CreateLoader(&another), Result::Ok);
}

TEST_F(LoadTest, InjectedReadFaultsEndInError) {
    Harness::InjectReadFault("TEXT/A.MSG");
    ASSERT_EQ(Load(loader, binder, "text\\a.msg", 0, 3, buffer.data(), 32), Result::Ok);
    EXPECT_EQ(StatusOf(loader), LoadStatus::Loading);
    ExecuteServer();
    EXPECT_EQ(StatusOf(loader), LoadStatus::Error);
    EXPECT_TRUE(sink.Has(ErrorId::ReadFailed));
    Harness::ClearFaults();

    Harness::FailNextReads(1);
    ASSERT_EQ(Load(loader, binder, "sprite/title.ems", 0, 11, buffer.data(), 32), Result::Ok);
    ExecuteServer();
    EXPECT_EQ(StatusOf(loader), LoadStatus::Error);
    ASSERT_EQ(Load(loader, binder, "sprite/title.ems", 0, 11, buffer.data(), 32), Result::Ok);
    ExecuteServer();
    EXPECT_EQ(StatusOf(loader), LoadStatus::Complete);
    EXPECT_EQ(Harness::GetCounters().loadsFailed, 2u);
}

TEST_F(LoadTest, FileRemovedAfterBindEndsInReadError) {
    WriteText(temp.Path() / "data_05_win.cpk" / "clip.usm", "frames");
    BinderHandle folder = BindNow(temp / "data_05_win.cpk");
    std::filesystem::remove(temp.Path() / "data_05_win.cpk" / "clip.usm");
    ASSERT_EQ(Load(loader, folder, "clip.usm", 0, 6, buffer.data(), 32), Result::Ok);
    ExecuteServer();
    EXPECT_EQ(StatusOf(loader), LoadStatus::Error);
    EXPECT_TRUE(sink.Has(ErrorId::ReadFailed));
}

TEST_F(LoadTest, FileShrunkAfterBindEndsInReadError) {
    WriteText(temp.Path() / "data_05_win.cpk" / "clip.usm", "frames");
    BinderHandle folder = BindNow(temp / "data_05_win.cpk");
    WriteText(temp.Path() / "data_05_win.cpk" / "clip.usm", "fr");
    ASSERT_EQ(Load(loader, folder, "clip.usm", 0, 6, buffer.data(), 32), Result::Ok);
    ExecuteServer();
    EXPECT_EQ(StatusOf(loader), LoadStatus::Error);
}

struct CipherProbe {
    int calls = 0;
    uint64_t length = 0;
    int32_t result = 0;
    static int32_t Run(void* userData, void* data, uint64_t length) {
        auto* probe = static_cast<CipherProbe*>(userData);
        ++probe->calls;
        probe->length = length;
        auto* bytes = static_cast<char*>(data);
        for (uint64_t i = 0; i < length; ++i) {
            bytes[i] = static_cast<char>(bytes[i] + 1);
        }
        return probe->result;
    }
};

TEST_F(LoadTest, DecryptCallbackSeesLoadedBytesBeforeCompletion) {
    CipherProbe probe;
    ASSERT_EQ(SetDecryptCallback(loader, &CipherProbe::Run, &probe), Result::Ok);
    ASSERT_EQ(Load(loader, binder, "text/a.msg", 0, 3, buffer.data(), 32), Result::Ok);
    EXPECT_EQ(probe.calls, 0);
    ExecuteServer();
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.length, 3u);
    EXPECT_EQ(StatusOf(loader), LoadStatus::Complete);
    EXPECT_EQ(Loaded(3), "bcd");
    EXPECT_TRUE(Harness::Loads().back().decryptCalled);

    probe.result = -1;
    ASSERT_EQ(Load(loader, binder, "text/a.msg", 0, 3, buffer.data(), 32), Result::Ok);
    ExecuteServer();
    EXPECT_EQ(StatusOf(loader), LoadStatus::Error);
    EXPECT_TRUE(sink.Has(ErrorId::DecryptFailed));
    EXPECT_EQ(Harness::Loads().back().decryptResult, -1);

    ASSERT_EQ(SetDecryptCallback(loader, nullptr, nullptr), Result::Ok);
    ASSERT_EQ(Load(loader, binder, "text/a.msg", 0, 3, buffer.data(), 32), Result::Ok);
    ExecuteServer();
    EXPECT_EQ(probe.calls, 2);
    EXPECT_EQ(Loaded(3), "abc");
    EXPECT_FALSE(Harness::Loads().back().decryptCalled);
    EXPECT_EQ(Harness::GetCounters().decryptCalls, 2u);
}

TEST_F(LoadTest, DestroyedLoaderNeverTouchesItsBuffer) {
    ASSERT_EQ(Load(loader, binder, "text/a.msg", 0, 3, buffer.data(), 32), Result::Ok);
    ASSERT_EQ(DestroyLoader(loader), Result::Ok);
    ExecuteServer();
    EXPECT_EQ(buffer[0], '#');
    const auto loads = Harness::Loads();
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().steps.back().status, static_cast<int32_t>(LoadStatus::Stopped));
    EXPECT_EQ(Harness::LoadersInUse(), 0);
}

TEST_F(LoadTest, LoadsThroughNullAndDirectoryBinders) {
    WriteText(temp.Path() / "loose" / "Note.txt", "loose text");
    const std::string absolute = temp / "loose/note.TXT";
    ASSERT_EQ(Load(loader, nullptr, absolute.c_str(), 0, 10, buffer.data(), 32), Result::Ok);
    ExecuteServer();
    EXPECT_EQ(StatusOf(loader), LoadStatus::Complete);
    EXPECT_EQ(Loaded(10), "loose text");

    BinderHandle directory = nullptr;
    ASSERT_EQ(CreateBinder(&directory), Result::Ok);
    BindId id = kNoBind;
    const std::string root = temp / "loose";
    ASSERT_EQ(BindDirectory(directory, root.c_str(), &id), Result::Ok);
    ExecuteServer();
    ASSERT_EQ(Load(loader, directory, "../loose/Note.txt", 0, 10, buffer.data(), 32), Result::Failed);
    EXPECT_EQ(StatusOf(loader), LoadStatus::Error);
    ASSERT_EQ(Load(loader, directory, "NOTE.txt", 0, 10, buffer.data(), 32), Result::Ok);
    ExecuteServer();
    EXPECT_EQ(StatusOf(loader), LoadStatus::Complete);
}

// The server thread is inside the load (in the callback) when DestroyLoader is called: the call
// waits for it and the load never completes.
TEST_F(LoadTest, DestroyLoaderWaitsForTheServer) {
    struct Gate {
        std::atomic<bool> entered{false};
        std::atomic<bool> destroyStarted{false};
        std::atomic<int> returned{0};
        static int32_t Run(void* userData, void*, uint64_t) {
            auto* gate = static_cast<Gate*>(userData);
            gate->entered = true;
            while (!gate->destroyStarted) {
                std::this_thread::yield();
            }
            // Gives DestroyLoader time to start waiting; the outcome does not depend on how long.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ++gate->returned;
            return 0;
        }
    } gate;
    Harness::SetManualServer(false);
    ASSERT_EQ(SetDecryptCallback(loader, &Gate::Run, &gate), Result::Ok);
    ASSERT_EQ(Load(loader, binder, "text/a.msg", 0, 3, buffer.data(), 32), Result::Ok);
    while (!gate.entered) {
        std::this_thread::yield();
    }
    gate.destroyStarted = true;
    ASSERT_EQ(DestroyLoader(loader), Result::Ok);
    EXPECT_EQ(gate.returned.load(), 1) << "DestroyLoader returned while the server still used the buffer";
    const auto steps = Harness::Loads().back().steps;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].status, static_cast<int32_t>(LoadStatus::Stopped));
    EXPECT_EQ(Harness::GetCounters().loadsCompleted, 0u);
}

// Without manual-server mode the server thread finishes loads; nobody calls ExecuteServer.
TEST_F(LoadTest, ServerThreadFinishesLoadsWithoutSteps) {
    Harness::SetManualServer(false);
    std::vector<char> big(1 << 20);
    WriteBytes(temp.Path() / "big" / "blob.bin", std::vector<uint8_t>(big.size(), 0x5A));
    BinderHandle folder = nullptr;
    const BindId id = StartArchiveBind(temp / "big", &folder);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    BindStatus bindStatus = BindStatus::Binding;
    while (bindStatus == BindStatus::Binding && std::chrono::steady_clock::now() < limit) {
        std::this_thread::yield();
        GetBindStatus(id, &bindStatus);
    }
    ASSERT_EQ(bindStatus, BindStatus::Complete);
    ASSERT_EQ(Load(loader, folder, "blob.bin", 0, static_cast<int64_t>(big.size()), big.data(),
                   static_cast<int64_t>(big.size())),
              Result::Ok);
    while (StatusOf(loader) == LoadStatus::Loading && std::chrono::steady_clock::now() < limit) {
        std::this_thread::yield();
    }
    ASSERT_EQ(StatusOf(loader), LoadStatus::Complete);
    EXPECT_EQ(big.front(), 0x5A);
    EXPECT_EQ(big.back(), 0x5A);
    EXPECT_EQ(Harness::GetCounters().serverSteps, 1u) << "only the fixture's own step";
}

} // namespace
} // namespace Platform::Archive
