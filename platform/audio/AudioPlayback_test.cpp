#include "platform/audio/AudioKit.h"

#include "platform/audio/AudioTestSupport.h"

#include <thread>

namespace Platform::Audio {
namespace {

using Harness::PlaybackEvent;
using TestSupport::AudioTest;
using TestSupport::WriteSheet;

TEST_F(AudioTest, PlaybackStatusSequence) {
    MakePlayer();
    const PlaybackId id = StartCue(0); // 100 ms
    ASSERT_NE(id, kInvalidPlayback);
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Prep);
    EXPECT_EQ(GetPlayerStatus(player), PlayerStatus::Prep);
    EXPECT_EQ(GetPlaybackTimeMs(id), 0);

    ExecuteServer();
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Playing);
    EXPECT_EQ(GetPlayerStatus(player), PlayerStatus::Playing);
    EXPECT_EQ(GetPlaybackTimeMs(id), 16);

    Harness::RunServerSteps(4);
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Playing);
    EXPECT_EQ(GetPlaybackTimeMs(id), 83);
    ExecuteServer(); // 6 steps = 100 ms
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Removed);
    EXPECT_EQ(GetPlayerStatus(player), PlayerStatus::PlayEnd);
    EXPECT_EQ(GetPlaybackTimeMs(id), -1);

    EXPECT_EQ(EventsOf(id),
              (std::vector<PlaybackEvent>{PlaybackEvent::Started, PlaybackEvent::Playing, PlaybackEvent::Ended}));
    const auto log = Harness::PlaybackLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].serverStep, 0u);
    EXPECT_EQ(log[0].status, PlaybackStatus::Prep);
    EXPECT_EQ(log[0].sheet, sePath);
    EXPECT_EQ(log[0].cueId, 0);
    EXPECT_EQ(log[0].cueName, "short");
    EXPECT_EQ(log[0].voicePool, 5);
    EXPECT_EQ(log[1].serverStep, 1u);
    EXPECT_EQ(log[1].status, PlaybackStatus::Playing);
    EXPECT_EQ(log[2].serverStep, 6u);
    EXPECT_EQ(log[2].status, PlaybackStatus::Removed);
    EXPECT_EQ(log[2].elapsedMs, 100);
}

TEST_F(AudioTest, CueEndsInTheStepThatReachesItsLength) {
    struct Case {
        uint32_t lengthMs;
        int endStep;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {16, 1}, {17, 2}, {100, 6}, {101, 7}, {1000, 60}, {2500, 150}};
    std::vector<Velk::Tools::CueDefinition> cues;
    for (size_t i = 0; i < std::size(cases); ++i) {
        cues.push_back({static_cast<int32_t>(i), "cue" + std::to_string(i), cases[i].lengthMs, false});
    }
    WriteSheet(temp.Path() / "lengths", cues);
    MakePlayer();
    const std::string acb = temp / "lengths.acb";
    const CueDataHandle lengths = LoadCueData(nullptr, acb.c_str(), nullptr, nullptr);
    ASSERT_NE(lengths, nullptr);

    std::vector<PlaybackId> ids;
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(SetCueId(player, lengths, static_cast<int32_t>(i)));
        ids.push_back(Start(player));
        ASSERT_NE(ids.back(), kInvalidPlayback);
    }
    for (int step = 1; step <= 150; ++step) {
        ExecuteServer();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const bool ended = GetPlaybackStatus(ids[i]) == PlaybackStatus::Removed;
            EXPECT_EQ(ended, step >= cases[i].endStep) << "length " << cases[i].lengthMs << " step " << step;
        }
    }
}

TEST_F(AudioTest, ServerFrequencySetsTheStepLength) {
    ASSERT_EQ(Finalize(), Result::Ok);
    InitConfig config;
    config.serverFrequency = 30;
    ASSERT_EQ(Initialize(config), Result::Ok);
    MakePlayer();
    const PlaybackId id = StartCue(0); // 100 ms = 3 steps of 1/30 s
    Harness::RunServerSteps(2);
    EXPECT_EQ(GetPlaybackTimeMs(id), 66);
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Playing);
    ExecuteServer();
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Removed);
}

TEST_F(AudioTest, LoopingCuePlaysUntilStopped) {
    MakePlayer();
    const PlaybackId id = StartCue(2); // 500 ms, loops
    Harness::RunServerSteps(600);
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Playing);
    EXPECT_EQ(GetPlaybackTimeMs(id), 10000);
    StopPlayback(id);
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Removed);
    EXPECT_EQ(GetPlayerStatus(player), PlayerStatus::PlayEnd);
    EXPECT_EQ(EventsOf(id).back(), PlaybackEvent::Stopped);
    EXPECT_EQ(Harness::PlaybackLog().back().elapsedMs, 10000);
    StopPlayback(id); // nothing more happens
    EXPECT_EQ(EventsOf(id).size(), 3u);
}

