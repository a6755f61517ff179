#include "game/spine/event/SceneHoldingMenuEvents.h"

#include "engine/core/Profile.h"
#include "game/data/PlayerSession.h"
#include "game/resource/CurrentPlayRecord.h"
#include "game/spine/GameSystem.h"
#include "game/spine/HardwareSettings.h"
#include "game/spine/event/EventTestSupport.h"
#include "game/spine/event/MenuFlow.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::RecordingListener;

class SceneHoldingLeavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vantor::Velk::DeclareHardwareSettings(profile);
        Vantor::Velk::SetHardwareSettingsProfile(&holder);
    }
    void TearDown() override { Vantor::Velk::SetHardwareSettingsProfile(nullptr); }
    void SetHw(const char* key, int64_t value) { profile.Get(key)->SetInteger(value); }

    // Enter, ready, Activate, one running update, the scene finished with `result`, two updates.
    template <class Leaf> std::vector<int32_t> Visit(Leaf& leaf, int32_t result) {
        RecordingListener parent;
        leaf.AddListener(&parent);
        leaf.Enter();
        EXPECT_EQ(leaf.IsReady(), 1) << leaf.GetName();
        leaf.Activate();
        EXPECT_TRUE(leaf.Scene()->IsStarted());
        leaf.Update();
        EXPECT_TRUE(parent.codes.empty());
        leaf.Scene()->Finish(result);
        leaf.Update();
        leaf.Update();
        leaf.RemoveListener(&parent);
        return parent.codes;
    }

    Vantor::Profile profile;
    Vantor::Profile* holder = &profile;
    Vantor::Velk::GameSystem system{0};
};

TEST_F(SceneHoldingLeavesTest, VersusDecidesByResultSessionAndCardPayout) {
    struct Case {
        int32_t result;
        int32_t eventMode;
        int32_t eventType;
        bool session;
        int32_t lottery;
        std::vector<int32_t> codes;
        int32_t playMode; // after; starts at 0
    };
    const Case cases[] = {
        {2, 0, 0, true, -1, {2, 81}, 0},
        {2, 0, 0, false, -1, {14, 81}, 0}, // no player session: log in first
        {2, 2, 1, true, -1, {0, 81}, 0},   // the cabinet pays out cards
        {3, 0, 0, true, -1, {15, 81}, 1},
        {4, 0, 0, false, -1, {5, 81}, 0},  // leave without looking at the session or the payout
        {4, 2, 2, true, -1, {9, 81}, 0},   // event mode 2: bonus or lottery
        {4, 2, 2, true, 3, {30, 81}, 0},
        {7, 0, 0, true, -1, {81}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "result " << c.result << " event " << c.eventMode << " session "
                                        << c.session);
        SetHw("$HW/EVENT_MODE_OPEN", c.eventMode);
        SetHw("$HW/EVENT_TYPE", c.eventType);
        std::optional<Vantor::Velk::PlayerSession> session;
        if (c.session) {
            session.emplace();
        }
        system.playMode = 0;
        system.heroLotteryId = c.lottery;
        EventMenuVersus leaf;
        EXPECT_EQ(Visit(leaf, c.result), c.codes);
        EXPECT_EQ(system.playMode, c.playMode);
    }
}

TEST_F(SceneHoldingLeavesTest, MatchingDecidesByResultAndAnUnknownResultLeavesTheLeafCurrent) {
    struct Case {
        int32_t result;
        std::vector<int32_t> codes;
        int32_t playMode;
        bool activeAfter;
    };
    // playMode 1 with no open event continues at the mode select (15).
    const Case cases[] = {
        {2, {28, 81}, 0, true}, {3, {15, 81}, 1, true}, {4, {5, 81}, 0, false}, {9, {81}, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "result " << c.result);
        Vantor::Velk::CurrentPlayRecord stats;
        stats.active = 1;
        system.playMode = 0;
        EventMenuBattleStadiumMatching leaf;
        EXPECT_EQ(Visit(leaf, c.result), c.codes);
        EXPECT_EQ(system.playMode, c.playMode);
        EXPECT_EQ(stats.active != 0, c.activeAfter);
        EXPECT_NE(leaf.GetScene(), nullptr) << "the finished scene stays until the leaf is terminated";
    }
}

TEST_F(SceneHoldingLeavesTest, StadiumVersusAlwaysGoesToCardRegistrationAndReturnsThere) {
    namespace Flow = Vantor::Velk::MenuFlow;
    Flow::ReturnAfterBattle = 8;
    EventMenuBattleStadiumVersus leaf;
    EXPECT_EQ(Visit(leaf, 0), (std::vector<int32_t>{2, 81}));
    EXPECT_EQ(Flow::ReturnAfterBattle, 28);
    Flow::ReturnAfterBattle = 8;

    system.heroLotteryId = 4;
    EventMenuBattleStadiumResult result;
    EXPECT_EQ(Visit(result, 0), (std::vector<int32_t>{30, 81}));
}

TEST_F(SceneHoldingLeavesTest, TheHeroLotteryDrawClearsItsIdAndGoesToTheBonus) {
    system.heroLotteryId = 12;
    EventMenuHeroLottery leaf;
    RecordingListener parent;
    leaf.AddListener(&parent);
    leaf.Enter();
    ASSERT_EQ(leaf.IsReady(), 1);
    leaf.Activate();
    leaf.Update();
    EXPECT_TRUE(parent.codes.empty());
    leaf.Scene()->EndLotteryDraw();
    EXPECT_EQ(system.heroLotteryId, -1);
    leaf.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{9, 81}));
    leaf.RequestLeave();
    leaf.Terminate();
    EXPECT_EQ(leaf.GetScene(), nullptr);
}

} // namespace
} // namespace Vantor::System::Event
