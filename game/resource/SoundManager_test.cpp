#include "game/resource/SoundManager.h"

#include "engine/core/Log.h"
#include "game/data/SaveCommonData.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "platform/audio/AudioHarness.h"
#include "platform/audio/AudioKit.h"
#include "platform/steam/Steam.h"
#include "platform/steam/Video.h"
#include "tools/CueSheetWriter.h"
#include "tools/SampleSound.h"
#include "engine/core/LogTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Vantor::Velk {
namespace {

namespace Audio = Platform::Audio;
using Audio::Harness::PlaybackEvent;
using Audio::Harness::PlaybackRecord;

// A test sheet with cues of known lengths: 0 "short" (100 ms), 1 "long" (1000 ms), 2 "loop"
// (500 ms, looping), 3 "other" (1000 ms).
constexpr const char* kTestSheetPath = "resource/sound/test/CueSheet_TEST";
constexpr int32_t kTestSheet = 7;
constexpr int32_t kShort = 0;
constexpr int32_t kLong = 1;
constexpr int32_t kLoop = 2;
constexpr int32_t kOther = 3;

constexpr const char* kAddOnMusicPath = "resource/sound/test/CueSheet_BGM_DLC1";
constexpr const char* kMusicEndingInMarkerPath = "resource/sound/test/CueSheet_BGM_DLC";

void WriteSheet(const std::filesystem::path& path, const std::vector<::Velk::Tools::CueDefinition>& cues) {
    ::Velk::Tools::CueSheetWriter writer;
    for (const auto& cue : cues) {
        writer.Add(cue);
    }
    std::string error;
    ASSERT_TRUE(writer.WriteFiles(path, &error)) << error;
}

bool ResourceLogHas(const std::string& text) {
    return Vantor::Testing::LogHas("Resource", text);
}

// Each test runs in a working folder of its own holding the sample sound files and the test
// sheets, with the archive kit (manual server) up and a sound manager that loaded its system
// sheets.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Harness::Reset();
        ASSERT_TRUE(Platform::Archive::Harness::Reset());
        Platform::Archive::Harness::SetManualServer(true);
        int32_t size = 0;
        Platform::Archive::LibraryConfig config;
        ASSERT_EQ(Platform::Archive::CalculateLibraryWorkSize(config, &size), Platform::Archive::Result::Ok);
        m_archiveWork.assign(static_cast<size_t>(size), 0);
        ASSERT_EQ(Platform::Archive::InitializeLibrary(config, m_archiveWork.data(), size),
                  Platform::Archive::Result::Ok);

        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("velk-sound-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);

        std::string error;
        ASSERT_TRUE(::Velk::Tools::WriteSampleSound(m_folder, &error)) << error;
        WriteSheet(kTestSheetPath, {{kShort, "short", 100, false},
                                    {kLong, "long", 1000, false},
                                    {kLoop, "loop", 500, true},
                                    {kOther, "other", 1000, false}});
        WriteSheet(kAddOnMusicPath, {{0, "dlc_music", 60000, true}});
        WriteSheet(kMusicEndingInMarkerPath, {{0, "music", 60000, true}});

        manager = std::make_unique<SoundManager>();
        manager->LoadSystemSheets();
        ASSERT_TRUE(manager->LoadCueSheet(kTestSheet, kTestSheetPath));
        ASSERT_TRUE(manager->GetSheet(kTestSheet).loaded);
        Audio::Harness::ClearPlaybackLog();
    }

