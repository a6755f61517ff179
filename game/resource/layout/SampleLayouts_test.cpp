// The sample tree's sprite packages read back through the archives and used by the layout module:
// the fixed sheets load by kind, every fade type and a countdown build their animations and draw.
#include "game/resource/layout/CountdownTimer.h"
#include "game/resource/layout/ScreenFade.h"
#include "game/resource/layout/SpriteSheets.h"

#include "game/resource/layout/LayoutTestSupport.h"
#include "platform/archive/ArchiveHarness.h"
#include "game/resource/SoundKit.h"
#include "game/resource/SoundManager.h"
#include "platform/audio/AudioHarness.h"
#include "tools/SampleArchives.h"
#include "tools/SampleSound.h"
#include "tools/SampleSpine.h"

namespace Vantor::Velk {
namespace {

class SampleLayoutsTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        TestSupport::ArchiveTest::SetUp();
        SpriteRenderer::GetInstance().Initialize(nullptr);
    }
    void TearDown() override {
        SpriteRenderer::GetInstance().Finalize();
        TestSupport::ArchiveTest::TearDown();
    }
};

TEST_F(SampleLayoutsTest, FixedSheetsFadesAndACountdownFromTheSampleTree) {
    std::string error;
    ASSERT_TRUE(::Velk::Tools::WriteSampleSpineData(WorkFolder(), &error)) << error;
    ASSERT_TRUE(::Velk::Tools::WriteSampleArchives(WorkFolder(), m_keys, &error)) << error;
    std::filesystem::remove_all(WorkFolder() / "resource"); // loads never read loose files
    ASSERT_EQ(StartManager(), 1);

    NamedResourceRegistry registry;
    LoadSpriteSheets(0);
    LoadSpriteSheets(1);
    LoadSpriteSheets(2);
    EXPECT_TRUE(IsSpriteSheetReady(0));
    EXPECT_TRUE(IsSpriteSheetReady(1));
    EXPECT_TRUE(IsSpriteSheetReady(2));
    EXPECT_TRUE(IsMenuSpriteSheetsReady());
    EXPECT_EQ(FindLayoutScene(0, 22, "Fade_in_White"), 1);
    EXPECT_EQ(FindLayoutScene(0, 22, "Fade_out_White"), 2);

    LayoutAnimManager manager;
    manager.AttachPool(std::make_unique<LayoutAnimPool>());
    ScreenFade fade;
    LayoutTesting::RecordingDrawContext recorder;
    for (int32_t type = 0; type <= 5; ++type) {
        fade.FadeIn(type, 10.0f, 2, 2);
        for (int player = 0; player < 2; ++player) {
            const LayoutAnim* anim = LayoutAnim::FromHandle(fade.GetLayer().handles[player]);
            ASSERT_NE(anim, nullptr);
            EXPECT_NE(anim->sceneInstance, nullptr) << type;
        }
        fade.FadeOut(type, 10.0f, 2, 2);
        EXPECT_NE(LayoutAnim::FromHandle(fade.GetLayer().handles[0])->sceneInstance, nullptr) << type;
    }
    fade.PlayFadeLayoutByName("Fade_in_White", 10.0f, 0);
    EXPECT_NE(LayoutAnim::FromHandle(fade.GetLayer().handles[0])->sceneInstance, nullptr);

    CountdownTimer timer(0);
    timer.Start(12, 90, true);
    for (int i = 0; i < CountdownTimer::kSlotCount; ++i) {
        EXPECT_NE(LayoutAnim::FromHandle(timer.slots[i].handle)->sceneInstance, nullptr) << i;
    }
    manager.GetPool()->Update();
    manager.GetPool()->Draw(recorder.context, 0, 2, 0);
    // Player 1: the fade of player 1 and the timer's background and two digits.
    EXPECT_EQ(recorder.Count(PacketOpcode::DrawUser), 4);
    EXPECT_EQ(manager.GetPool()->liveCount, 7);
}

TEST_F(SampleLayoutsTest, CountdownTicksPlayTheirCuesOnlyForPlaySoundOne) {
    namespace AudioHarness = Platform::Audio::Harness;
    AudioHarness::Reset();
    std::string error;
    ASSERT_TRUE(::Velk::Tools::WriteSampleSound(WorkFolder(), &error)) << error;
    ASSERT_TRUE(::Velk::Tools::WriteSampleArchives(WorkFolder(), m_keys, &error)) << error;
    ASSERT_EQ(StartManager(), 1);
    SoundManager sound;
    sound.LoadSystemSheets();
    ASSERT_TRUE(sound.GetSheet(kSystemSoundSheet).loaded);
    // The timer plays from cue-sheet slot 1 (style 0): the system sound sheet is loaded there too.
    ASSERT_TRUE(sound.LoadCueSheet(1, "resource/sound/CueSheet_BBSYSSND"));
    ASSERT_TRUE(sound.GetSheet(1).loaded);
    AudioHarness::ClearPlaybackLog();
    const auto started = [] {
        std::vector<int32_t> cues;
        for (const AudioHarness::PlaybackRecord& record : AudioHarness::PlaybackLog()) {
            if (record.event == AudioHarness::PlaybackEvent::Started) {
                cues.push_back(record.cueId);
            }
        }
        return cues;
    };

    CountdownTimer timer(0); // no layouts are needed for the count and its cues
    timer.Start(11, 2, true);
    timer.Tick(1, 2); // 11 -> 10: the cue of numbers above 9
    RunAudioKitServer();
    timer.Tick(2, 2); // 10 -> 9 without a sound
    timer.Tick(0, 2); // 9 -> 8 without a sound
    RunAudioKitServer();
    timer.Tick(1, 2); // 8 -> 7: the cue of 9 or less
    RunAudioKitServer();
    EXPECT_EQ(started(), (std::vector<int32_t>{2, 3}));
}

} // namespace
} // namespace Vantor::Velk
