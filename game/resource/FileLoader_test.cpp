#include "game/resource/FileLoader.h"

#include "game/resource/ArchiveFile.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoaderTestSupport.h"

#include "engine/core/Heap.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

namespace Harness = Platform::Archive::Harness;
using TestSupport::ArchiveTest;
using TestSupport::Bytes;
using ::Velk::Tools::PackEntry;

constexpr int32_t kLoading = 4;
constexpr int32_t kLoaded = 6;
constexpr int32_t kFailed = -1;

std::string Text(const FileHandle& handle) {
    return std::string(static_cast<const char*>(handle.GetData()), static_cast<size_t>(handle.GetSize()));
}

// Destroys a handle at the end of a scope.
struct HandleGuard {
    explicit HandleGuard(FileHandle* h) : handle(h) {}
    ~HandleGuard() {
        if (handle) {
            handle->Destroy();
        }
    }
    FileHandle* operator->() const { return handle; }
    FileHandle* handle;
};

class FileLoaderTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        WriteArchive(1, {
                            {"text/hello.txt", Bytes("hello, archive"), false, ""},
                            {"empty.bin", {}, false, ""},
                            {"size31.bin", std::vector<uint8_t>(31, 'a'), false, ""},
                            {"size32.bin", std::vector<uint8_t>(32, 'b'), false, ""},
                            {"secret.txt", Bytes(kSecret), true, ""},
                            {"marked.txt", Bytes("CRIL plain text left as loaded"), true, ""},
                            {"other.bin", Bytes("not for the cipher"), false, "CRI_CFATTR:OTHER"},
                        });
        WriteArchive(3, {{"title.xml", Bytes("<title/>"), false, ""}});
    }

    // Requests the path and steps the server until the load ends; returns the states seen.
    std::vector<int32_t> RequestAndWait(FileHandle* handle) {
        std::vector<int32_t> states{handle->GetState()};
        for (int step = 0; step < 100 && states.back() == kLoading; ++step) {
            Platform::Archive::ExecuteServer();
            states.push_back(handle->GetState());
        }
        return states;
    }

    static constexpr const char* kSecret = "this text is stored enciphered in the archive";
};

TEST_F(FileLoaderTest, RequestIsLoadingUntilTheServerStepThenLoaded) {
    Harness::SetManualServer(true);
    ASSERT_EQ(StartManager(), 1);
    HandleGuard handle(
        FileLoader::GetInstance().Request("resource/common/text/hello.txt", kFileRequestFlags, nullptr, 0, 0));
    ASSERT_NE(handle.handle, nullptr);
    EXPECT_EQ(handle->GetState(), kLoading);
    EXPECT_EQ(handle->GetState(), kLoading); // polling alone does not finish it
    EXPECT_FALSE(handle->IsLoaded());
    Platform::Archive::ExecuteServer();
    EXPECT_EQ(handle->GetState(), kLoaded);
    EXPECT_TRUE(handle->IsLoaded());
    EXPECT_FALSE(handle->IsFailed());
    EXPECT_EQ(handle->GetError(), 0);
    EXPECT_EQ(Text(*handle.handle), "hello, archive");
    EXPECT_STREQ(handle->GetPath(), "resource/common/text/hello.txt");
    EXPECT_EQ(handle->GetBuffer(), handle->GetData());
    EXPECT_EQ(static_cast<const char*>(handle->GetData())[handle->GetSize()], '\0');
    EXPECT_EQ(handle->Query(), 0);
    // The load went to the archive with the path after the prefix.
    EXPECT_EQ(Harness::Loads().back().path, "text/hello.txt");
    EXPECT_EQ(Harness::LoadersInUse(), 0); // the finished load gave its loader back
}

TEST_F(FileLoaderTest, RequestFinishesWithTheServerThread) {
    ASSERT_EQ(StartManager(), 1);
    HandleGuard handle(FileLoader::GetInstance().Request("resource/Menu/title.xml", kFileRequestFlags, nullptr, 0, 0));
    while (handle->GetState() == kLoading) {
        Platform::Os::Sleep(1);
    }
    EXPECT_EQ(handle->GetState(), kLoaded);
    EXPECT_EQ(Text(*handle.handle), "<title/>");
}

