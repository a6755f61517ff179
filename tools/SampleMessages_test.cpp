#include "tools/SampleMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace Velk::Tools {
namespace {

uint32_t EntryCount(const std::vector<uint8_t>& image) {
    uint32_t count = 0;
    std::memcpy(&count, image.data() + 8, 4);
    return count;
}

TEST(SampleMessages, EveryFileInEveryLanguage) {
    std::vector<SampleMessageFile> files;
    std::string error;
    ASSERT_TRUE(BuildSampleMessages(&files, &error)) << error;
    EXPECT_EQ(files.size(), 39u * 9u);
    std::set<std::string> names;
    for (const SampleMessageFile& file : files) {
        names.insert(file.entryPath);
        EXPECT_GE(file.image.size(), 24u) << file.entryPath;
    }
    EXPECT_EQ(names.size(), files.size());
    for (const char* name : {"msg_menu_eng.msg", "msg_tutorial_jpn.msg", "msg_staffroll_rus.msg",
                             "msg_cardmenu_steam_nsp.msg", "msg_creation_mission_brp.msg"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    for (const SampleMessageFile& file : files) {
        if (file.entryPath == "msg_creation_mission_jpn.msg") {
            // The Japanese ordinal suffix is entry 381 of this file.
            EXPECT_GT(EntryCount(file.image), 381u);
        }
    }
}

TEST(SampleMessages, WritesTheMessageArchive) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velk-sample-messages-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(WriteSampleMessages(root, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(root / kMessageArchiveName));
    EXPECT_GT(std::filesystem::file_size(root / kMessageArchiveName), 39u * 9u * 24u);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Velk::Tools
