#include "game/resource/model/LipSync.h"

#include "engine/core/LogTestSupport.h"
#include "engine/graphics/MotionPlayer.h"
#include "tools/MotionSetImageWriter.h"
#include "tools/MouthKeyWriter.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

float g_step = 0.0f;
float ManualStep() {
    return g_step;
}

// A lip motion set of 18 mouth shapes: motion m moves the one node to x = m.
std::vector<uint8_t> MouthShapes() {
    ::Velk::Tools::MotionSetImageWriter writer;
    writer.nodes.push_back({"MOUTH"});
    for (int m = 0; m < 18; ++m) {
        ::Velk::Tools::MotionSetMotion motion;
        motion.frameCount = 1;
        ::Velk::Tools::MotionSetTrack track;
        ::Velk::Tools::MotionSetChannel channel;
        channel.type = 0;
        channel.frames = {0};
        channel.values = {{static_cast<float>(m), 0.0f, 0.0f, 1.0f}};
        track.channels.push_back(channel);
        motion.tracks.push_back(track);
        writer.motions.push_back(motion);
    }
    return writer.Write();
}

class LipSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        LipSync::SetFrameStepSource(&ManualStep);
        g_step = 0.0f;
        m_shapes = MouthShapes();
        MotionPlayer* player = MotionPlayer::Create(m_shapes.data(), m_shapes.size());
        ASSERT_NE(nullptr, player);
        m_player = std::shared_ptr<MotionPlayer>(player, MotionPlayer::Destroy);
    }
    void TearDown() override { LipSync::SetFrameStepSource(nullptr); }

    void Make(const ::Velk::Tools::MouthKeyWriter& writer) {
        m_keys = writer.Write();
        m_lips.SetKeyImage(m_keys.data(), m_keys.size());
        m_lips.Bind(m_player, m_shapes.data(), m_shapes.size());
    }
    // One game frame: the lip stage clears the stepped flag, then updates.
    void Frame(float seconds) {
        g_step = seconds;
        m_lips.stepped = 0;
        m_lips.Update();
    }
    float Shown() { return m_player->Values(0)[0].v[0]; }

    std::vector<uint8_t> m_shapes;
    std::vector<uint8_t> m_keys;
    std::shared_ptr<MotionPlayer> m_player;
    LipSync m_lips;
};

TEST_F(LipSyncTest, ATrackRunsForItsDurationThenReturnsToRest) {
    ::Velk::Tools::MouthKeyWriter writer;
    writer.tracks.push_back({90, {{0, 3, 2}}}); // row 2, column 3: motion 15
    Make(writer);
    EXPECT_EQ('!', m_keys[0]); // prepared once
    m_lips.StartTrack(0);
    EXPECT_TRUE(m_lips.IsPlaying());
    EXPECT_FLOAT_EQ(1.5f, m_lips.GetDuration()); // 90 frames at 60 per second
    m_lips.Update();
    EXPECT_EQ(15, m_lips.GetMouth());
    EXPECT_FLOAT_EQ(15.0f, Shown());
    for (int i = 0; i < 14; ++i) {
        Frame(0.1f);
    }
    EXPECT_TRUE(m_lips.IsPlaying());
    EXPECT_NEAR(84.0f, m_lips.GetTrackFrame(), 1e-3f);
    Frame(0.1f);
    Frame(0.1f); // elapsed clamps at the duration; timing stops
    EXPECT_FALSE(m_lips.IsPlaying());
    EXPECT_FALSE(m_lips.IsTiming());
    EXPECT_FLOAT_EQ(1.5f, m_lips.GetElapsed());
    Frame(0.1f);
    EXPECT_EQ(0, m_lips.GetMouth());
    EXPECT_FLOAT_EQ(0.0f, Shown()); // the rest shape, never mixed
}

