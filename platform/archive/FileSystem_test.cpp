#include "platform/archive/FileSystem.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Platform::Archive {
namespace {

using TestSupport::GoldenArchive;
using TestSupport::KitTest;
using TestSupport::TempFolder;
using TestSupport::WriteBytes;
using TestSupport::WriteText;

// Library start and end, without the fixture.
TEST(ArchiveLibrary, ChecksVersionAndWorkArea) {
    ASSERT_TRUE(Harness::Reset());
    LibraryConfig config;
    int32_t size = 0;
    config.version = kLibraryVersion + 1;
    EXPECT_EQ(CalculateLibraryWorkSize(config, &size), Result::VersionMismatch);
    std::vector<uint8_t> work(1 << 20);
    EXPECT_EQ(InitializeLibrary(config, work.data(), static_cast<int32_t>(work.size())), Result::VersionMismatch);

    config.version = kLibraryVersion;
    config.threadModel = 1;
    EXPECT_EQ(CalculateLibraryWorkSize(config, &size), Result::InvalidArgument);
    config.threadModel = 0;

    ASSERT_EQ(CalculateLibraryWorkSize(config, &size), Result::Ok);
    EXPECT_GT(size, 0);
    EXPECT_EQ(InitializeLibrary(config, work.data(), size - 1), Result::WorkAreaTooSmall);
    EXPECT_EQ(InitializeLibrary(config, nullptr, size), Result::WorkAreaTooSmall);
    EXPECT_FALSE(Harness::IsInitialized());

    ASSERT_EQ(InitializeLibrary(config, work.data(), size), Result::Ok);
    EXPECT_EQ(InitializeLibrary(config, work.data(), size), Result::Failed);
    EXPECT_FALSE(Harness::Reset());
    EXPECT_EQ(FinalizeLibrary(), Result::Ok);
    EXPECT_EQ(FinalizeLibrary(), Result::NotInitialized);
    EXPECT_TRUE(Harness::Reset());
}

TEST(ArchiveLibrary, GameConfigurationSizesWorkArea) {
    LibraryConfig game;
    game.numBinders = 16;
    game.numLoaders = 440;
    game.numGroupLoaders = 2;
    game.numStdioHandles = 16;
    game.numInstallers = 0;
    game.maxBinds = 122;
    game.maxFiles = 122;
    game.maxPath = 261;
    LibraryConfig smaller = game;
    smaller.numLoaders = 10;
    int32_t gameSize = 0;
    int32_t smallerSize = 0;
    ASSERT_EQ(CalculateLibraryWorkSize(game, &gameSize), Result::Ok);
    ASSERT_EQ(CalculateLibraryWorkSize(smaller, &smallerSize), Result::Ok);
    EXPECT_GT(gameSize, smallerSize);
}

TEST_F(KitTest, HandlesDieWithTheLibrary) {
    BinderHandle binder = nullptr;
    ASSERT_EQ(CreateBinder(&binder), Result::Ok);
    BindId id = kNoBind;
    ASSERT_EQ(BindDirectory(binder, temp.Path().c_str(), &id), Result::Ok);
    LoaderHandle loader = nullptr;
    ASSERT_EQ(CreateLoader(&loader), Result::Ok);
    ASSERT_EQ(FinalizeLibrary(), Result::Ok);

    // The shut-down order of the game: library first, then unbind and destroy.
    EXPECT_EQ(Unbind(id), Result::NotInitialized);
    EXPECT_EQ(DestroyBinder(binder), Result::NotInitialized);
    BindStatus bindStatus = BindStatus::Complete;
    EXPECT_EQ(GetBindStatus(id, &bindStatus), Result::NotInitialized);
    EXPECT_EQ(bindStatus, BindStatus::Error);
    LoadStatus loadStatus = LoadStatus::Complete;
    EXPECT_EQ(GetLoadStatus(loader, &loadStatus), Result::NotInitialized);
    EXPECT_EQ(loadStatus, LoadStatus::Error);
    const auto binds = Harness::Binds();
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].steps.back().status, static_cast<int32_t>(BindStatus::Unbound));
}

