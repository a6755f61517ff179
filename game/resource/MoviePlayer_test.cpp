#include "game/resource/MoviePlayer.h"

#include "engine/graphics/GpuTexture.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/TextTestSupport.h"
#include "platform/gpu/Harness.h"
#include "platform/movie/MovieKit.h"
#include "platform/os/OsHarness.h"
#include "tools/MovieFileWriter.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

namespace Movie = Platform::Movie;

constexpr int32_t kMoviePlayerTestArchive = 5;

std::vector<uint8_t> MoviePlaneBytes(const GpuTexture* texture) {
    const auto* holder = static_cast<const NativeTextureHolder*>(texture->GetNativeExtra());
    return Platform::Gpu::Harness::Contents(holder->texture.Get());
}

class MoviePlayerTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        Movie::Harness::Reset();
        Platform::Os::SetClockSource(&m_clock);
        ::Velk::Tools::MovieFileSpec spec;
        spec.width = 65; // odd: chroma planes 32 wide
        spec.height = 36;
        spec.frameRate = 30;
        spec.frameCount = 3;
        ::Velk::Tools::MovieFileSpec pattern = spec;
        pattern.pattern = true;
        pattern.frameCount = 2;
        std::vector<uint8_t> bad = ::Velk::Tools::BuildMovieFile(spec);
        bad[8] = 0; // width 0
        bad[9] = 0;
        WriteArchive(kMoviePlayerTestArchive, {{"intro.usm", ::Velk::Tools::BuildMovieFile(spec), false, ""},
                                               {"pattern.usm", ::Velk::Tools::BuildMovieFile(pattern), false, ""},
                                               {"bad.usm", bad, false, ""}});
        Platform::Archive::Harness::SetManualServer(true);
        ASSERT_EQ(1, StartManager());
        m_gpu = std::make_unique<TextTesting::TextGpu>();
    }
    void TearDown() override {
        m_player.reset();
        m_gpu.reset();
        Platform::Os::SetClockSource(nullptr);
        Movie::Harness::Reset();
        ArchiveTest::TearDown();
    }
    // One frame as a screen drives it: both requests, then the root's tick.
    void Frame() {
        m_player->stepRequest = 1;
        m_player->uploadRequest = 1;
        m_player->Tick();
    }

    Platform::Os::Harness::ManualClock m_clock;
    std::unique_ptr<TextTesting::TextGpu> m_gpu;
    std::unique_ptr<MoviePlayer> m_player = std::make_unique<MoviePlayer>();
};

TEST_F(MoviePlayerTest, StartHoldsThePreparedMovieUntilHoldClears) {
    ASSERT_EQ(0, m_player->Initialize());
    EXPECT_EQ(Movie::kMovieMagic, 0x564F4D56u);
    EXPECT_EQ(3, Movie::Harness::LastSetting());
    EXPECT_TRUE(Movie::Harness::HasAllocator());
    m_player->Start("resource/movie/intro.usm");
    EXPECT_EQ(1, m_player->hold);
    EXPECT_EQ(1, m_player->running);
    std::vector<int32_t> states;
    for (int i = 0; i < 6; ++i) {
        Frame();
        states.push_back(m_player->GetState());
    }
    EXPECT_EQ((std::vector<int32_t>{2, 2, 3, 3, 3, 3}), states);
    EXPECT_EQ(4, m_player->kitStatus); // ready, held
    // The planes of a new movie are black: Y 16, U and V 128; U and V half of the odd width.
    const MoviePlaneSet& set = m_player->GetPlaneSet(0);
    ASSERT_NE(nullptr, set.planes[0]);
    EXPECT_EQ(65u, set.planes[0]->GetDesc().width);
    EXPECT_EQ(32u, set.planes[1]->GetDesc().width);
    EXPECT_EQ(18u, set.planes[2]->GetDesc().height);
    EXPECT_EQ(16, MoviePlaneBytes(set.planes[0]).at(0));
    EXPECT_EQ(128, MoviePlaneBytes(set.planes[2]).at(0));

    m_player->hold = 0;
    Frame();
    EXPECT_EQ(MoviePlayer::kPlaying, m_player->GetState());
    Frame(); // the kit plays; frame 0 is due at once
    EXPECT_EQ(5, m_player->kitStatus);
    EXPECT_EQ(1, m_player->GetCurrentSet());
    const std::vector<uint8_t> y = MoviePlaneBytes(m_player->GetPlaneSet(1).planes[0]);
    EXPECT_EQ(0, y.at(0));  // frame 0, row 0
    EXPECT_EQ(100, MoviePlaneBytes(m_player->GetPlaneSet(1).planes[1]).at(0));
    Frame(); // frame 1 is not due yet
    EXPECT_EQ(1, m_player->GetCurrentSet());
    m_clock.AdvanceMilliseconds(34);
    Frame(); // frame 1 into the other set
    EXPECT_EQ(0, m_player->GetCurrentSet());
    EXPECT_EQ(3, MoviePlaneBytes(m_player->GetPlaneSet(0).planes[0]).at(0));
    m_clock.AdvanceMilliseconds(34);
    Frame(); // frame 2
    Frame(); // nothing left: the kit ends the play
    Frame();
    EXPECT_EQ(0, m_player->running);
    EXPECT_EQ(MoviePlayer::kIdle, m_player->GetState());
    EXPECT_EQ((std::vector<Movie::Status>{Movie::Status::Dechead, Movie::Status::Ready, Movie::Status::Playing,
                                          Movie::Status::PlayEnd}),
              Movie::Harness::StatusLog());
    m_player->Shutdown();
    EXPECT_EQ(0, m_player->initialised);
    EXPECT_FALSE(Movie::IsInitialized());
}

