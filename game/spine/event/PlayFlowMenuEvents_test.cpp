#include "game/spine/event/PlayFlowMenuEvents.h"

#include "engine/core/Application.h"
#include "engine/core/Profile.h"
#include "engine/graphics/TaskSystem.h"
#include "engine/graphics/TaskSystemPool.h"
#include "game/data/GameDataManager.h"
#include "game/data/HeroAvatarData.h"
#include "game/data/PlayerSession.h"
#include "game/menu/missionphase/MissionPhaseState.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/PeerTestSupport.h"
#include "game/resource/CurrentPlayRecord.h"
#include "game/spine/GameSystem.h"
#include "game/spine/HardwareSettings.h"
#include "game/spine/event/EventTestSupport.h"
#include "game/spine/event/StadiumWrapperEvents.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Vantor::System::Event {
namespace {

using Testing::RecordingListener;
using Vantor::Velk::Menu::MenuScene;

// The process-wide state the play-flow leaves read: cabinet settings, the game system with its task
// system, the game data manager.
class PlayFlowLeavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vantor::Velk::DeclareHardwareSettings(profile);
        Vantor::Velk::SetHardwareSettingsProfile(&holder);
        system.gameTaskSystem = Vantor::TaskSystemPool::GetInstance().Create(nullptr);
        ASSERT_NE(system.gameTaskSystem, nullptr);
    }
    void TearDown() override {
        system.gameTaskSystem->Release();
        system.gameTaskSystem = nullptr;
        Vantor::Velk::SetHardwareSettingsProfile(nullptr);
    }
    void SetHw(const char* key, int64_t value) { profile.Get(key)->SetInteger(value); }

    // One visit up to the finished scene: Enter, ready, Activate, the scene finished with `result`,
    // two updates. Returns what the leaf broadcast.
    template <class Leaf> std::vector<int32_t> Visit(Leaf& leaf, int32_t result) {
        RecordingListener parent;
        leaf.AddListener(&parent);
        leaf.Enter();
        EXPECT_EQ(leaf.IsReady(), 1) << leaf.GetName();
        leaf.Activate();
        leaf.Update();
        EXPECT_TRUE(parent.codes.empty()) << leaf.GetName();
        leaf.GetScene()->Finish(result);
        leaf.Update();
        leaf.Update();
        leaf.RemoveListener(&parent);
        return parent.codes;
    }

    Vantor::Profile profile;
    Vantor::Profile* holder = &profile;
    Vantor::Velk::GameSystem system{0};
    Vantor::Velk::GameDataManager data;
};

TEST_F(PlayFlowLeavesTest, LicenceViewDecidesByResultAndOpenEvent) {
    struct Case {
        int32_t result;
        int32_t eventMode;
        int32_t eventType;
        bool activeBefore;
        int32_t index;
        int32_t playMode; // after; starts at 0
        bool activeAfter;
    };
    const Case cases[] = {
        {2, 0, 0, true, 20, 0, true},   // a running play is kept
        {2, 0, 0, false, 20, 0, true},  // or begun
        {3, 0, 0, true, 12, 0, false},  // no event open
        {3, 1, 0, false, 13, 2, true},  // event type 0: versus
        {3, 2, 3, false, 13, 2, true},  // event type 3: versus
        {3, 1, 1, false, 2, 1, true},   // event type 1 in event mode 1 (no card payout): card registration
        {3, 2, 1, false, 0, 1, true},   // event mode 2 pays out cards: the (unregistered) card payout
        {4, 0, 0, true, 5, 0, true},    // ended, then begun again
        {4, 0, 0, false, 5, 0, true},
        {7, 0, 0, true, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "result " << c.result << " event " << c.eventMode << "/" << c.eventType);
        SetHw("$HW/EVENT_MODE_OPEN", c.eventMode);
        SetHw("$HW/EVENT_TYPE", c.eventType);
        Vantor::Velk::CurrentPlayRecord stats;
        stats.active = c.activeBefore ? 1 : 0;
        system.playMode = 0;
        EventMenuHeroLicense leaf;
        EXPECT_EQ(Visit(leaf, c.result), (std::vector<int32_t>{c.index, 81}));
        EXPECT_EQ(system.playMode, c.playMode);
        EXPECT_EQ(stats.active != 0, c.activeAfter);
        leaf.Terminate();
        EXPECT_FALSE(leaf.HasScene());
    }
}