TEST_F(KitTest, LimitsBindersAndBinds) {
    std::vector<BinderHandle> binders(4);
    for (BinderHandle& binder : binders) {
        ASSERT_EQ(CreateBinder(&binder), Result::Ok);
    }
    BinderHandle extra = nullptr;
    EXPECT_EQ(CreateBinder(&extra), Result::LimitReached);
    EXPECT_EQ(extra, nullptr);

    BindId id = kNoBind;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(BindDirectory(binders[0], temp.Path().c_str(), &id), Result::Ok);
    }
    EXPECT_EQ(BindDirectory(binders[1], temp.Path().c_str(), &id), Result::LimitReached);
    EXPECT_EQ(DestroyBinder(binders[0]), Result::Ok);
    EXPECT_EQ(BindDirectory(binders[1], temp.Path().c_str(), &id), Result::Ok);
    EXPECT_EQ(DestroyBinder(binders[0]), Result::InvalidArgument);
}

TEST_F(KitTest, ArchiveBindFinishesInServerStep) {
    const std::string path = temp / "data_03_win.cpk";
    WriteBytes(path, GoldenArchive());
    BinderHandle binder = nullptr;
    const BindId id = StartArchiveBind(path, &binder);
    ASSERT_NE(id, kNoBind);

    BindStatus status = BindStatus::None;
    ASSERT_EQ(GetBindStatus(id, &status), Result::Ok);
    EXPECT_EQ(status, BindStatus::Binding);
    EntryInfo info;
    bool found = true;
    ASSERT_EQ(FindEntry(binder, "text/a.msg", &info, &found), Result::Ok);
    EXPECT_FALSE(found) << "entries appear only when the bind is complete";

    ExecuteServer();
    ASSERT_EQ(GetBindStatus(id, &status), Result::Ok);
    EXPECT_EQ(status, BindStatus::Complete);
    ASSERT_EQ(FindEntry(binder, "text/a.msg", &info, &found), Result::Ok);
    EXPECT_TRUE(found);

    const auto binds = Harness::Binds();
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].kind, Harness::BindKind::ArchiveFile);
    EXPECT_EQ(binds[0].entryCount, 2u);
    ASSERT_EQ(binds[0].steps.size(), 2u);
    EXPECT_EQ(binds[0].steps[0].status, 1);
    EXPECT_EQ(binds[0].steps[0].serverStep, 0u);
    EXPECT_EQ(binds[0].steps[1].status, 2);
    EXPECT_EQ(binds[0].steps[1].serverStep, 1u);
    EXPECT_EQ(Harness::GetCounters().bindsCompleted, 1u);
}

TEST_F(KitTest, BindWaitsForConfiguredSteps) {
    Harness::SetStepsPerOperation(3);
    const std::string path = temp / "a.cpk";
    WriteBytes(path, GoldenArchive());
    BinderHandle binder = nullptr;
    const BindId id = StartArchiveBind(path, &binder);
    BindStatus status = BindStatus::None;
    for (int step = 1; step <= 2; ++step) {
        ExecuteServer();
        GetBindStatus(id, &status);
        EXPECT_EQ(status, BindStatus::Binding) << "after step " << step;
    }
    ExecuteServer();
    GetBindStatus(id, &status);
    EXPECT_EQ(status, BindStatus::Complete);
}