TEST_F(MoviePlayerTest, StartAndPlayBeginsAsSoonAsReadyAndPatternFramesCarryTheirNumber) {
    ASSERT_EQ(0, m_player->Initialize());
    m_player->StartAndPlay("resource/movie/pattern.usm");
    m_player->Start("resource/movie/intro.usm"); // ignored while running
    EXPECT_STREQ("resource/movie/pattern.usm", m_player->GetPath());
    for (int i = 0; i < 6; ++i) {
        Frame();
    }
    EXPECT_EQ(MoviePlayer::kPlaying, m_player->GetState());
    m_clock.AdvanceMilliseconds(40);
    Frame();
    EXPECT_EQ(1, MoviePlaneBytes(m_player->GetPlaneSet(m_player->GetCurrentSet()).planes[0]).at(0));
}

TEST_F(MoviePlayerTest, ErrorsStopTheMovie) {
    ASSERT_EQ(0, m_player->Initialize());
    for (const char* path : {"resource/movie/bad.usm", "resource/movie/absent.usm"}) {
        m_player->StartAndPlay(path);
        for (int i = 0; i < 6 && m_player->running != 0; ++i) {
            Frame();
        }
        EXPECT_EQ(1, m_player->error) << path;
        EXPECT_EQ(0, m_player->running) << path; // stopped after the error
        EXPECT_EQ(Movie::Status::Error, Movie::Harness::StatusLog().at(0)) << path;
        Movie::Harness::Reset();
        m_player = std::make_unique<MoviePlayer>();
        ASSERT_EQ(0, m_player->Initialize());
    }
    // A path of 256 bytes or more does not run.
    m_player->Start("resource/movie/" + std::string(250, 'x') + ".usm");
    EXPECT_EQ(0, m_player->running);
    EXPECT_EQ(1, m_player->error);
    // A failed copy keeps the planes as they were and the movie goes on.
    m_player->StartAndPlay("resource/movie/intro.usm");
    Movie::Harness::SetCopyFails(true);
    for (int i = 0; i < 7; ++i) {
        Frame();
    }
    EXPECT_EQ(5, m_player->kitStatus);
    EXPECT_EQ(0, m_player->GetCurrentSet()); // the black picture stays
    EXPECT_EQ(16, MoviePlaneBytes(m_player->GetPlaneSet(0).planes[0]).at(0));
}

TEST_F(MoviePlayerTest, TickWithoutARunningMovieOnlyClearsTheRequests) {
    m_player->stepRequest = 1;
    m_player->uploadRequest = 1;
    m_player->Tick();
    EXPECT_EQ(0, m_player->stepRequest);
    EXPECT_EQ(0u, Movie::Harness::ServerSteps());
    ASSERT_EQ(0, m_player->Initialize());
    const uint64_t slept = m_clock.TotalSleptMilliseconds();
    m_player->Shutdown(); // never started: no wait
    EXPECT_EQ(slept, m_clock.TotalSleptMilliseconds());
    EXPECT_EQ(0u, Movie::Harness::ServerSteps());
}

TEST(MoviePlayerRectTest, TargetRectangles) {
    const struct {
        int32_t mode;
        float w, h, cw, ch;
        float rect[4];
    } cases[] = {
        {1, 1280, 720, 1280, 720, {0, 90, 1280, 630}},
        {3, 1280, 720, 1280, 720, {0, 36, 1280, 684}},
        {2, 1280, 720, 1280, 720, {0, 0, 1280, 720}},
        {0, 2560, 1080, 2560, 1080, {(2560 - 1080 * 1.7778f) * 0.5f, 0, 2560 - (2560 - 1080 * 1.7778f) * 0.5f, 1080}},
        {0, 1280, 1024, 1280, 1024, {0, (1024 - 720) * 0.5f, 1280, 1024 - (1024 - 720) * 0.5f}},
    };
    for (const auto& c : cases) {
        float rect[4];
        MoviePlayer::TargetRect(c.mode, c.w, c.h, c.cw, c.ch, rect);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(c.rect[i], rect[i], 0.01f) << c.mode << " " << i;
        }
    }
}

} // namespace
} // namespace Vantor::Velk