TEST_F(AudioTest, UnknownPlaybacksCountAsRemoved) {
    EXPECT_EQ(GetPlaybackStatus(kInvalidPlayback), PlaybackStatus::Removed);
    EXPECT_EQ(GetPlaybackStatus(12345), PlaybackStatus::Removed);
    EXPECT_EQ(GetPlaybackTimeMs(kInvalidPlayback), -1);
    EXPECT_FALSE(IsPlaybackPaused(kInvalidPlayback));
    StopPlayback(kInvalidPlayback);
    PausePlayback(kInvalidPlayback, true);
    EXPECT_TRUE(Harness::PlaybackLog().empty());
}

TEST_F(AudioTest, PausedPlaybackStandsStillUntilResumed) {
    MakePlayer();
    const PlaybackId paused = StartCue(1);  // 1000 ms
    const PlaybackId running = StartCue(0); // 100 ms
    ExecuteServer();
    PausePlayback(paused, true);
    PausePlayback(paused, true); // no second record
    EXPECT_TRUE(IsPlaybackPaused(paused));
    Harness::RunServerSteps(100);
    EXPECT_EQ(GetPlaybackTimeMs(paused), 16);
    EXPECT_EQ(GetPlaybackStatus(paused), PlaybackStatus::Playing);
    EXPECT_EQ(GetPlayerStatus(player), PlayerStatus::Playing);
    EXPECT_EQ(GetPlaybackStatus(running), PlaybackStatus::Removed);

    ResumePlayer(player);
    EXPECT_FALSE(IsPlaybackPaused(paused));
    Harness::RunServerSteps(58);
    EXPECT_EQ(GetPlaybackStatus(paused), PlaybackStatus::Playing);
    ExecuteServer();
    EXPECT_EQ(GetPlaybackStatus(paused), PlaybackStatus::Removed);
    EXPECT_EQ(EventsOf(paused),
              (std::vector<PlaybackEvent>{PlaybackEvent::Started, PlaybackEvent::Playing, PlaybackEvent::Paused,
                                          PlaybackEvent::Resumed, PlaybackEvent::Ended}));
}

TEST_F(AudioTest, PausedBeforeTheFirstStepStillTurnsPlaying) {
    MakePlayer();
    const PlaybackId id = StartCue(0);
    PausePlayback(id, true);
    Harness::RunServerSteps(10);
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Playing);
    EXPECT_EQ(GetPlaybackTimeMs(id), 0);
    PausePlayback(id, false);
    Harness::RunServerSteps(6);
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Removed);
}

TEST_F(AudioTest, VolumeAppliesToLaterPlaybacksAndOnUpdate) {
    MakePlayer();
    SetPlayerVolume(player, 0.5f);
    const PlaybackId first = StartCue(2);
    SetPlayerVolume(player, 0.25f);
    auto live = Harness::LivePlaybacks();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].volume, 0.5f);

    const PlaybackId second = StartCue(2);
    live = Harness::LivePlaybacks();
    EXPECT_EQ(live[1].volume, 0.25f);

    UpdatePlayerAll(player);
    for (const auto& playback : Harness::LivePlaybacks()) {
        EXPECT_EQ(playback.volume, 0.25f);
    }
    EXPECT_EQ(EventsOf(first).back(), PlaybackEvent::VolumeChanged);
    EXPECT_EQ(Harness::PlaybackLog().back().volume, 0.25f);
    EXPECT_EQ(EventsOf(second).back(), PlaybackEvent::Started); // already at that volume
    EXPECT_EQ(Harness::Players()[0].volume, 0.25f);
}

TEST_F(AudioTest, SeveralPlaybacksOfOnePlayerAndStopPlayer) {
    MakePlayer();
    const PlaybackId a = StartCue(2);
    const PlaybackId b = StartCue(2);
    const PlaybackId c = StartCue(1);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    ExecuteServer();
    EXPECT_EQ(Harness::LivePlaybacks().size(), 3u);
    StopPlayback(b);
    EXPECT_EQ(GetPlayerStatus(player), PlayerStatus::Playing);
    StopPlayer(player);
    EXPECT_EQ(GetPlayerStatus(player), PlayerStatus::Stop);
    EXPECT_TRUE(Harness::LivePlaybacks().empty());
    EXPECT_EQ(EventsOf(a).back(), PlaybackEvent::Stopped);
    EXPECT_EQ(EventsOf(c).back(), PlaybackEvent::Stopped);
}