TEST_F(KitTest, FindsEntriesWithEitherSeparatorAndAnyCase) {
    const std::string path = temp / "data_03_win.cpk";
    WriteBytes(path, GoldenArchive());
    BinderHandle binder = BindNow(path);
    const struct {
        const char* path;
        bool found;
    } cases[] = {
        {"sprite/Title.ems", true},   {"SPRITE\\TITLE.EMS", true},
        {"sprite//title.ems", true},  {"sprite\\\\title.EMS", true},
        {"title.ems", false},         {"sprite/Title.em", false},
        {"sprite/Title.ems ", false}, {"", false},
    };
    for (const auto& c : cases) {
        EntryInfo info;
        bool found = !c.found;
        ASSERT_EQ(FindEntry(binder, c.path, &info, &found), Result::Ok) << c.path;
        EXPECT_EQ(found, c.found) << c.path;
    }
    EntryInfo info;
    bool found = false;
    ASSERT_EQ(FindEntry(binder, "Sprite/title.ems", &info, &found), Result::Ok);
    ASSERT_TRUE(found);
    EXPECT_EQ(info.size, 11u);
    EXPECT_EQ(info.offset, 160u);
    EXPECT_EQ(info.attribute, "CRI_CFATTR:ENC1");
    EXPECT_NE(info.bindId, kNoBind);
    ASSERT_EQ(FindEntry(binder, "text/a.msg", &info, &found), Result::Ok);
    EXPECT_EQ(info.attribute, "");
    int64_t size = 0;
    EXPECT_EQ(GetFileSize(binder, "TEXT/A.MSG", &size), Result::Ok);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(GetFileSize(binder, "text/b.msg", &size), Result::Ok);
    EXPECT_EQ(size, -1);
}

TEST_F(KitTest, MissingOrCorruptArchiveFailsAnalysis) {
    std::vector<uint8_t> truncated = GoldenArchive();
    truncated.resize(180);
    WriteBytes(temp / "truncated.cpk", truncated);
    std::vector<uint8_t> corrupt = GoldenArchive();
    TestSupport::Poke32(&corrupt, 12, 0x7FFFFFFF); // table size
    WriteBytes(temp / "corrupt.cpk", corrupt);
    WriteText(temp / "text.cpk", "not an archive at all, just some words");
    WriteBytes(temp / "empty.cpk", {});

    const struct {
        std::string name;
        ErrorId error;
    } cases[] = {
        {"missing.cpk", ErrorId::ArchiveUnreadable}, {"truncated.cpk", ErrorId::ArchiveInvalid},
        {"corrupt.cpk", ErrorId::ArchiveInvalid},    {"text.cpk", ErrorId::ArchiveInvalid},
        {"empty.cpk", ErrorId::ArchiveInvalid},
    };
    for (const auto& c : cases) {
        sink.errors.clear();
        const std::string path = temp / c.name;
        std::vector<uint8_t> analysis(64 * 1024);
        int32_t bindSize = -5;
        EXPECT_EQ(AnalyzeArchive(path.c_str(), analysis.data(), static_cast<int32_t>(analysis.size()), &bindSize),
                  Result::Failed)
            << c.name;
        EXPECT_EQ(bindSize, -5) << c.name;
        EXPECT_TRUE(sink.Has(c.error)) << c.name;
    }
    EXPECT_EQ(Harness::GetCounters().analysesFailed, 5u);
}