    void TearDown() override {
        manager.reset();
        Platform::Steam::Harness::ResetVideo();
        Audio::Harness::Reset();
        if (Platform::Archive::Harness::IsInitialized()) {
            EXPECT_EQ(Platform::Archive::FinalizeLibrary(), Platform::Archive::Result::Ok);
        }
        Platform::Archive::Harness::Reset();
        std::filesystem::current_path(m_previousFolder);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // One game step: the manager's update, then the kit's server step.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            manager->Update();
            RunAudioKitServer();
        }
    }

    static std::vector<PlaybackRecord> Records(PlaybackEvent event, int32_t cue = -1) {
        std::vector<PlaybackRecord> found;
        for (const PlaybackRecord& record : Audio::Harness::PlaybackLog()) {
            if (record.event == event && (cue < 0 || record.cueId == cue)) {
                found.push_back(record);
            }
        }
        return found;
    }

    static size_t Starts(int32_t cue = -1) { return Records(PlaybackEvent::Started, cue).size(); }

    static float PlayerVolume(int32_t sheet) {
        Audio::PlayerHandle player = SoundKitState::Current()->sheets[static_cast<size_t>(sheet)].player;
        for (const auto& info : Audio::Harness::Players()) {
            if (info.handle == player) {
                return info.volume;
            }
        }
        ADD_FAILURE() << "sheet " << sheet << " has no player";
        return -1.0f;
    }

    static float LiveVolume(int32_t cue) {
        for (const auto& info : Audio::Harness::LivePlaybacks()) {
            if (info.cueId == cue) {
                return info.volume;
            }
        }
        ADD_FAILURE() << "cue " << cue << " is not playing";
        return -1.0f;
    }

    std::unique_ptr<SoundManager> manager;

private:
    std::vector<uint8_t> m_archiveWork;
    std::filesystem::path m_folder;
    std::filesystem::path m_previousFolder;
};

TEST_F(SoundManagerTest, SystemSheetsAreLoadedAndTheKitIsSetUp) {
    EXPECT_EQ(SoundManager::GetInstance(), manager.get());
    EXPECT_EQ(manager->GetSheet(kBgmSheet).path, "resource/sound/CueSheet_BGM");
    EXPECT_EQ(manager->GetSheet(kSystemVoiceSheet).path, "resource/sound/CueSheet_BBSYS_VOICE");
    EXPECT_EQ(manager->GetSheet(kSystemSoundSheet).path, "resource/sound/CueSheet_BBSYSSND");
    EXPECT_EQ(manager->GetSheet(kCoinSheet).path, "resource/sound/CueSheet_BBCOIN");
    EXPECT_EQ(manager->GetSheet(kBgmSheet).cueCount, 150);
    EXPECT_TRUE(manager->GetSlot(kBgmSlot).reserved);
    EXPECT_TRUE(manager->GetSlot(kVoiceSlot).reserved);
    EXPECT_FALSE(manager->GetSlot(29).reserved);

    EXPECT_EQ(Audio::Harness::RegisteredAcf(), "resource/sound/GPproject.acf");
    const auto config = Audio::Harness::CurrentConfig();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->serverFrequency, 60);
    EXPECT_EQ(config->outputChannels, 6);
    EXPECT_EQ(config->numBuses, 8);
    const auto budgets = Audio::Harness::StreamingBudgets();
    ASSERT_EQ(budgets.size(), 1u);
    EXPECT_EQ(budgets[0].maxStreams, 32);
    EXPECT_EQ(budgets[0].maxBitrate, 8 * Audio::StreamBitrate(2, 48000));
    for (const auto& pool : Audio::Harness::VoicePools()) {
        EXPECT_EQ(pool.config.numVoices, 8);
        EXPECT_TRUE(pool.config.streamingAllowed);
        EXPECT_EQ(pool.config.rendererType, 2);
    }
}

TEST_F(SoundManagerTest, VolumesComeFromTheCommonSaveBlock) {
    SaveCommonData save;
    save.SetBgmVolume(40);
    save.SetSeVolume(70);
    manager->LoadSystemSheets();
    EXPECT_FLOAT_EQ(manager->GetBgmVolume(), 0.4f);
    EXPECT_FLOAT_EQ(manager->GetSeVolume(), 0.7f);
    EXPECT_FLOAT_EQ(PlayerVolume(kBgmSheet), 0.4f);
    EXPECT_FLOAT_EQ(PlayerVolume(kSystemSoundSheet), 0.7f);
}

