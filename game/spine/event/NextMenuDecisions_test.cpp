#include "game/spine/event/NextMenuDecisions.h"

#include "engine/core/Profile.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerSession.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/spine/GameSystem.h"
#include "game/spine/HardwareSettings.h"
#include "game/spine/event/MenuFlow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Vantor::System::Event {
namespace {

namespace Flow = Vantor::Velk::MenuFlow;
using Vantor::Velk::GameDataManager;
using Vantor::Velk::GameSystem;
using Vantor::Velk::PlayDataFront;
using Vantor::Velk::PlayerSession;
using Vantor::Velk::StoryBoardState;
using Vantor::Velk::StoryManager;

// The process-wide state the decisions read, fresh for each case.
class NextMenuDecisionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vantor::Velk::DeclareHardwareSettings(profile);
        Vantor::Velk::SetHardwareSettingsProfile(&holder);
        Flow::StoryEntry = -100;
        StoryBoardState::GetInstance() = StoryBoardState{};
        StoryManager::GetInstance()->runnerState = 0;
        StoryManager::GetInstance()->currentBattle = 5;
        StoryManager::GetInstance()->reentry = 0;
        Vantor::Velk::StoryResumeFlag = 0;
    }
    void TearDown() override {
        Vantor::Velk::SetHardwareSettingsProfile(nullptr);
        Vantor::Velk::StoryResumeFlag = 0;
        StoryManager::GetInstance()->runnerState = 0;
        StoryManager::GetInstance()->reentry = 0;
    }
    void SetHw(const char* key, int64_t value) { profile.Get(key)->SetInteger(value); }
    void Battle(int32_t mode, int32_t subMode = 0, int32_t kind = 0) {
        data.SetPlayMode(mode);
        data.SetSubMode(subMode);
        data.SetCreationBattleKind(kind);
    }

    Vantor::Profile profile;
    Vantor::Profile* holder = &profile;
    GameDataManager data;
    GameSystem system{0};
};

struct AfterBattleCase {
    int32_t mode;
    int32_t subMode;
    int32_t kind;
    int32_t lottery; // heroLotteryId
    int32_t expected;
    int32_t storyEntry; // -100: untouched
    int32_t modeAfter;
};

TEST_F(NextMenuDecisionsTest, AfterANormalEndByPlayMode) {
    const AfterBattleCase cases[] = {
        {4, 5, 0, -1, 42, -100, 4},  {4, 7, 0, -1, 42, -100, 4}, {4, 1, 0, -1, 9, -100, 4},
        {4, 3, 0, 7, 9, -100, 4},   {0, 0, 0, -1, 61, 6, 0},    {3, 0, 0, -1, 61, 6, 0},
        {5, 0, 0, -1, 76, -100, 5},  {2, 0, 1, -1, 49, -100, 2}, {2, 0, 4, -1, 57, -100, 2},
        {2, 0, 2, -1, 9, -100, 2},   {2, 0, 3, 3, 30, -100, 2},  {1, 0, 0, -1, 9, -100, 1},
        {1, 0, 0, 12, 30, -100, 1},  {9, 0, 0, -1, 9, -100, 9},
    };
    for (const AfterBattleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " sub " << c.subMode << " kind " << c.kind);
        Battle(c.mode, c.subMode, c.kind);
        system.heroLotteryId = c.lottery;
        Flow::StoryEntry = -100;
        EXPECT_EQ(SelectMenuAfterBattle(), c.expected);
        EXPECT_EQ(Flow::StoryEntry, c.storyEntry);
        EXPECT_EQ(data.GetPlayMode(), c.modeAfter);
    }
}