TEST_F(FileLoaderTest, FailuresGiveTheirErrorCodes) {
    ASSERT_EQ(StartManager(), 1);
    struct Case {
        const char* path;
        int32_t error;
    };
    const Case cases[] = {
        {"resource/common/missing.txt", -7}, // entry missing
        {"resource/Battle/a.emd", -7},       // archive not present, so not bound
        {"resource/nowhere/a.txt", -7},      // outside every prefix
        {"resource/", -7},                   // nine characters
        {"short", -7},
    };
    for (const Case& test : cases) {
        HandleGuard handle(FileLoader::GetInstance().Request(test.path, kFileRequestFlags, nullptr, 0, 0));
        ASSERT_NE(handle.handle, nullptr);
        EXPECT_EQ(handle->GetState(), kFailed) << test.path;
        EXPECT_EQ(handle->GetError(), test.error) << test.path;
        EXPECT_TRUE(handle->IsFailed());
    }
}

TEST_F(FileLoaderTest, ExhaustedLoaderPoolGivesMinus102) {
    Harness::SetManualServer(true);
    ASSERT_EQ(StartManager(), 1);
    Harness::SetLoaderLimit(2);
    HandleGuard first(FileLoader::GetInstance().Request("resource/common/text/hello.txt", 0x4000, nullptr, 0, 0));
    HandleGuard second(FileLoader::GetInstance().Request("resource/common/size31.bin", 0x4000, nullptr, 0, 0));
    HandleGuard third(FileLoader::GetInstance().Request("resource/common/size32.bin", 0x4000, nullptr, 0, 0));
    EXPECT_EQ(first->GetState(), kLoading);
    EXPECT_EQ(second->GetState(), kLoading);
    EXPECT_EQ(third->GetState(), kFailed);
    EXPECT_EQ(third->GetError(), -102);
    Platform::Archive::ExecuteServer();
    EXPECT_EQ(first->GetState(), kLoaded);
    EXPECT_EQ(second->GetState(), kLoaded);
    // The loaders are free again, so a new request goes through.
    HandleGuard fourth(FileLoader::GetInstance().Request("resource/common/size32.bin", 0x4000, nullptr, 0, 0));
    EXPECT_EQ(fourth->GetState(), kLoading);
}

TEST_F(FileLoaderTest, KitReadErrorFailsWithMinus1) {
    Harness::SetManualServer(true);
    ASSERT_EQ(StartManager(), 1);
    Harness::InjectReadFault("text/hello.txt");
    HandleGuard handle(FileLoader::GetInstance().Request("resource/common/text/hello.txt", 0x4000, nullptr, 0, 0));
    EXPECT_EQ(RequestAndWait(handle.handle), (std::vector<int32_t>{kLoading, kFailed}));
    EXPECT_EQ(handle->GetError(), -1);
}

TEST_F(FileLoaderTest, OwnedBuffersLeaveRoomForATerminatingZero) {
    EXPECT_EQ(ArchiveFile::OwnedBufferSize(0), 32u);
    EXPECT_EQ(ArchiveFile::OwnedBufferSize(31), 32u);
    EXPECT_EQ(ArchiveFile::OwnedBufferSize(32), 64u);
    EXPECT_EQ(ArchiveFile::OwnedBufferSize(33), 64u);
    ASSERT_EQ(StartManager(), 1);
    for (const char* path : {"resource/common/empty.bin", "resource/common/size31.bin", "resource/common/size32.bin"}) {
        FileHandle* handle = FileHandle::Create();
        ASSERT_EQ(handle->OpenSync(path, 0x4000, nullptr, 0), 1) << path;
        const auto* data = static_cast<const uint8_t*>(handle->GetData());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
        EXPECT_EQ(data[handle->GetSize()], 0) << path;
        EXPECT_TRUE(handle->File()->OwnsBuffer());
        handle->Destroy();
    }
}

TEST_F(FileLoaderTest, CallerBufferReceivesTheDataAndStaysTheCallers) {
    ASSERT_EQ(StartManager(), 1);
    std::vector<char> buffer(64, 'x');
    FileHandle* handle = FileHandle::Create();
    ASSERT_EQ(handle->OpenSync("resource/common/text/hello.txt", 0x4000, buffer.data(), buffer.size()), 1);
    EXPECT_EQ(handle->GetData(), buffer.data());
    EXPECT_FALSE(handle->File()->OwnsBuffer());
    EXPECT_EQ(std::string(buffer.data(), 14), "hello, archive");
    handle->Destroy(); // does not free the caller's buffer
    EXPECT_EQ(buffer[14], 'x');

    // A caller buffer too small for the entry fails the load.
    std::vector<char> small(4);
    handle = FileHandle::Create();
    EXPECT_EQ(handle->OpenSync("resource/common/text/hello.txt", 0x4000, small.data(), small.size()), 0);
    EXPECT_EQ(handle->GetState(), kFailed);
    EXPECT_EQ(handle->GetError(), -1);
    handle->Destroy();
}