TEST_F(SoundManagerTest, DuplicateGuardPerMode) {
    struct Case {
        int32_t mode;
        bool secondStarts;
    };
    const Case cases[] = {{kPlayRestart, false}, {kPlayDuplicate, true}, {kPlayQueue, false}, {kPlayIfIdle, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        manager->StopAll();
        Audio::Harness::ClearPlaybackLog();
        const int32_t first = manager->Play(kAnySlot, kTestSheet, kLong, c.mode);
        EXPECT_EQ(first, 0);
        const int32_t second = manager->Play(kAnySlot, kTestSheet, kLong, c.mode);
        if (c.secondStarts) {
            EXPECT_EQ(second, 1);
            EXPECT_EQ(Starts(kLong), 2u);
        } else {
            EXPECT_EQ(second, -1);
            EXPECT_EQ(Starts(kLong), 1u);
            EXPECT_TRUE(manager->GetSlot(first).queue.empty());
        }
    }
}

TEST_F(SoundManagerTest, GuardLiftsAfterFiveUpdateSteps) {
    ASSERT_EQ(manager->Play(kAnySlot, kTestSheet, kLong, kPlayRestart), 0);
    Step(4);
    EXPECT_EQ(manager->Play(kAnySlot, kTestSheet, kLong, kPlayRestart), -1);
    Step(1);
    EXPECT_EQ(manager->GetSlot(0).framesPlayed, 5);
    EXPECT_EQ(manager->Play(kAnySlot, kTestSheet, kLong, kPlayRestart), 1);
    EXPECT_EQ(Starts(kLong), 2u);
}

TEST_F(SoundManagerTest, FullSlotsByMode) {
    for (int32_t i = 0; i < 30; ++i) {
        ASSERT_EQ(manager->Play(kAnySlot, kTestSheet, kLoop, kPlayDuplicate), i);
    }
    EXPECT_EQ(manager->Play(kAnySlot, kTestSheet, kLong, kPlayQueue), -1);
    EXPECT_EQ(manager->Play(kAnySlot, kTestSheet, kLong, kPlayIfIdle), -1);
    EXPECT_EQ(Starts(kLong), 0u);

    const Audio::PlaybackId cutOff = manager->GetSlot(0).playbackId;
    EXPECT_EQ(manager->Play(kAnySlot, kTestSheet, kLong, kPlayRestart), 0);
    EXPECT_EQ(Audio::GetPlaybackStatus(cutOff), Audio::PlaybackStatus::Removed);
    EXPECT_EQ(manager->GetSlot(0).cue, kLong);
}

TEST_F(SoundManagerTest, QueuedRequestsPlayOneAfterTheOtherBehindABusySlot) {
    ASSERT_EQ(manager->Play(kVoiceSlot, kTestSheet, kShort, kPlayQueue), kVoiceSlot);
    EXPECT_EQ(manager->Play(kVoiceSlot, kTestSheet, kLong, kPlayQueue), kVoiceSlot);
    EXPECT_EQ(manager->Play(kVoiceSlot, kTestSheet, kOther, kPlayQueue), kVoiceSlot);
    EXPECT_EQ(manager->GetSlot(kVoiceSlot).queue.size(), 2u);
    EXPECT_FALSE(manager->IsVoiceIdle());
    EXPECT_EQ(Starts(), 1u);

    for (int i = 0; i < 200 && Starts(kOther) == 0; ++i) {
        Step();
    }
    const auto shortEnd = Records(PlaybackEvent::Ended, kShort);
    const auto longStart = Records(PlaybackEvent::Started, kLong);
    const auto longEnd = Records(PlaybackEvent::Ended, kLong);
    const auto otherStart = Records(PlaybackEvent::Started, kOther);
    ASSERT_EQ(shortEnd.size(), 1u);
    ASSERT_EQ(longStart.size(), 1u);
    ASSERT_EQ(longEnd.size(), 1u);
    ASSERT_EQ(otherStart.size(), 1u);
    // Each queued cue starts in the update that follows the server step in which its predecessor ended.
    EXPECT_EQ(longStart[0].serverStep, shortEnd[0].serverStep);
    EXPECT_EQ(otherStart[0].serverStep, longEnd[0].serverStep);
    EXPECT_TRUE(manager->GetSlot(kVoiceSlot).queue.empty());
}

TEST_F(SoundManagerTest, IfIdleModeLeavesABusySlotAlone) {
    ASSERT_EQ(manager->Play(kVoiceSlot, kTestSheet, kLong, kPlayRestart), kVoiceSlot);
    EXPECT_EQ(manager->Play(kVoiceSlot, kTestSheet, kOther, kPlayIfIdle), kVoiceSlot);
    EXPECT_EQ(Starts(kOther), 0u);
    EXPECT_EQ(manager->GetSlot(kVoiceSlot).cue, kLong);
}

TEST_F(SoundManagerTest, CueEndsAfterItsLengthInServerSteps) {
    ASSERT_EQ(manager->Play(kAnySlot, kTestSheet, kLong, kPlayRestart), 0);
    const uint64_t startStep = Audio::Harness::ServerSteps();
    // 1000 ms at 60 steps a second: 60 server steps, the first of which makes it play.
    Step(59);
    EXPECT_TRUE(manager->IsSlotPlaying(0));
    EXPECT_FALSE(manager->IsCueFinished(kTestSheet, 0));
    Step(1);
    EXPECT_FALSE(manager->IsSlotPlaying(0));
    EXPECT_TRUE(manager->IsCueFinished(kTestSheet, 0));
    const auto ended = Records(PlaybackEvent::Ended, kLong);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].serverStep - startStep, 60u);
    EXPECT_EQ(ended[0].elapsedMs, 1000);
    EXPECT_NE(manager->GetSlot(0).playbackId, -1);
    Step(1);
    const SoundPlaybackSlot cleared = manager->GetSlot(0);
    EXPECT_EQ(cleared.playbackId, -1);
    EXPECT_EQ(cleared.sheet, -1);
    EXPECT_EQ(cleared.cue, -1);
}