TEST_F(NextMenuDecisionsTest, AStoryBoardBattleAdvancesAndAgesOnlyWhenFreeAndBelowTheLimit) {
    struct Case {
        int32_t step;
        int32_t count;
        uint8_t blocked;
        int32_t stepAfter;
        int32_t storyEntry;
        bool aged;
    };
    const Case cases[] = {
        {2, 5, 0, 3, 4, true},
        {5, 5, 0, 5, 6, false},
        {2, 5, 1, 2, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " blocked " << int(c.blocked));
        Battle(6);
        PlayDataFront* play = data.GetPlayDataFront();
        ASSERT_NE(play, nullptr);
        play->activeBattleItems.clear();
        play->activeBattleItems[1] = {100, 1, 1, 0.5f, "a"};
        play->activeBattleItems[2] = {200, 1, 3, 0.5f, "b"};
        play->activeBattleItems[3] = {300, 1, 0, 0.5f, "c"};
        system.storyAdvanceBlocked = c.blocked;
        StoryBoardState::GetInstance().step = c.step;
        StoryBoardState::GetInstance().stepCount = c.count;

        EXPECT_EQ(SelectMenuAfterBattle(), 61);
        EXPECT_EQ(StoryBoardState::GetInstance().step, c.stepAfter);
        EXPECT_EQ(Flow::StoryEntry, c.storyEntry);
        EXPECT_EQ(data.GetPlayMode(), 6) << "a story board battle keeps its mode";
        if (c.aged) {
            ASSERT_EQ(play->activeBattleItems.size(), 1u);
            EXPECT_EQ(play->activeBattleItems.at(2).remainingBattles, 2);
        } else {
            EXPECT_EQ(play->activeBattleItems.size(), 3u);
        }
    }
}

struct ResetCase {
    int32_t mode;
    int32_t subMode;
    int32_t kind;
    int32_t runnerState;
    int32_t resume;
    int32_t expected;
    int32_t storyEntry;
    int32_t modeAfter;
    bool recordCleared;
};

TEST_F(NextMenuDecisionsTest, AfterTheResetPathByPlayMode) {
    const ResetCase cases[] = {
        {0, 0, 0, 2, 1, 61, 6, 0, false},   {3, 0, 0, 2, 0, 61, 2, 0, false},  {6, 0, 0, 2, 5, 61, 2, 0, false},
        {6, 0, 0, 1, 1, 61, 9, 6, true},    {0, 0, 0, 0, 0, 61, 9, 0, true},   {3, 0, 0, 0, 0, 61, 9, 3, true},
        {4, 3, 0, 0, 0, 45, -100, 4, false}, {4, 5, 0, 0, 0, 31, -100, 4, false}, {1, 0, 0, 0, 0, 8, -100, 1, false},
        {5, 0, 0, 0, 0, 76, -100, 5, false}, {2, 0, 1, 0, 0, 49, -100, 2, false}, {2, 0, 2, 0, 0, 51, -100, 2, false},
        {2, 0, 3, 0, 0, 57, -100, 2, false}, {2, 0, 4, 0, 0, 57, -100, 2, false}, {2, 0, 7, 0, 0, 31, -100, 2, false},
        {8, 0, 0, 0, 0, 31, -100, 8, false},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " sub " << c.subMode << " kind " << c.kind
                                        << " runner " << c.runnerState);
        Battle(c.mode, c.subMode, c.kind);
        StoryManager& story = *StoryManager::GetInstance();
        story.runnerState = c.runnerState;
        story.currentBattle = 5;
        story.reentry = 0;
        Vantor::Velk::StoryResumeFlag = c.resume;
        Flow::StoryEntry = -100;
        EXPECT_EQ(SelectMenuAfterBattleReset(), c.expected);
        EXPECT_EQ(Flow::StoryEntry, c.storyEntry);
        EXPECT_EQ(data.GetPlayMode(), c.modeAfter);
        EXPECT_EQ(story.currentBattle, c.recordCleared ? -1 : 5);
        EXPECT_EQ(story.reentry, c.recordCleared ? 1 : 0);
    }
}

