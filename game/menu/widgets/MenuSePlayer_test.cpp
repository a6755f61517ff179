#include "game/menu/widgets/MenuSePlayer.h"

#include "game/resource/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace Vantor::Velk::Menu {
namespace {

class MenuSePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_rig.Start(MenuSePlayer::kSheet, "resource/sound/test/CueSheet_SE", {0, 1, 2, 3, 7, 40}, "se");
        MenuSePlayer::Instance().Clear();
    }
    void TearDown() override {
        MenuSePlayer::Instance().Clear();
        m_rig.Stop();
    }
    // The cues started since the last call, in order.
    std::vector<int32_t> StartedCues() { return m_rig.StartedCues(); }

    TestSupport::SoundCueRig m_rig;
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