TEST_F(SoundManagerTest, BgmIsNotRestartedForTheSameSheetAndCue) {
    EXPECT_EQ(manager->PlayBgm(kBgmSheet, 12), kBgmSlot);
    EXPECT_EQ(manager->PlayBgm(kBgmSheet, 12), kBgmSlot);
    EXPECT_EQ(Starts(12), 1u);
    EXPECT_EQ(manager->GetCurrentBgmSheet(), kBgmSheet);
    EXPECT_EQ(manager->GetCurrentBgmCue(), 12);
    EXPECT_FALSE(manager->IsAnyPlaying());

    // Reloading the same path keeps the music.
    EXPECT_TRUE(manager->LoadCueSheet(kBgmSheet, "resource/sound/CueSheet_BGM"));
    EXPECT_TRUE(Records(PlaybackEvent::Stopped).empty());
    EXPECT_TRUE(manager->IsSlotPlaying(kBgmSlot));

    EXPECT_EQ(manager->PlayBgm(kBgmSheet, 13), kBgmSlot);
    EXPECT_EQ(Records(PlaybackEvent::Stopped, 12).size(), 1u);
    EXPECT_EQ(Starts(13), 1u);
}

TEST_F(SoundManagerTest, HeldBgmRefusesNewMusicAndStops) {
    ASSERT_EQ(manager->PlayBgm(kBgmSheet, 12), kBgmSlot);
    manager->SetBgmHeld(true);
    EXPECT_EQ(manager->PlayBgm(kBgmSheet, 13), -1);
    manager->StopSlot(kBgmSlot);
    manager->StopSheet(kBgmSheet);
    manager->StopBgm();
    EXPECT_TRUE(manager->IsSlotPlaying(kBgmSlot));
    EXPECT_EQ(Starts(13), 0u);
    EXPECT_EQ(manager->GetCurrentBgmSheet(), -1); // StopBgm still forgets the current music

    manager->SetBgmHeld(false);
    manager->StopBgm();
    EXPECT_FALSE(manager->IsSlotPlaying(kBgmSlot));
}