TEST_F(PlayFlowLeavesTest, CardLogInLeavesDecideByTheLogInOutcome) {
    struct Case {
        bool fromTitle;
        int32_t result;
        int32_t index;
    };
    const Case cases[] = {{false, 1, 6}, {false, 2, 7}, {false, 3, 8}, {false, 0, 8},
                          {true, 1, 6},  {true, 2, 7},  {true, 3, 3},  {true, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "title " << c.fromTitle << " result " << c.result);
        Vantor::Velk::CurrentPlayRecord stats;
        EventMenuOrvicardLoad menu;
        EventMenuTitleOrvicardLoad title;
        const std::vector<int32_t> codes = c.fromTitle ? Visit(title, c.result) : Visit(menu, c.result);
        EXPECT_EQ(codes, (std::vector<int32_t>{c.index, 81}));
        EXPECT_EQ(stats.active, c.fromTitle && (c.result == 1 || c.result == 2) ? 1 : 0);
    }
    EventMenuOrvicardLoad menu;
    menu.Enter();
    EXPECT_EQ(menu.GetScene()->FromTitle(), 0);
    menu.RequestLeave(); // stops the voice; without a sound manager nothing to stop
    EventMenuTitleOrvicardLoad title;
    title.Enter();
    EXPECT_EQ(title.GetScene()->FromTitle(), 1);
}

TEST_F(PlayFlowLeavesTest, ModeSelectDecidesByTheChosenSubMode) {
    struct Case {
        int32_t subMode;
        bool phase;
        int32_t phaseMode;
        bool session;
        int32_t index;
    };
    const Case cases[] = {
        {1, false, 0, false, 16}, {2, false, 0, false, 3}, {0, true, 1, true, 24},
        {0, true, 0, true, 8},    {0, false, 1, true, 8},  {0, true, 1, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub " << c.subMode << " phase " << c.phase << " session " << c.session);
        std::optional<Vantor::Velk::MissionPhaseState> phase;
        if (c.phase) {
            phase.emplace();
            phase->mode = c.phaseMode;
        }
        std::optional<Vantor::Velk::PlayerSession> session;
        if (c.session) {
            session.emplace(); // no play date stored: not played today
        }
        EventMenuSingleSelect leaf;
        RecordingListener parent;
        leaf.AddListener(&parent);
        leaf.Enter();
        leaf.Activate();
        leaf.GetScene()->Choose(c.subMode, 0);
        EXPECT_EQ(system.playSubMode, c.subMode) << "the scene writes the game system's sub-mode";
        leaf.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.index, 81}));
    }
}

TEST_F(PlayFlowLeavesTest, BattleBonusDecidesByPlayModeAndMarksMissionResults) {
    struct Case {
        int32_t mode;
        int32_t kind;
        int32_t index;
        int32_t mark;
    };
    const Case cases[] = {{4, 0, 42, 0}, {2, 2, 55, 1}, {2, 3, 58, 1}, {2, 1, 18, 0}, {1, 0, 18, 0}, {0, 0, 18, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " kind " << c.kind);
        data.SetPlayMode(c.mode);
        data.SetCreationBattleKind(c.kind);
        Vantor::Velk::HeroAvatarData::GetInstance().resultMark = 0;
        EventMenuBattleBonus leaf;
        leaf.Enter();
        EXPECT_FALSE(leaf.HasScene()) << "made on Activate";
        ASSERT_EQ(leaf.IsReady(), 1);
        EXPECT_EQ(Visit(leaf, 1), (std::vector<int32_t>{c.index, 81}));
        EXPECT_EQ(leaf.GetScene()->Argument(), 0);
        EXPECT_EQ(Vantor::Velk::HeroAvatarData::GetInstance().resultMark, c.mark);
        leaf.Terminate();
        EXPECT_EQ(leaf.GetProgress(), 1) << "the battle bonus resets progress on Activate";
        leaf.Activate();
        EXPECT_EQ(leaf.GetProgress(), 0);
    }
    Vantor::Velk::HeroAvatarData::GetInstance().resultMark = 0;
}

