#include "game/menu/widgets/MenuSePlayer.h"

#include "game/resource/SoundKit.h"
#include "game/resource/SoundManager.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "platform/audio/AudioHarness.h"
#include "platform/os/TempFolder.h"
#include "tools/CueSheetWriter.h"
#include "tools/SampleSound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace Vantor::Velk::Menu {
namespace {

class MenuSePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Audio::Harness::Reset();
        ASSERT_TRUE(Platform::Archive::Harness::Reset());
        Platform::Archive::Harness::SetManualServer(true);
        int32_t size = 0;
        Platform::Archive::LibraryConfig config;
        ASSERT_EQ(Platform::Archive::CalculateLibraryWorkSize(config, &size), Platform::Archive::Result::Ok);
        m_archiveWork.assign(static_cast<size_t>(size), 0);
        ASSERT_EQ(Platform::Archive::InitializeLibrary(config, m_archiveWork.data(), size),
                  Platform::Archive::Result::Ok);
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        std::string error;
        ASSERT_TRUE(::Velk::Tools::WriteSampleSound(m_folder.Path(), &error)) << error;
        ::Velk::Tools::CueSheetWriter writer;
        for (int32_t cue : {0, 1, 2, 3, 7, 40}) {
            writer.Add({cue, "se" + std::to_string(cue), 100, false});
        }
        ASSERT_TRUE(writer.WriteFiles("resource/sound/test/CueSheet_SE", &error)) << error;
        m_sound = std::make_unique<SoundManager>();
        m_sound->LoadSystemSheets();
        ASSERT_TRUE(m_sound->LoadCueSheet(MenuSePlayer::kSheet, "resource/sound/test/CueSheet_SE"));
        Platform::Audio::Harness::ClearPlaybackLog();
        MenuSePlayer::Instance().Clear();
    }
    void TearDown() override {
        MenuSePlayer::Instance().Clear();
        m_sound.reset();
        Platform::Audio::Harness::Reset();
        if (Platform::Archive::Harness::IsInitialized()) {
            Platform::Archive::FinalizeLibrary();
        }
        Platform::Archive::Harness::Reset();
        std::filesystem::current_path(m_previousFolder);
    }
    // The cues started since the last call, in order.
    std::vector<int32_t> StartedCues() {
        RunAudioKitServer();
        std::vector<int32_t> cues;
        for (const auto& record : Platform::Audio::Harness::PlaybackLog()) {
            if (record.event == Platform::Audio::Harness::PlaybackEvent::Started) {
                cues.push_back(record.cueId);
            }
        }
        Platform::Audio::Harness::ClearPlaybackLog();
        return cues;
    }

    Platform::Os::TestSupport::TempFolder m_folder;
    std::filesystem::path m_previousFolder;
    std::vector<uint8_t> m_archiveWork;
    std::unique_ptr<SoundManager> m_sound;
};

TEST_F(MenuSePlayerTest, EachKeyPlaysItsCueOnceUntilTheRecordIsCleared) {
    MenuSePlayer& player = MenuSePlayer::Instance();
    EXPECT_EQ(&player, &MenuSePlayer::Instance());
    struct Case {
        int32_t key;
        int32_t cue;
    };
    const Case cases[] = {{-1, 1}, {-2, 2}, {-3, 3}, {-4, 40}, {-5, 0}, {7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_GE(player.Play(c.key), 0);
        EXPECT_EQ(player.Play(c.key), -1); // recorded: nothing played
        EXPECT_EQ(StartedCues(), std::vector<int32_t>{c.cue});
    }
    // The named operations share the keys of Play.
    EXPECT_EQ(player.PlayCancel(), -1);
    EXPECT_EQ(player.PlayCursor(), -1);
    EXPECT_TRUE(StartedCues().empty());

    player.Clear();
    EXPECT_GE(player.PlayCursor(), 0); // cursor: duplicates allowed by the sound manager
    EXPECT_EQ(player.PlayCursor(), -1);
    EXPECT_EQ(StartedCues(), std::vector<int32_t>{0});
}

TEST_F(MenuSePlayerTest, ARefusedPlayIsRecordedUntilTheNextClear) {
    MenuSePlayer& player = MenuSePlayer::Instance();
    EXPECT_GE(player.PlayDecide(), 0);
    player.Clear();
    // The decide cue is still playing: mode 0 refuses it, and -1 is recorded.
    EXPECT_EQ(player.PlayDecide(), -1);
    EXPECT_TRUE(player.IsRecorded(kMenuSeDecide));
    EXPECT_EQ(player.Play(kMenuSeDecide), -1);
    EXPECT_EQ(StartedCues(), std::vector<int32_t>{1});
}

} // namespace
} // namespace Vantor::Velk::Menu