TEST_F(SoundManagerTest, AddOnFlagFollowsTheMusicPath) {
    struct Case {
        int32_t sheet;
        const char* path;
        bool addOn;
    };
    const Case cases[] = {{kAddOn1BgmSheet, kAddOnMusicPath, true},
                          {kChosenBgmSheet, kMusicEndingInMarkerPath, false},
                          {20, kAddOnMusicPath, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        EXPECT_TRUE(manager->LoadCueSheet(c.sheet, c.path));
        EXPECT_TRUE(manager->GetSheet(c.sheet).loaded);
        EXPECT_EQ(manager->GetSheet(c.sheet).addOn, c.addOn);
    }
}

TEST_F(SoundManagerTest, BroadcastSilencesAddOnMusicUntilItEndsOrTheMusicStops) {
    ASSERT_TRUE(manager->LoadCueSheet(kAddOn1BgmSheet, kAddOnMusicPath));
    manager->SetBgmVolume(0.8f);
    ASSERT_EQ(manager->PlayBgm(kAddOn1BgmSheet, 0), kBgmSlot);

    Platform::Steam::Harness::SetBroadcasting(true, 5);
    manager->OnBroadcastStart();
    EXPECT_TRUE(manager->IsBroadcastSilenced());
    EXPECT_FLOAT_EQ(LiveVolume(0), 0.0f);
    EXPECT_FLOAT_EQ(PlayerVolume(kBgmSheet), 0.0f);
    EXPECT_FLOAT_EQ(PlayerVolume(kSystemSoundSheet), 1.0f);

    manager->OnBroadcastStop();
    EXPECT_FALSE(manager->IsBroadcastSilenced());
    EXPECT_FLOAT_EQ(LiveVolume(0), 0.8f);

    manager->OnBroadcastStart();
    EXPECT_FLOAT_EQ(LiveVolume(0), 0.0f);
    manager->StopBgm();
    EXPECT_FALSE(manager->IsBroadcastSilenced());
    EXPECT_FLOAT_EQ(PlayerVolume(kAddOn1BgmSheet), 0.8f);
}

TEST_F(SoundManagerTest, BroadcastCallbacksOfThePlatformReachTheManager) {
    ASSERT_TRUE(manager->LoadCueSheet(kAddOn1BgmSheet, kAddOnMusicPath));
    ASSERT_EQ(manager->PlayBgm(kAddOn1BgmSheet, 0), kBgmSlot);
    ASSERT_TRUE(Platform::Steam::Init());
    struct Payload {
        int32_t unused = 0;
    };
    Platform::Steam::Harness::SetBroadcasting(true, 2);
    Platform::Steam::CurrentClient().QueueCallback(Platform::Steam::kBroadcastUploadStart, Payload{});
    Platform::Steam::RunCallbacks();
    EXPECT_TRUE(manager->IsBroadcastSilenced());
    EXPECT_FLOAT_EQ(LiveVolume(0), 0.0f);

    Platform::Steam::Harness::SetBroadcasting(false, 0);
    Platform::Steam::CurrentClient().QueueCallback(Platform::Steam::kBroadcastUploadStop, Payload{});
    Platform::Steam::RunCallbacks();
    EXPECT_FALSE(manager->IsBroadcastSilenced());
    EXPECT_FLOAT_EQ(LiveVolume(0), 1.0f);
    Platform::Steam::Shutdown();
}

TEST_F(SoundManagerTest, BroadcastLeavesOwnMusicAlone) {
    ASSERT_EQ(manager->PlayBgm(kBgmSheet, 12), kBgmSlot);
    Platform::Steam::Harness::SetBroadcasting(true, 1);
    manager->OnBroadcastStart();
    EXPECT_FALSE(manager->IsBroadcastSilenced());
    EXPECT_FLOAT_EQ(LiveVolume(12), 1.0f);
}

TEST_F(SoundManagerTest, BroadcastStopReappliesTheStoredVolumeEvenWithoutABroadcast) {
    manager->SetBgmVolume(0.3f);
    ASSERT_EQ(manager->PlayBgm(kBgmSheet, 12), kBgmSlot);
    // The running music drifted from the stored volume behind the manager's back.
    const Audio::PlayerHandle player = SoundKitState::Current()->sheets[static_cast<size_t>(kBgmSheet)].player;
    Audio::SetPlayerVolume(player, 0.9f);
    Audio::UpdatePlayerAll(player);
    ASSERT_FLOAT_EQ(LiveVolume(12), 0.9f);

    manager->OnBroadcastStop();
    EXPECT_FALSE(manager->IsBroadcastSilenced());
    EXPECT_FLOAT_EQ(LiveVolume(12), 0.3f);
}

TEST_F(SoundManagerTest, AddOnMusicStartedWhileBroadcastingIsSilent) {
    ASSERT_TRUE(manager->LoadCueSheet(kAddOn1BgmSheet, kAddOnMusicPath));
    Platform::Steam::Harness::SetBroadcasting(true, 0);
    ASSERT_EQ(manager->PlayBgm(kAddOn1BgmSheet, 0), kBgmSlot);
    EXPECT_TRUE(manager->IsBroadcastSilenced());
    EXPECT_FLOAT_EQ(LiveVolume(0), 0.0f);
}

TEST_F(SoundManagerTest, MuteSilencesEverySheetAndRestoresTheVolumes) {
    manager->SetSeVolume(0.6f);
    manager->SetBgmVolume(0.3f);
    ASSERT_EQ(manager->PlayBgm(kBgmSheet, 12), kBgmSlot);
    ASSERT_EQ(manager->Play(kAnySlot, kTestSheet, kLoop, kPlayRestart), 0);

    manager->SetMuted(true);
    EXPECT_TRUE(manager->IsMuted());
    EXPECT_FLOAT_EQ(LiveVolume(12), 0.0f);
    EXPECT_FLOAT_EQ(LiveVolume(kLoop), 0.0f);
    // A sheet loaded while muted starts silent.
    ASSERT_TRUE(manager->LoadCueSheet(19, "resource/sound/menu/CueSheet_BBSTADIUM"));
    EXPECT_FLOAT_EQ(PlayerVolume(19), 0.0f);

    manager->SetMuted(false);
    EXPECT_FLOAT_EQ(LiveVolume(12), 0.3f);
    EXPECT_FLOAT_EQ(LiveVolume(kLoop), 0.6f);
    EXPECT_FLOAT_EQ(PlayerVolume(19), 0.6f);
}

TEST_F(SoundManagerTest, VolumesAreClampedPerSheet) {
    struct Case {
        float given;
        float applied;
    };
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        manager->SetSeVolume(c.given);
        manager->SetBgmVolume(c.given);
        EXPECT_FLOAT_EQ(manager->GetSeVolume(), c.given);
        EXPECT_FLOAT_EQ(PlayerVolume(kSystemSoundSheet), c.applied);
        EXPECT_FLOAT_EQ(SoundKitState::Current()->sheets[kSystemSoundSheet].appliedVolume, c.applied);
        EXPECT_FLOAT_EQ(PlayerVolume(kBgmSheet), c.applied);
        SetSheetVolume(kTestSheet, c.given);
        EXPECT_FLOAT_EQ(PlayerVolume(kTestSheet), c.applied);
    }
    SetSheetVolume(106, 0.5f); // outside the table: nothing
}