TEST_F(KitTest, ArchiveSpoiledAfterAnalysisEndsBindInError) {
    const std::string path = temp / "data_00_win.cpk";
    WriteBytes(path, GoldenArchive());
    BinderHandle binder = nullptr;
    const BindId id = StartArchiveBind(path, &binder);
    std::vector<uint8_t> spoiled = GoldenArchive();
    spoiled[0] = 'X';
    WriteBytes(path, spoiled);
    ExecuteServer();
    BindStatus status = BindStatus::None;
    ASSERT_EQ(GetBindStatus(id, &status), Result::Ok);
    EXPECT_EQ(status, BindStatus::Error);
    EXPECT_TRUE(sink.Has(ErrorId::BindFailed));
    EntryInfo info;
    bool found = true;
    FindEntry(binder, "text/a.msg", &info, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(Harness::GetCounters().bindsFailed, 1u);
}

TEST_F(KitTest, BindWorkAreaSmallerThanAnalysedEndsInError) {
    const std::string path = temp / "a.cpk";
    WriteBytes(path, GoldenArchive());
    BinderHandle binder = nullptr;
    ASSERT_EQ(CreateBinder(&binder), Result::Ok);
    std::vector<uint8_t> analysis(64 * 1024);
    int32_t bindSize = 0;
    ASSERT_EQ(AnalyzeArchive(path.c_str(), analysis.data(), static_cast<int32_t>(analysis.size()), &bindSize),
              Result::Ok);
    std::vector<uint8_t> tooSmall(static_cast<size_t>(bindSize));
    BindId id = kNoBind;
    ASSERT_EQ(BindArchive(binder, path.c_str(), tooSmall.data(), bindSize - 1, &id), Result::Ok);
    ExecuteServer();
    BindStatus status = BindStatus::None;
    GetBindStatus(id, &status);
    EXPECT_EQ(status, BindStatus::Error);
}

TEST_F(KitTest, InjectedBindFaults) {
    WriteBytes(temp / "data_00_win.cpk", GoldenArchive());
    WriteBytes(temp / "data_01_win.cpk", GoldenArchive());
    Harness::InjectBindFault("DATA_00_WIN.cpk", Harness::BindFault::AnalysisFails);
    Harness::InjectBindFault("data_01_win.cpk", Harness::BindFault::BindFails);

    std::vector<uint8_t> analysis(64 * 1024);
    int32_t bindSize = 0;
    const std::string first = temp / "data_00_win.cpk";
    EXPECT_EQ(AnalyzeArchive(first.c_str(), analysis.data(), static_cast<int32_t>(analysis.size()), &bindSize),
              Result::Failed);

    BinderHandle binder = nullptr;
    const BindId id = StartArchiveBind(temp / "data_01_win.cpk", &binder);
    ExecuteServer();
    BindStatus status = BindStatus::None;
    GetBindStatus(id, &status);
    EXPECT_EQ(status, BindStatus::Error);

    Harness::ClearFaults();
    EXPECT_EQ(AnalyzeArchive(first.c_str(), analysis.data(), static_cast<int32_t>(analysis.size()), &bindSize),
              Result::Ok);
}

TEST_F(KitTest, UnbindRemovesEntries) {
    const std::string path = temp / "a.cpk";
    WriteBytes(path, GoldenArchive());
    BinderHandle binder = nullptr;
    const BindId id = StartArchiveBind(path, &binder);
    ExecuteServer();
    ASSERT_EQ(Unbind(id), Result::Ok);
    EntryInfo info;
    bool found = true;
    FindEntry(binder, "text/a.msg", &info, &found);
    EXPECT_FALSE(found);
    BindStatus status = BindStatus::Complete;
    EXPECT_EQ(GetBindStatus(id, &status), Result::InvalidArgument);
    EXPECT_EQ(status, BindStatus::Error) << "an unknown bind never reads as still binding";
    EXPECT_EQ(Unbind(id), Result::InvalidArgument);
}

TEST_F(KitTest, FolderNamedLikeArchiveBindsAsOne) {
    const std::string folder = temp / "data_02_win.cpk";
    WriteText(temp.Path() / "data_02_win.cpk" / "Scene" / "Title.XML", "<form/>");
    WriteText(temp.Path() / "data_02_win.cpk" / "top.txt", "top");
    BinderHandle binder = BindNow(folder);
    EntryInfo info;
    bool found = false;
    ASSERT_EQ(FindEntry(binder, "scene\\title.xml", &info, &found), Result::Ok);
    ASSERT_TRUE(found);
    EXPECT_EQ(info.size, 7u);
    EXPECT_EQ(info.attribute, "");
    ASSERT_EQ(FindEntry(binder, "TOP.TXT", &info, &found), Result::Ok);
    EXPECT_TRUE(found);
    ASSERT_EQ(FindEntry(binder, "Scene", &info, &found), Result::Ok);
    EXPECT_FALSE(found) << "folders are not entries";
    const auto binds = Harness::Binds();
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].kind, Harness::BindKind::ArchiveFolder);
    EXPECT_EQ(binds[0].entryCount, 2u);
}