TEST_F(AudioTest, StartFailures) {
    MakePlayer();
    const PlayerHandle bare = CreatePlayer();
    SetVoicePoolIdentifier(bare, 5);
    EXPECT_EQ(Start(bare), kInvalidPlayback);
    EXPECT_EQ(GetPlayerStatus(bare), PlayerStatus::Error);
    EXPECT_TRUE(HasError(ErrorId::NoCue));

    EXPECT_FALSE(SetCueId(player, cueData, 3));
    EXPECT_TRUE(HasError(ErrorId::CueNotFound));
    EXPECT_EQ(Harness::Players()[0].cueId, -1);
    EXPECT_EQ(Start(player), kInvalidPlayback);
    EXPECT_FALSE(SetCueName(player, cueData, "nothing"));
    EXPECT_FALSE(SetCueName(player, cueData, nullptr));
    EXPECT_FALSE(SetCueId(player, nullptr, 0));

    ASSERT_TRUE(SetCueName(player, cueData, "long"));
    EXPECT_EQ(Harness::Players()[0].cueId, 1);
    SetVoicePoolIdentifier(player, 6);
    Harness::ClearErrors();
    EXPECT_EQ(Start(player), kInvalidPlayback);
    EXPECT_TRUE(HasError(ErrorId::NoVoicePool));
    SetVoicePoolIdentifier(player, 5);
    const PlaybackId id = Start(player);
    EXPECT_NE(id, kInvalidPlayback);
    EXPECT_EQ(GetPlayerStatus(player), PlayerStatus::Prep);

    EXPECT_EQ(Start(nullptr), kInvalidPlayback);
}

TEST_F(AudioTest, VirtualVoiceLimit) {
    ASSERT_EQ(Finalize(), Result::Ok);
    InitConfig config;
    config.maxVirtualVoices = 2;
    ASSERT_EQ(Initialize(config), Result::Ok);
    MakePlayer();
    EXPECT_NE(StartCue(0), kInvalidPlayback);
    EXPECT_NE(StartCue(1), kInvalidPlayback);
    EXPECT_EQ(StartCue(2), kInvalidPlayback);
    EXPECT_TRUE(HasError(ErrorId::TooManyPlaybacks));
    Harness::RunServerSteps(6); // the 100 ms cue ends
    EXPECT_NE(StartCue(2), kInvalidPlayback);
}

TEST_F(AudioTest, ReleasingCueDataStopsItsPlaybacks) {
    MakePlayer();
    WriteSheet(temp.Path() / "bgm", {{0, "theme", 60000, true}});
    const std::string acb = temp / "bgm.acb";
    const CueDataHandle bgm = LoadCueData(nullptr, acb.c_str(), nullptr, nullptr);
    const PlayerHandle bgmPlayer = CreatePlayer();
    SetVoicePoolIdentifier(bgmPlayer, 5);
    ASSERT_TRUE(SetCueId(bgmPlayer, bgm, 0));
    const PlaybackId music = Start(bgmPlayer);
    const PlaybackId effect = StartCue(2);

    ReleaseCueData(cueData);
    EXPECT_EQ(GetPlaybackStatus(effect), PlaybackStatus::Removed);
    EXPECT_EQ(GetPlaybackStatus(music), PlaybackStatus::Prep);
    EXPECT_EQ(Harness::Players()[0].cueData, nullptr);
    EXPECT_EQ(Start(player), kInvalidPlayback);

    DestroyPlayer(bgmPlayer);
    EXPECT_EQ(GetPlaybackStatus(music), PlaybackStatus::Removed);
}

TEST_F(AudioTest, DestroyingTheVoicePoolStopsItsPlaybacks) {
    MakePlayer();
    const PlaybackId id = StartCue(2);
    const VoicePoolHandle pool = Harness::VoicePools()[0].handle;
    DestroyVoicePool(pool);
    EXPECT_EQ(GetPlaybackStatus(id), PlaybackStatus::Removed);
    EXPECT_EQ(EventsOf(id).back(), PlaybackEvent::Stopped);
}

TEST_F(AudioTest, StartAndStepFromTwoThreads) {
    ASSERT_EQ(Finalize(), Result::Ok);
    InitConfig config;
    config.maxVirtualVoices = 1000;
    ASSERT_EQ(Initialize(config), Result::Ok);
    MakePlayer();
    ASSERT_TRUE(SetCueId(player, cueData, 7)); // 0 ms: ends in the next step
    constexpr int kStarts = 500;
    std::thread starter([this] {
        for (int i = 0; i < kStarts; ++i) {
            const PlaybackId id = Start(player);
            EXPECT_NE(id, kInvalidPlayback);
            GetPlaybackStatus(id);
        }
    });
    for (int i = 0; i < kStarts; ++i) {
        ExecuteServer();
        Harness::LivePlaybacks();
    }
    starter.join();
    ExecuteServer();
    EXPECT_TRUE(Harness::LivePlaybacks().empty());
    int started = 0;
    int ended = 0;
    for (const auto& record : Harness::PlaybackLog()) {
        started += record.event == PlaybackEvent::Started;
        ended += record.event == PlaybackEvent::Ended;
    }
    EXPECT_EQ(started, kStarts);
    EXPECT_EQ(ended, kStarts);
}

} // namespace
} // namespace Platform::Audio
