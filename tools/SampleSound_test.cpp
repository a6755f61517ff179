#include "tools/SampleSound.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "platform/audio/AudioHarness.h"
#include "platform/audio/AudioKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace Velk::Tools {
namespace {

namespace Audio = Platform::Audio;
namespace Archive = Platform::Archive;

class SampleSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("velk-samplesound-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        Audio::Harness::Reset();
        ASSERT_TRUE(Archive::Harness::Reset());
        int32_t size = 0;
        ASSERT_EQ(Archive::CalculateLibraryWorkSize(config, &size), Archive::Result::Ok);
        work.assign(static_cast<size_t>(size), 0);
        ASSERT_EQ(Archive::InitializeLibrary(config, work.data(), size), Archive::Result::Ok);
        ASSERT_EQ(Audio::Initialize(Audio::InitConfig{}), Audio::Result::Ok);
    }
    void TearDown() override {
        Audio::Harness::Reset();
        Archive::FinalizeLibrary();
        Archive::Harness::Reset();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;
    Archive::LibraryConfig config;
    std::vector<uint8_t> work;
};

TEST_F(SampleSoundTest, WritesTheStartUpAndMenuSheets) {
    std::string error;
    ASSERT_TRUE(WriteSampleSound(root, &error)) << error;

    EXPECT_TRUE(Audio::RegisterAcf(nullptr, (root / kSampleAcfPath).c_str()));
    const char* const required[] = {
        "resource/sound/CueSheet_BGM",
        "resource/sound/CueSheet_BBSYS_VOICE",
        "resource/sound/CueSheet_BBSYSSND",
        "resource/sound/CueSheet_BBCOIN",
        "resource/sound/menu/CueSheet_BBMENUSE",
        "resource/sound/menu/CueSheet_BBMENUVOICE_PLUS",
        "resource/sound/menu/CueSheet_BBSTADIUM",
        "resource/sound/CueSheet_BGMmenu",
    };
    for (const char* path : required) {
        const std::string acb = (root / path).string() + ".acb";
        const std::string awb = (root / path).string() + ".awb";
        const Audio::CueDataHandle data = Audio::LoadCueData(nullptr, acb.c_str(), nullptr, awb.c_str());
        ASSERT_NE(data, nullptr) << path;
        EXPECT_GT(Audio::GetCueCount(data), 0) << path;
        EXPECT_TRUE(Audio::CueExists(data, 0)) << path;
    }
}

TEST_F(SampleSoundTest, MenuEffectsAndMusic) {
    std::string error;
    ASSERT_TRUE(WriteSampleSound(root, &error)) << error;
    const std::string se = (root / "resource/sound/menu/CueSheet_BBMENUSE.acb").string();
    const Audio::CueDataHandle menu = Audio::LoadCueData(nullptr, se.c_str(), nullptr, nullptr);
    ASSERT_NE(menu, nullptr);
    const char* const names[] = {"cursor_move", "decide", "refused", "cancel"};
    for (int32_t id = 0; id < 4; ++id) {
        Audio::CueInfo info;
        ASSERT_TRUE(Audio::GetCueInfoById(menu, id, &info));
        EXPECT_EQ(info.name, names[id]);
        EXPECT_FALSE(info.loop);
        EXPECT_GT(info.lengthMs, 0u);
    }

    const std::string bgm = (root / "resource/sound/CueSheet_BGM.acb").string();
    const Audio::CueDataHandle music = Audio::LoadCueData(nullptr, bgm.c_str(), nullptr, nullptr);
    Audio::CueInfo info;
    ASSERT_TRUE(Audio::GetCueInfoById(music, 130, &info)); // the highest BGM cue the game asks for
    EXPECT_TRUE(info.loop);
}

TEST_F(SampleSoundTest, ReportsUnwritableRoot) {
    std::filesystem::create_directories(root);
    std::ofstream(root / "file") << "x";
    std::string error;
    EXPECT_FALSE(WriteSampleSound(root / "file", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace Velk::Tools
