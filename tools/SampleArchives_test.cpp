#include "tools/SampleArchives.h"

#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoaderTestSupport.h"

#include "platform/archive/ArchiveHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Vantor::Velk::ArchiveTable;
using Vantor::Velk::FileHandle;
using Vantor::Velk::kArchiveCount;

std::string ReadThroughArchives(const char* path, int32_t* error) {
    FileHandle* handle = FileHandle::Create();
    std::string text;
    if (handle->OpenSync(path, 0x4000, nullptr, 0) == 1) {
        text.assign(static_cast<const char*>(handle->GetData()), static_cast<size_t>(handle->GetSize()));
    }
    *error = handle->GetError();
    handle->Destroy();
    return text;
}

using SampleArchivesTest = Vantor::Velk::TestSupport::ArchiveTest;

TEST_F(SampleArchivesTest, WritesEveryArchiveThatStartUpBinds) {
    Vantor::Velk::TestSupport::WriteTextFile(WorkFolder() / "resource" / "sound" / "se" / "menu.acb", "cue sheet");
    std::string error;
    ASSERT_TRUE(Velk::Tools::WriteSampleArchives(WorkFolder(), m_keys, &error)) << error;
    for (const auto& row : ArchiveTable) {
        EXPECT_TRUE(std::filesystem::is_regular_file(WorkFolder() / row.archiveFile)) << row.archiveFile;
    }
    ASSERT_EQ(StartManager(), 1);
    for (int32_t index = 0; index < kArchiveCount; ++index) {
        EXPECT_NE(m_manager->GetBinder(index), nullptr) << ArchiveTable[index].archiveFile;
    }

    // The enciphered entry reads back as its text through the configured key.
    int32_t code = 0;
    EXPECT_EQ(ReadThroughArchives("resource/common/sample/enciphered.txt", &code), Velk::Tools::kSampleEncipheredText);
    EXPECT_EQ(code, 0);
    const auto loads = Platform::Archive::Harness::Loads();
    ASSERT_FALSE(loads.empty());
    EXPECT_TRUE(loads.back().decryptCalled);

    // Loose files below a prefix folder are packed into that folder's archive.
    EXPECT_EQ(ReadThroughArchives("resource/sound/se/menu.acb", &code), "cue sheet");
    EXPECT_EQ(code, 0);
}

TEST_F(SampleArchivesTest, RefusesKeySettingsThatCannotDeriveAKey) {
    Vantor::Velk::KeySettings empty;
    std::string error;
    EXPECT_FALSE(Velk::Tools::WriteSampleArchives(WorkFolder(), empty, &error));
    EXPECT_NE(error.find("archive key"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(WorkFolder() / ArchiveTable[0].archiveFile));
}

TEST(SampleArchives, WritesWithTheInstalledKeySettings) {
    Platform::Archive::TestSupport::TempFolder folder;
    std::string error;
    ASSERT_TRUE(Velk::Tools::WriteSampleArchives(folder.Path(), &error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "data_01_win.cpk"));
}

} // namespace
