#include "game/resource/CpkBinderManager.h"

#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/FileLoaderTestSupport.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Vantor::Velk {
namespace {

namespace Harness = Platform::Archive::Harness;
using TestSupport::ArchiveTest;
using TestSupport::Bytes;

// Loads the path synchronously; the handle's state and error.
std::pair<int32_t, int32_t> LoadState(const char* path) {
    FileHandle* handle = FileHandle::Create();
    handle->OpenSync(path, kFileRequestFlags, nullptr, 0);
    const std::pair<int32_t, int32_t> result{handle->GetState(), handle->GetError()};
    handle->Destroy();
    return result;
}

using CpkBinderManagerTest = ArchiveTest;

TEST_F(CpkBinderManagerTest, MapsPathsToTheirArchivesByLeadingFolder) {
    WriteEveryArchive();
    ASSERT_EQ(StartManager(), 1);
    struct Case {
        const char* path;
        int32_t index;
    };
    const Case cases[] = {
        {"resource/Battle/stage/bg01.emd", 0},
        {"resource/common/a.xml", 1},
        {"resource/form/x.xml", 2},
        {"resource/Menu/character/sprite/common/CHA_MN_CMN.ems", 3},
        {"resource/message/eng/msg.msg", 4},
        {"resource/movie/op.usm", 5},
        {"resource/prototype/p.xml", 6},
        {"resource/sound/se.acb", 7},
        {"resource/mox7/steam/_.data", 8},
        {"resource/Addon4709340/a.xml", 9},
        {"resource/Addon4709341/b.xml", 10},
        {"resource/MenuXtitle.xml", 3},          // a prefix continued without a separator
        {"RESOURCE\\Menu\\title.xml", 3},        // the first nine characters are not compared
        {"xxxxxxxxxform/x.xml", 2},              // likewise
        {"resource/menu/title.xml", kNoArchive}, // the prefix is compared as written
        {"resource/unknown/a.xml", kNoArchive},
        {"resource/", kNoArchive}, // nine characters
        {"resource", kNoArchive},
        {"", kNoArchive},
        {"resource/Men", kNoArchive}, // shorter than the prefix
    };
    for (const Case& test : cases) {
        EXPECT_EQ(m_manager->FindBinder(test.path), test.index) << test.path;
    }
}

TEST_F(CpkBinderManagerTest, ContinuedPrefixAsksArchiveForRestAfterPrefixAndOneCharacter) {
    WriteArchive(3, {{"title.xml", Bytes("menu title"), false, ""}});
    ASSERT_EQ(StartManager(), 1);
    EXPECT_EQ(CpkBinderManager::RelativePath("resource/MenuXtitle.xml", 3), "title.xml");
    EXPECT_EQ(LoadState("resource/MenuXtitle.xml"), std::make_pair(6, 0));
    EXPECT_EQ(Harness::Loads().back().path, "title.xml");
}

TEST_F(CpkBinderManagerTest, PathEndingAtThePrefixReadsNothingPastItsEnd) {
    WriteEveryArchive();
    ASSERT_EQ(StartManager(), 1);
    EXPECT_EQ(CpkBinderManager::RelativePath("resource/Menu", 3), "");
    EXPECT_EQ(CpkBinderManager::RelativePath("resource/Menu/", 3), "");
    EXPECT_EQ(LoadState("resource/Menu"), std::make_pair(-1, -7));
}

TEST_F(CpkBinderManagerTest, InitialisesTheLibraryWithItsConfiguration) {
    WriteEveryArchive();
    ASSERT_EQ(StartManager(), 1);
    ASSERT_TRUE(Harness::IsInitialized());
    const Platform::Archive::LibraryConfig config = Harness::CurrentConfig();
    EXPECT_EQ(config.threadModel, 0);
    EXPECT_EQ(config.numBinders, 16);
    EXPECT_EQ(config.numLoaders, 440);
    EXPECT_EQ(config.numGroupLoaders, 2);
    EXPECT_EQ(config.numStdioHandles, 16);
    EXPECT_EQ(config.numInstallers, 0);
    EXPECT_EQ(config.maxBinds, 122);
    EXPECT_EQ(config.maxFiles, 122);
    EXPECT_EQ(config.maxPath, 261);
    EXPECT_EQ(config.version, 0x02750500u);
    // Every archive was bound, in table order.
    const std::vector<Harness::BindRecord> binds = Harness::Binds();
    ASSERT_EQ(binds.size(), size_t{kArchiveCount});
    for (int32_t index = 0; index < kArchiveCount; ++index) {
        EXPECT_EQ(binds[index].path, ArchiveTable[index].archiveFile);
        EXPECT_EQ(binds[index].steps.back().status, static_cast<int32_t>(Platform::Archive::BindStatus::Complete));
    }
}

TEST_F(CpkBinderManagerTest, WaitsForEveryBindStepByStepInManualServerMode) {
    WriteEveryArchive();
    Harness::SetManualServer(true);
    Harness::SetStepsPerOperation(3);
    ASSERT_EQ(StartManager(), 1);
    for (const Harness::BindRecord& bind : Harness::Binds()) {
        EXPECT_EQ(bind.steps.back().status, static_cast<int32_t>(Platform::Archive::BindStatus::Complete)) << bind.path;
    }
    EXPECT_EQ(LoadState("resource/sound/probe.txt"), std::make_pair(6, 0));
}

TEST_F(CpkBinderManagerTest, MissingArchiveHasNoBinderAndTheOthersWork) {
    WriteEveryArchive();
    std::filesystem::remove(WorkFolder() / ArchiveTable[4].archiveFile);
    ASSERT_EQ(StartManager(), 1);
    EXPECT_EQ(m_manager->GetBinder(4), nullptr);
    EXPECT_EQ(m_manager->FindBinder("resource/message/probe.txt"), kNoArchive);
    EXPECT_EQ(LoadState("resource/message/probe.txt"), std::make_pair(-1, -7));
    EXPECT_EQ(LoadState("resource/movie/probe.txt"), std::make_pair(6, 0));
}

TEST_F(CpkBinderManagerTest, FailedBindEndsWithZeroButLaterArchivesFinishBindingFirst) {
    WriteEveryArchive();
    Harness::SetManualServer(true);
    Harness::SetStepsPerOperation(4);
    Harness::InjectBindFault(ArchiveTable[2].archiveFile, Harness::BindFault::BindFails);
    ASSERT_EQ(StartManager(), 0);

    // When Initialize returns, no later archive is still binding.
    for (const Harness::BindRecord& bind : Harness::Binds()) {
        const int32_t last = bind.steps.back().status;
        if (bind.path == ArchiveTable[2].archiveFile) {
            EXPECT_NE(last, static_cast<int32_t>(Platform::Archive::BindStatus::Binding));
        } else {
            EXPECT_EQ(last, static_cast<int32_t>(Platform::Archive::BindStatus::Complete)) << bind.path;
        }
    }
    EXPECT_EQ(Harness::GetCounters().bindsFailed, 1u);
    // The failed archive serves nothing; the ones after it serve their entries.
    EXPECT_EQ(LoadState("resource/form/probe.txt"), std::make_pair(-1, -7));
    for (const char* path : {"resource/Menu/probe.txt", "resource/Addon4709341/probe.txt"}) {
        EXPECT_EQ(LoadState(path), std::make_pair(6, 0)) << path;
    }
}

TEST_F(CpkBinderManagerTest, FailedBindDoesNotLeaveALaterSlowBindUnfinished) {
    // With the server thread, binds finish one after another; the archive after the failing one has a
    // large table, so it is still binding when the failure is seen.
    WriteEveryArchive();
    std::vector<::Velk::Tools::PackEntry> many;
    for (int i = 0; i < 50000; ++i) {
        many.push_back({"entry/" + std::to_string(i) + ".bin", {}, false, ""});
    }
    many.push_back({"probe.txt", Bytes("archive 3"), false, ""});
    WriteArchive(3, many);
    Harness::InjectBindFault(ArchiveTable[2].archiveFile, Harness::BindFault::BindFails);
    ASSERT_EQ(StartManager(), 0);
    for (const Harness::BindRecord& bind : Harness::Binds()) {
        EXPECT_NE(bind.steps.back().status, static_cast<int32_t>(Platform::Archive::BindStatus::Binding))
            << bind.path;
    }
    EXPECT_EQ(LoadState("resource/Menu/probe.txt"), std::make_pair(6, 0));
}

TEST_F(CpkBinderManagerTest, FinalizeReleasesEverythingAndPathsNoLongerResolve) {
    WriteEveryArchive();
    ASSERT_EQ(StartManager(), 1);
    m_manager->Finalize();
    EXPECT_FALSE(Harness::IsInitialized());
    for (int32_t index = 0; index < kArchiveCount; ++index) {
        EXPECT_EQ(m_manager->GetBinder(index), nullptr);
    }
    EXPECT_EQ(m_manager->FindBinder("resource/common/probe.txt"), kNoArchive);
    m_manager->Finalize(); // a second call does nothing
    EXPECT_EQ(CpkBinderManager::GetInstance(), m_manager.get());
    StopManager();
    EXPECT_EQ(CpkBinderManager::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