TEST_F(SoundManagerTest, StopSheetDropsOnlyItsQueuedRequests) {
    ASSERT_EQ(manager->Play(kVoiceSlot, kSystemSoundSheet, 5, kPlayQueue), kVoiceSlot);
    manager->Play(kVoiceSlot, kTestSheet, kShort, kPlayQueue);
    manager->Play(kVoiceSlot, kSystemSoundSheet, 6, kPlayQueue);
    manager->Play(kVoiceSlot, kTestSheet, kLong, kPlayQueue);
    manager->Play(kVoiceSlot, kSystemSoundSheet, 7, kPlayQueue);
    ASSERT_EQ(manager->GetSlot(kVoiceSlot).queue.size(), 4u);

    manager->StopSheet(kTestSheet);
    const SoundPlaybackSlot voice = manager->GetSlot(kVoiceSlot);
    ASSERT_EQ(voice.queue.size(), 2u);
    EXPECT_EQ(voice.queue[0].cue, 6);
    EXPECT_EQ(voice.queue[1].cue, 7);
    EXPECT_EQ(voice.cue, 5);
    EXPECT_TRUE(manager->IsSlotPlaying(kVoiceSlot));
}

TEST_F(SoundManagerTest, ReleaseStopsTheSheetAndFreesItsKitObjects) {
    ASSERT_EQ(manager->Play(kAnySlot, kTestSheet, kLoop, kPlayRestart), 0);
    manager->ReleaseCueSheet(kTestSheet);
    EXPECT_EQ(Records(PlaybackEvent::Stopped, kLoop).size(), 1u);
    EXPECT_EQ(manager->GetSlot(0).playbackId, -1);
    const SoundSheetSlot sheet = manager->GetSheet(kTestSheet);
    EXPECT_FALSE(sheet.loaded);
    EXPECT_TRUE(sheet.path.empty());
    EXPECT_EQ(SoundKitState::Current()->sheets[kTestSheet].player, nullptr);
    EXPECT_EQ(manager->Play(kAnySlot, kTestSheet, kLong, kPlayRestart), -1);
}