TEST_F(NextMenuDecisionsTest, FlowRequestByPlayModeAndCabinet) {
    struct Case {
        int32_t playMode;
        int32_t eventMode; // $HW/EVENT_MODE_OPEN
        int32_t eventType; // $HW/EVENT_TYPE
        int32_t freePlay;
        int32_t freePlaySpecial;
        bool session;
        int32_t sessionMark;
        uint8_t netDone;
        uint8_t goodbye;
        int32_t perPlay;
        int32_t lottery;
        int32_t expected;
    };
    const Case cases[] = {
        // playMode 1: an open event of type 0..3 goes to card registration; none open (type -1) to mode select.
        {1, 1, 3, 0, 0, false, 0, 0, 0, 0, -1, 2},
        {1, 2, 0, 0, 0, false, 0, 0, 0, 0, -1, 2},
        {1, 0, 2, 0, 0, false, 0, 0, 0, 0, -1, 15},
        {1, 1, 4, 0, 0, false, 0, 0, 0, 0, -1, 15},
        // playMode 2
        {2, 2, 5, 0, 0, false, 0, 1, 0, 0, -1, 9},
        {2, 2, 5, 0, 0, false, 0, 1, 0, 0, 4, 30},
        {2, 1, 5, 0, 0, true, 1, 1, 1, 0, -1, 5},
        {2, 0, 0, 0, 0, true, 0, 0, 1, 0, -1, 2},
        {2, 0, 0, 0, 0, false, 0, 0, 1, 0, -1, 2},
        // playMode 3
        {3, 0, 0, 1, 1, true, 0, 0, 0, 0, -1, 9},
        {3, 0, 0, 1, 1, false, 0, 0, 0, 0, -1, 5},
        {3, 0, 0, 1, 0, true, 0, 0, 0, 0, -1, 5},
        {3, 0, 0, 0, 0, true, 0, 0, 0, 0, 2, 30},
        {3, 0, 0, 0, 0, false, 0, 0, 0, 0, -1, 22},
        // playMode 4
        {4, 0, 0, 1, 0, false, 0, 0, 0, 3, -1, 5},
        {4, 0, 0, 0, 0, false, 0, 0, 0, 0, -1, 5},
        {4, 0, 0, 0, 0, false, 0, 0, 0, 2, -1, 9},
        // playMode 5, 0 and others
        {5, 0, 0, 0, 0, false, 0, 0, 0, 0, -1, 27},
        {0, 0, 0, 0, 0, true, 1, 0, 0, 0, -1, 5},
        {7, 0, 0, 0, 0, true, 1, 0, 0, 0, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "playMode " << c.playMode << " event " << c.eventMode << "/" << c.eventType
                                        << " free " << c.freePlay << "/" << c.freePlaySpecial << " session "
                                        << c.session);
        SetHw("$HW/EVENT_MODE_OPEN", c.eventMode);
        SetHw("$HW/EVENT_TYPE", c.eventType);
        SetHw("$HW/FREEPLAY", c.freePlay);
        SetHw("$HW/FREEPLAY_SP", c.freePlaySpecial);
        std::optional<PlayerSession> session;
        if (c.session) {
            session.emplace();
            if (c.sessionMark != 0) {
                session->SetSessionMark(1);
            }
        }
        system.playMode = c.playMode;
        system.modeSelectNetDone = c.netDone;
        system.goodbyeMark = c.goodbye;
        system.perPlayCount = c.perPlay;
        system.heroLotteryId = c.lottery;
        EXPECT_EQ(SelectFlowMenuRequest(), c.expected);
    }
}

TEST(NextMenuDecisions, WithoutAGameSystemTheFlowEndsAndNoLotteryIsDue) {
    ASSERT_EQ(GameSystem::GetInstance(), nullptr);
    EXPECT_EQ(SelectFlowMenuRequest(), 5);
    EXPECT_EQ(BonusOrLotteryIndex(), 9);
}

} // namespace
} // namespace Vantor::System::Event