TEST_F(LipSyncTest, KeysAreChosenWithTheFrameBeforeTheAdvance) {
    ::Velk::Tools::MouthKeyWriter writer;
    writer.tracks.push_back({60, {{0, 1, 0}, {10, 2, 0}, {20, 4, 0}}});
    Make(writer);
    m_lips.blend = 0;
    m_lips.StartTrack(0);
    const struct {
        float step;
        int32_t mouth; // chosen with the frame reached by the previous step
    } steps[] = {
        {0.0f, 1},             // frame 0
        {0.5f / 60.0f, 1},     // frame 0 when chosen, now 0.5
        {14.5f / 60.0f, 1},    // 0.5: below 1.0, the first key; now 15
        {4.5f / 60.0f, 2},     // 15: the key at 10; now 19.5
        {0.0f, 4},             // 19.5, past last key frame - 1: the last key without search
    };
    for (const auto& s : steps) {
        Frame(s.step);
        EXPECT_EQ(s.mouth, m_lips.GetMouth()) << m_lips.GetTrackFrame();
    }
    // Two updates in one frame: the second does not advance the time.
    const float elapsed = m_lips.GetElapsed();
    g_step = 0.25f;
    m_lips.Update();
    EXPECT_FLOAT_EQ(elapsed, m_lips.GetElapsed());
}

TEST_F(LipSyncTest, AChangeOfShapeIsShownHalfMixed) {
    ::Velk::Tools::MouthKeyWriter writer;
    writer.tracks.push_back({60, {{0, 4, 0}, {10, 1, 1}, {20, 0, 0}}}); // shapes 4, 7, 0
    Make(writer);
    m_lips.StartTrack(0);
    Frame(0.0f);
    EXPECT_EQ(4, m_lips.GetMouth());
    Frame(15.0f / 60.0f);
    Frame(0.0f); // frame 15: shape 7
    EXPECT_EQ(7, m_lips.GetMouth());
    EXPECT_EQ(4, m_lips.GetPreviousPlayer()->GetMotionIndex());
    EXPECT_FLOAT_EQ(5.5f, Shown());
    Frame(10.0f / 60.0f);
    Frame(0.0f); // frame 25: shape 0, unmixed
    EXPECT_EQ(0, m_lips.GetMouth());
    EXPECT_FLOAT_EQ(0.0f, Shown());
}

TEST_F(LipSyncTest, TracksThatCannotStartAndDamagedImages) {
    LipSync none;
    none.StartTrack(0); // no key image
    EXPECT_FALSE(none.IsPlaying());
    none.Update(); // no player: nothing

    ::Velk::Tools::MouthKeyWriter writer;
    writer.tracks.push_back({30, {}});
    writer.tracks.push_back({30, {{0, 1, 0}}});
    Make(writer);
    for (int32_t track : {-1, 0, 2}) {
        m_lips.StartTrack(track);
        EXPECT_FALSE(m_lips.IsPlaying()) << track;
    }
    m_lips.StartTrack(1);
    EXPECT_TRUE(m_lips.IsPlaying());

    writer.startWord = 0;
    LipSync stopped;
    std::vector<uint8_t> image = writer.Write();
    stopped.SetKeyImage(image.data(), image.size());
    stopped.StartTrack(1);
    EXPECT_FALSE(stopped.IsPlaying());

    // A key table outside the image: not used.
    writer.startWord = 1;
    std::vector<uint8_t> bad = writer.Write();
    bad.resize(bad.size() - 2);
    LipSync damaged;
    damaged.SetKeyImage(bad.data(), bad.size());
    EXPECT_FALSE(damaged.HasKeyImage());
    EXPECT_TRUE(Vantor::Testing::LogHas("Model", "mouth key image"));

    // An unknown tag is left unprepared.
    std::vector<uint8_t> other = writer.Write();
    other[1] = 'X';
    LipSync unknown;
    unknown.SetKeyImage(other.data(), other.size());
    EXPECT_EQ(0, other[0]);
}

} // namespace
} // namespace Vantor::Velk