TEST_F(SoundManagerTest, FailedLoadIsLoggedAndStillAnswersTrue) {
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    EXPECT_TRUE(manager->LoadCueSheet(12, "resource/sound/missing/CueSheet_NONE"));
    EXPECT_FALSE(manager->GetSheet(12).loaded);
    EXPECT_TRUE(manager->GetSheet(12).path.empty());
    EXPECT_TRUE(ResourceLogHas("resource/sound/missing/CueSheet_NONE"));

    Audio::Harness::FailNextPlayerCreations(1);
    EXPECT_TRUE(manager->LoadCueSheet(12, "resource/sound/menu/CueSheet_BBSTADIUM"));
    EXPECT_FALSE(manager->GetSheet(12).loaded);
    EXPECT_EQ(SoundKitState::Current()->sheets[12].cueData, nullptr);
    EXPECT_EQ(SoundKitState::Current()->sheets[12].voicePool, nullptr);
}

TEST_F(SoundManagerTest, ACueOfAnEmptySheetSlotIsLoggedOnceUntilASheetIsLoadedThere) {
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    const std::string line = "sheet slot 12, which holds no cue sheet";
    EXPECT_EQ(manager->Play(kAnySlot, 12, kLong, kPlayRestart), -1);
    EXPECT_EQ(manager->Play(kAnySlot, 12, kLoop, kPlayDuplicate), -1);
    EXPECT_EQ(Vantor::Testing::LogCount("Resource", line), 1);
    EXPECT_EQ(Vantor::Testing::LogCount("Resource", "sheet slot 13, which holds"), 0);

    ASSERT_TRUE(manager->LoadCueSheet(12, kTestSheetPath));
    ASSERT_TRUE(manager->GetSheet(12).loaded);
    EXPECT_GE(manager->Play(kAnySlot, 12, kLong, kPlayRestart), 0);
    manager->ReleaseCueSheet(12);
    EXPECT_EQ(manager->Play(kAnySlot, 12, kShort, kPlayRestart), -1);
    EXPECT_EQ(Vantor::Testing::LogCount("Resource", line), 2);
}