TEST_F(FileLoaderTest, OutOfMemoryForTheBufferGivesMinus6) {
    ASSERT_EQ(StartManager(), 1);
    ArchiveFile file;
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(file.Open("resource/common/text/hello.txt", 0x4000, nullptr, 0), 0);
    EXPECT_EQ(file.Poll(), kFailed);
    EXPECT_EQ(file.GetError(), -6);
    EXPECT_EQ(Harness::LoadersInUse(), 0);
}

TEST_F(FileLoaderTest, EncipheredEntryIsDecipheredWithTheConfiguredKey) {
    Harness::SetManualServer(true);
    ASSERT_EQ(StartManager(), 1);
    HandleGuard handle(FileLoader::GetInstance().Request("resource/common/secret.txt", 0x4000, nullptr, 0, 0));
    EXPECT_EQ(RequestAndWait(handle.handle), (std::vector<int32_t>{kLoading, kLoaded}));
    EXPECT_EQ(Text(*handle.handle), kSecret);
    const Harness::LoadRecord load = Harness::Loads().back();
    EXPECT_TRUE(load.decryptCalled);
    EXPECT_EQ(load.decryptResult, 0);
}

TEST_F(FileLoaderTest, EncipheredEntryWithOtherKeySettingsDoesNotReadAsPlainText) {
    KeySettings other;
    std::string ini = TestSupport::kTestKeysIni;
    ini.replace(ini.find("KeySeed=-20240517"), 17, "KeySeed=12345");
    TestSupport::WriteTextFile(m_folder.Path() / "other.ini", ini);
    std::string error;
    ASSERT_TRUE(other.Load(Platform::Os::Utf8ToUtf16((m_folder.Path() / "other.ini").string()), &error)) << error;
    ASSERT_EQ(other.ArchiveKeySeed(), 12345);
    ASSERT_EQ(StartManager(), 1);
    m_manager->SetKeySettings(&other);
    FileHandle* handle = FileHandle::Create();
    EXPECT_EQ(handle->OpenSync("resource/common/secret.txt", 0x4000, nullptr, 0), 1);
    EXPECT_NE(Text(*handle), kSecret);
    handle->Destroy();
}

TEST_F(FileLoaderTest, EncipheredEntryFailsWithoutKeySettings) {
    ASSERT_EQ(StartManager(), 1);
    m_manager->SetKeySettings(nullptr);
    FileHandle* handle = FileHandle::Create();
    EXPECT_EQ(handle->OpenSync("resource/common/secret.txt", 0x4000, nullptr, 0), 0);
    EXPECT_EQ(handle->GetError(), -1);
    handle->Destroy();
    // Plain entries are not affected.
    handle = FileHandle::Create();
    EXPECT_EQ(handle->OpenSync("resource/common/text/hello.txt", 0x4000, nullptr, 0), 1);
    handle->Destroy();
}

TEST_F(FileLoaderTest, MarkedPlainDataAndOtherAttributesAreLeftAsLoaded) {
    ASSERT_EQ(StartManager(), 1);
    struct Case {
        const char* path;
        const char* text;
        bool callbackInstalled;
    };
    const Case cases[] = {
        {"resource/common/marked.txt", "CRIL plain text left as loaded", true},
        {"resource/common/other.bin", "not for the cipher", false},
        {"resource/common/text/hello.txt", "hello, archive", false},
    };
    for (const Case& test : cases) {
        FileHandle* handle = FileHandle::Create();
        ASSERT_EQ(handle->OpenSync(test.path, 0x4000, nullptr, 0), 1) << test.path;
        EXPECT_EQ(Text(*handle), test.text);
        const Harness::LoadRecord load = Harness::Loads().back();
        EXPECT_EQ(load.decryptCalled, test.callbackInstalled) << test.path;
        EXPECT_EQ(load.decryptResult, 0);
        handle->Destroy();
    }
}