TEST_F(KitTest, DirectoryBindStaysInsideItsRoot) {
    WriteText(temp.Path() / "root" / "Menu" / "Icon.dds", "icon");
    WriteText(temp.Path() / "secret.txt", "outside");
    BinderHandle binder = nullptr;
    ASSERT_EQ(CreateBinder(&binder), Result::Ok);
    BindId id = kNoBind;
    const std::string root = temp / "root";
    ASSERT_EQ(BindDirectory(binder, root.c_str(), &id), Result::Ok);
    ExecuteServer();

    const std::string absoluteSecret = temp / "secret.txt";
    const struct {
        std::string path;
        bool found;
    } cases[] = {
        {"Menu/Icon.dds", true},  {"menu\\icon.DDS", true},    {"Menu/../../secret.txt", false},
        {"../secret.txt", false}, {absoluteSecret, false},     {"C:\\secret.txt", false},
        {"Menu", false},          {"Menu/missing.dds", false},
    };
    for (const auto& c : cases) {
        EntryInfo info;
        bool found = !c.found;
        ASSERT_EQ(FindEntry(binder, c.path.c_str(), &info, &found), Result::Ok) << c.path;
        EXPECT_EQ(found, c.found) << c.path;
        if (found) {
            EXPECT_EQ(info.size, 4u);
            EXPECT_EQ(info.bindId, id);
        }
    }
}

TEST_F(KitTest, DirectoryBindOfMissingFolderFails) {
    BinderHandle binder = nullptr;
    ASSERT_EQ(CreateBinder(&binder), Result::Ok);
    BindId id = kNoBind;
    const std::string root = temp / "nowhere";
    ASSERT_EQ(BindDirectory(binder, root.c_str(), &id), Result::Ok);
    ExecuteServer();
    BindStatus status = BindStatus::None;
    GetBindStatus(id, &status);
    EXPECT_EQ(status, BindStatus::Error);
}

TEST_F(KitTest, NullBinderReadsFileSystem) {
    WriteText(temp.Path() / "Loose" / "file.bin", "12345");
    const std::string exact = temp / "Loose/file.bin";
    const std::string otherCase = temp / "LOOSE\\FILE.BIN";
    int64_t size = 0;
    ASSERT_EQ(GetFileSize(nullptr, exact.c_str(), &size), Result::Ok);
    EXPECT_EQ(size, 5);
    ASSERT_EQ(GetFileSize(nullptr, otherCase.c_str(), &size), Result::Ok);
    EXPECT_EQ(size, 5);
    const std::string missing = temp / "Loose/none.bin";
    ASSERT_EQ(GetFileSize(nullptr, missing.c_str(), &size), Result::Ok);
    EXPECT_EQ(size, -1);
    EntryInfo info;
    bool found = false;
    ASSERT_EQ(FindEntry(nullptr, exact.c_str(), &info, &found), Result::Ok);
    EXPECT_TRUE(found);
    EXPECT_EQ(info.bindId, kNoBind);
}

TEST_F(KitTest, DeadBinderIsRefused) {
    BinderHandle binder = nullptr;
    ASSERT_EQ(CreateBinder(&binder), Result::Ok);
    ASSERT_EQ(DestroyBinder(binder), Result::Ok);
    EntryInfo info;
    bool found = true;
    EXPECT_EQ(FindEntry(binder, "x", &info, &found), Result::InvalidArgument);
    EXPECT_FALSE(found);
    BindId id = kNoBind;
    EXPECT_EQ(BindDirectory(binder, temp.Path().c_str(), &id), Result::InvalidArgument);
}

} // namespace
} // namespace Platform::Archive