TEST_F(SoundManagerTest, NumbersOutsideTheTablesAreRefused) {
    struct Case {
        int32_t slot;
        int32_t sheet;
    };
    const Case plays[] = {{32, kTestSheet}, {100, kTestSheet}, {-2, kTestSheet}, {-1000, kTestSheet},
                          {kAnySlot, -1},   {kAnySlot, 106},   {0, -5}};
    for (const Case& c : plays) {
        SCOPED_TRACE(testing::Message() << c.slot << "/" << c.sheet);
        for (int32_t mode : {kPlayIfIdle, kPlayRestart, kPlayDuplicate, kPlayQueue}) {
            EXPECT_EQ(manager->Play(c.slot, c.sheet, kLong, mode), -1);
        }
    }
    EXPECT_EQ(Starts(), 0u);
    for (int32_t slot = 0; slot < kSoundSlotCount; ++slot) {
        EXPECT_TRUE(manager->GetSlot(slot).queue.empty());
    }
    for (int32_t slot : {-1, -7, 32, 40}) {
        manager->StopSlot(slot);
        EXPECT_TRUE(manager->IsSlotIdle(slot));
        EXPECT_FALSE(manager->IsSlotPlaying(slot));
        EXPECT_TRUE(manager->IsCueFinished(kTestSheet, slot));
    }
    EXPECT_FALSE(manager->LoadCueSheet(-1, kTestSheetPath));
    EXPECT_FALSE(manager->LoadCueSheet(106, kTestSheetPath));
    manager->ReleaseCueSheet(-1);
    manager->StopSheet(-1);
    EXPECT_FALSE(manager->IsCueFinished(-1, 5));
    EXPECT_FALSE(manager->GetSheet(-1).loaded);
}

TEST_F(SoundManagerTest, PauseAllPausesEveryBusyPlayback) {
    ASSERT_EQ(manager->PlayBgm(kBgmSheet, 12), kBgmSlot);
    ASSERT_EQ(manager->Play(kAnySlot, kTestSheet, kLoop, kPlayRestart), 0);
    manager->PauseAll();
    EXPECT_EQ(Records(PlaybackEvent::Paused).size(), 2u);
    for (const auto& info : Audio::Harness::LivePlaybacks()) {
        EXPECT_TRUE(info.paused);
    }
}

TEST_F(SoundManagerTest, ResetStopsEverythingAndFinalisesTheKit) {
    ASSERT_EQ(manager->PlayBgm(kBgmSheet, 12), kBgmSlot);
    manager->SetBgmHeld(true);
    manager->Play(kVoiceSlot, kTestSheet, kLong, kPlayQueue);
    manager->Reset();
    EXPECT_FALSE(Audio::IsInitialized());
    EXPECT_TRUE(Audio::Harness::LivePlaybacks().empty());
    EXPECT_FALSE(manager->IsBgmHeld());
    EXPECT_FALSE(manager->GetSlot(kBgmSlot).reserved);
    EXPECT_FALSE(manager->GetSheet(kBgmSheet).loaded);
    EXPECT_EQ(manager->GetCurrentBgmSheet(), -1);
    EXPECT_EQ(manager->Play(kAnySlot, kTestSheet, kLong, kPlayRestart), -1);

    manager->LoadSystemSheets();
    EXPECT_TRUE(Audio::IsInitialized());
    EXPECT_EQ(manager->PlayBgm(kBgmSheet, 12), kBgmSlot);
}

// Play from another thread while the main thread updates, stops and releases.
TEST_F(SoundManagerTest, PlayFromAnotherThreadWhileTheMainThreadUpdates) {
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    std::atomic<int> started{0};
    std::thread player([&] {
        while (!go.load()) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 5000; ++i) {
            const int32_t mode = i % 4 == 0 ? kPlayQueue : (i % 4 == 1 ? kPlayDuplicate : kPlayRestart);
            const int32_t slot = i % 3 == 0 ? kVoiceSlot : kAnySlot;
            if (manager->Play(slot, kTestSheet, i % 4, mode) >= 0) {
                started.fetch_add(1);
            }
        }
        done.store(true);
    });
    int steps = 0;
    go.store(true);
    while (!done.load() || steps < 50) {
        Step();
        if (++steps % 7 == 0) {
            manager->StopSheet(kTestSheet);
        }
        if (steps % 11 == 0) {
            manager->StopVoice();
        }
    }
    player.join();
    Step(200);
    EXPECT_GT(started.load(), 0);
    manager->StopAll();
    for (int32_t slot = 0; slot < kSoundSlotCount; ++slot) {
        const SoundPlaybackSlot entry = manager->GetSlot(slot);
        EXPECT_EQ(entry.playbackId, -1);
        EXPECT_TRUE(entry.queue.empty());
    }
    EXPECT_TRUE(Audio::Harness::LivePlaybacks().empty());
}

} // namespace
} // namespace Vantor::Velk