TEST_F(FileLoaderTest, OpenSyncStepsTheServerItselfAndSleepsBetweenPolls) {
    Platform::Os::Harness::ManualClock clock;
    Platform::Os::Harness::ScopedClock scoped(clock);
    Harness::SetManualServer(true);
    ASSERT_EQ(StartManager(), 1);
    Harness::SetStepsPerOperation(3);
    const uint64_t sleptBefore = clock.TotalSleptMilliseconds();
    FileHandle* handle = FileHandle::Create();
    EXPECT_EQ(handle->OpenSync("resource/common/text/hello.txt", 0x4000, nullptr, 0), 1);
    EXPECT_EQ(handle->GetState(), kLoaded);
    EXPECT_EQ(Text(*handle), "hello, archive");
    EXPECT_EQ(clock.TotalSleptMilliseconds() - sleptBefore, 9u); // three steps, 3 ms each
    handle->Destroy();
}

TEST_F(FileLoaderTest, OpenSyncReplacesThePreviousFileAndKeepsAFailedOne) {
    ASSERT_EQ(StartManager(), 1);
    FileHandle* handle = FileHandle::Create();
    ASSERT_EQ(handle->OpenSync("resource/common/text/hello.txt", 0x4000, nullptr, 0), 1);
    const ArchiveFile* first = handle->File();
    EXPECT_EQ(handle->OpenSync("resource/common/missing.txt", 0x4000, nullptr, 0), 0);
    EXPECT_NE(handle->File(), nullptr);
    EXPECT_EQ(handle->GetError(), -7);
    EXPECT_EQ(handle->GetState(), kFailed);
    static_cast<void>(first);
    ASSERT_EQ(handle->OpenSync("resource/Menu/title.xml", 0x4000, nullptr, 0), 1);
    EXPECT_EQ(Text(*handle), "<title/>");
    handle->Destroy();
}

TEST_F(FileLoaderTest, EmptyHandleAnswersItsDefaults) {
    FileHandle* handle = FileHandle::Create();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetSize(), -1);
    EXPECT_EQ(handle->GetState(), 0);
    EXPECT_EQ(handle->GetError(), 0);
    EXPECT_EQ(handle->GetPath(), nullptr);
    EXPECT_EQ(handle->GetBuffer(), nullptr);
    EXPECT_EQ(handle->GetData(), nullptr);
    EXPECT_EQ(handle->Query(), 0);
    EXPECT_FALSE(handle->IsLoaded());
    EXPECT_FALSE(handle->IsFailed());
    EXPECT_EQ(handle->Close(), 1);
    handle->Destroy();
}

TEST_F(FileLoaderTest, ReleaseClosesTheHandleButLeavesTheObject) {
    Harness::SetManualServer(true);
    ASSERT_EQ(StartManager(), 1);
    FileHandle* handle = FileLoader::GetInstance().Request("resource/common/text/hello.txt", 0x4000, nullptr, 0, 0);
    EXPECT_EQ(handle->GetState(), kLoading);
    EXPECT_EQ(Harness::LoadersInUse(), 1);
    FileLoader::GetInstance().Release(handle);
    EXPECT_EQ(handle->File(), nullptr);
    EXPECT_EQ(handle->GetState(), 0);
    EXPECT_EQ(Harness::LoadersInUse(), 0); // the running load was abandoned
    Platform::Archive::ExecuteServer();
    handle->Destroy();
}

TEST_F(FileLoaderTest, UpdateStepsTheServerOnlyWithoutABinderManager) {
    Harness::SetManualServer(true);
    ASSERT_EQ(StartManager(), 1);
    const uint64_t before = Harness::GetCounters().serverSteps;
    FileLoader::GetInstance().Update();
    EXPECT_EQ(Harness::GetCounters().serverSteps, before);
    StopManager();
    FileLoader::GetInstance().Update();
    EXPECT_EQ(Harness::GetCounters().serverSteps, before + 1);
}

TEST_F(FileLoaderTest, ArchiveFileStatesFollowOpenPollAndClose) {
    Harness::SetManualServer(true);
    ASSERT_EQ(StartManager(), 1);
    ArchiveFile file;
    EXPECT_EQ(file.Poll(), 0);
    EXPECT_EQ(file.Open("resource/common/text/hello.txt", 0x4000, nullptr, 0), 1);
    EXPECT_EQ(file.GetStateField(), FileState::Loading);
    EXPECT_EQ(file.GetSize(), 14);
    Platform::Archive::ExecuteServer();
    EXPECT_EQ(file.Poll(), kLoaded);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(file.Poll(), 0);
    EXPECT_EQ(file.GetData(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