TEST_F(PlayFlowLeavesTest, SaveLeavesStartInTheirFirstPollAndRunTheSaveTaskOnlyWhileNotPaused) {
    EventMenuSave leaf;
    RecordingListener parent;
    leaf.AddListener(&parent);
    EXPECT_EQ(leaf.IsReady(), 0) << "no scene before Enter";
    leaf.Enter();
    ASSERT_TRUE(leaf.HasScene());
    EXPECT_TRUE(leaf.GetScene()->HasTask());
    EXPECT_EQ(leaf.GetScene()->flags & MenuScene::kFlagStart, 0u);
    EXPECT_EQ(leaf.IsReady(), 1);
    EXPECT_NE(leaf.GetScene()->flags & MenuScene::kFlagStart, 0u) << "start bit set by the first poll";
    EXPECT_EQ(leaf.GetScene()->First(), 1);
    EXPECT_EQ(leaf.GetScene()->Second(), 1);
    leaf.Activate();

    Vantor::Application& application = *Vantor::Application::GetInstance();
    application.SetPause(1);
    application.Frame();
    leaf.Update();
    leaf.Update();
    EXPECT_EQ(leaf.GetScene()->Frames(), 0u) << "no task runs while paused";
    EXPECT_TRUE(parent.codes.empty());
    application.SetPause(0);
    application.Frame();

    // No save manager: the save ends as failed, and the leaf goes on all the same.
    leaf.Update();
    EXPECT_EQ(leaf.GetScene()->Frames(), 1u);
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{5, 81}));
    leaf.Update();
    EXPECT_EQ(parent.codes.size(), 2u);
    leaf.Terminate();
    EXPECT_EQ(system.gameTaskSystem->GetFirstTask() == nullptr ||
                  system.gameTaskSystem->GetFirstTask()->state != static_cast<int32_t>(Vantor::TaskState::Active),
              true)
        << "the scene's task went with it";
}

TEST_F(PlayFlowLeavesTest, SaveAfterAvatarGoesToTownOrContinuesTheFlow) {
    struct Case {
        int32_t playMode;
        uint8_t townFlag;
        int32_t index;
    };
    // playMode 1 without an open event: the flow continues at the mode select (15).
    const Case cases[] = {{0, 1, 60}, {0, 0, 5}, {1, 0, 15}, {5, 0, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "playMode " << c.playMode << " town " << int(c.townFlag));
        system.playMode = c.playMode;
        EventMenuSaveAfterAvatar leaf;
        RecordingListener parent;
        leaf.AddListener(&parent);
        leaf.Enter();
        ASSERT_EQ(leaf.IsReady(), 1);
        EXPECT_EQ(leaf.GetScene()->First(), 0);
        leaf.Activate();
        leaf.GetScene()->townFlag = c.townFlag;
        leaf.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.index, 81}));
    }
    EventMenuSaveAfterCustom custom;
    RecordingListener parent;
    custom.AddListener(&parent);
    custom.Enter();
    custom.IsReady();
    custom.Activate();
    custom.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{5, 81}));
}

TEST_F(PlayFlowLeavesTest, TheSaveAfterAStadiumBattleClosesThePeerSessionOutsideFriendAndLocal) {
    struct Case {
        int32_t subMode;
        int32_t index;
        bool closed;
    };
    for (const Case c : {Case{1, 33, true}, Case{5, 37, false}, Case{7, 40, false}}) {
        SCOPED_TRACE(testing::Message() << "sub-mode " << c.subMode);
        data.SetPlayMode(4);
        data.SetSubMode(c.subMode);
        Vantor::System::SteamNetwork::SteamNetworkManager lobbies;
        auto connection = std::make_shared<Vantor::Network::Testing::ScriptedConnection>();
        Vantor::Network::NetworkManager network(connection);
        Vantor::Network::Testing::BringUp(network, *connection);
        network.sessionValue = 9;
        lobbies.sessionValue = 9;

        EventMenuSaveAfterStadium leaf;
        RecordingListener parent;
        leaf.AddListener(&parent);
        leaf.Enter();
        ASSERT_EQ(leaf.IsReady(), 1);
        leaf.Activate();
        leaf.Update(); // the save task runs; no save manager: it ends as failed
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.index, 81}));
        EXPECT_EQ(network.GetSessionState(), c.closed ? 0 : 3);
        EXPECT_EQ(connection->connected, !c.closed);
        EXPECT_EQ(network.sessionValue, c.closed ? 0 : 9);
        EXPECT_EQ(lobbies.sessionValue, c.closed ? 0 : 9);
        leaf.Terminate();
    }
}

} // namespace
} // namespace Vantor::System::Event
