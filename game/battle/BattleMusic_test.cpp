#include "game/battle/BattleMusic.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/data/GameDataManager.h"
#include "game/menu/widgets/ButtonGuideBar.h"
#include "game/menu/widgets/OnlineMenuCommon.h"
#include "game/resource/UiButtonLatch.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Plays like the game: scene music only for the assigned slots, and a held music refuses every
// later request.
class RecordingMusic final : public BattleMusicOutput {
public:
    std::map<int32_t, int32_t> assigned; // slot -> music
    std::vector<int32_t> played;         // what reached the music slot
    std::vector<int32_t> askedSlots;
    bool held = false;

    int32_t PlayForScene(int32_t slot) override {
        askedSlots.push_back(slot);
        const auto it = assigned.find(slot);
        if (it == assigned.end() || held) {
            return -1;
        }
        played.push_back(it->second);
        return 30;
    }
    void PlayBgm(int32_t cue) override {
        if (!held) {
            played.push_back(cue);
        }
    }
    void HoldBgm() override { held = true; }
};

BattleMusicInputs Inputs(int32_t playMode, int32_t kind, int32_t round) {
    BattleMusicInputs in;
    in.playMode = playMode;
    in.battleKind = kind;
    in.round = round;
    return in;
}

struct MusicCase {
    const char* name;
    BattleMusicInputs in;
    bool second;
    int32_t cue;
};

TEST(BattleMusicTest, FallbackCuesOfBothEntryPoints) {
    std::vector<MusicCase> cases;
    auto add = [&](const char* name, BattleMusicInputs in, bool second, int32_t cue) { cases.push_back({name, in, second, cue}); };
    add("kind 2 round 1 no mission", Inputs(1, 2, 1), false, 182);
    add("kind 2 round 4 no mission", Inputs(1, 2, 4), false, 182);
    add("kind 2 last round", Inputs(1, 2, 5), false, 106);
    BattleMusicInputs created = Inputs(2, 2, 3);
    created.creationRoundCount = 3;
    add("created mission last round 3", created, false, 106);
    created.round = 2;
    add("created mission round 2", created, false, 182);
    BattleMusicInputs series = Inputs(1, 0, 1);
    series.missionSeries = 105;
    add("series 105", series, false, 100);
    add("kind 0", Inputs(1, 0, 1), false, 157);
    add("kind 1", Inputs(1, 1, 1), false, 179);
    BattleMusicInputs mission = Inputs(1, 2, 1);
    mission.missionExists = true;
    mission.missionField1c = 4;
    add("field 4", mission, false, 192);
    mission.missionField1c = 12;
    add("field 12", mission, false, 104);
    mission.missionField1c = 5;
    add("field 5", mission, false, 182);
    // The second music.
    add("second kind 0", Inputs(1, 0, 5), true, 153);
    add("second kind 1", Inputs(1, 1, 1), true, 178);
    add("second last round", Inputs(1, 2, 5), true, 105);
    mission.missionField1c = 10;
    add("second field 10", mission, true, 103);
    BattleMusicInputs team = Inputs(1, 2, 1);
    team.teamBattle = true;
    team.teamRecordFlag = 1;
    add("second team record", team, true, 185);
    team.teamRecordFlag = 0;
    team.musicIndex = 18;
    add("second music index 18", team, true, 144);
    team.musicIndex = 54;
    add("second music index 54", team, true, 40);
    for (const MusicCase& c : cases) {
        RecordingMusic out;
        if (c.second) {
            PlayBattleSecondBgm(c.in, out);
        } else {
            PlayBattleBgm(c.in, out);
        }
        EXPECT_EQ(out.played, std::vector<int32_t>{c.cue}) << c.name;
        EXPECT_FALSE(out.held) << c.name << ": a fallback cue never holds the music";
    }
}

TEST(BattleMusicTest, AssignedMusicPlaysAndHoldsAgainstLaterRequests) {
    BattleMusicInputs in = Inputs(1, 2, 5);
    in.slotEnabled[4] = true;
    RecordingMusic out;
    out.assigned[4] = 900;
    PlayBattleBgm(in, out);
    EXPECT_EQ(out.played, std::vector<int32_t>{900});
    EXPECT_TRUE(out.held);
    PlayBattleBgm(in, out);       // after a cinematic
    PlayBattleSecondBgm(in, out); // strategy phase
    EXPECT_EQ(out.played, std::vector<int32_t>{900});
}

TEST(BattleMusicTest, AssignedMusicOfADisabledSlotDoesNotHold) {
    BattleMusicInputs in = Inputs(1, 2, 1);
    RecordingMusic out;
    out.assigned[4] = 900;
    PlayBattleBgm(in, out);
    EXPECT_EQ(out.played, std::vector<int32_t>{900});
    EXPECT_FALSE(out.held);
}

TEST(BattleMusicTest, OnlyThePartnerSlotEnabledPlaysThePartnerForBothEntryPoints) {
    BattleMusicInputs in = Inputs(4, 2, 1); // online: main 8, second 7; partners 7 and 8
    in.slotEnabled[7] = true;
    {
        RecordingMusic out;
        out.assigned[7] = 701;
        out.assigned[8] = 801;
        PlayBattleBgm(in, out);
        EXPECT_EQ(out.askedSlots, std::vector<int32_t>{7});
        EXPECT_EQ(out.played, std::vector<int32_t>{701});
        EXPECT_TRUE(out.held);
    }
    in.slotEnabled = {};
    in.slotEnabled[8] = true;
    {
        RecordingMusic out;
        out.assigned[8] = 801;
        PlayBattleSecondBgm(in, out);
        EXPECT_EQ(out.askedSlots, std::vector<int32_t>{8});
        EXPECT_EQ(out.played, std::vector<int32_t>{801});
        EXPECT_TRUE(out.held);
    }
}

TEST(BattleMusicTest, CreatedMissionMusicChoiceEnablesSlotNineOrTen) {
    BattleMusicInputs in = Inputs(2, 2, 1);
    in.creationBgmLock = 1;
    EXPECT_TRUE(IsBattleMusicSlotEnabled(in, 9));
    EXPECT_FALSE(IsBattleMusicSlotEnabled(in, 10));
    in.slotEnabled[10] = true; // the saved bit does not count for slot 10
    EXPECT_FALSE(IsBattleMusicSlotEnabled(in, 10));
    RecordingMusic out;
    out.assigned[9] = 909;
    PlayBattleBgm(in, out); // main slot 10, partner 9 enabled
    EXPECT_EQ(out.played, std::vector<int32_t>{909});
    EXPECT_TRUE(out.held);
}

TEST(BattleMusicTest, SpecialCuesOfTheStoryModesHoldAndRefuseTheGeneralCue) {
    struct Case {
        int32_t mission;
        int32_t storyKind;
        std::array<int32_t, 2> music;
        int32_t cue; // -1: only the general cue
    };
    const Case cases[] = {
        {32006, 0, {0, 0}, 209}, {54010, 0, {0, 0}, 208}, {32006, 9, {0, 0}, -1},
        {-1, 9, {1, 3}, 201},    {-1, 9, {1, 2}, 200},    {-1, 9, {2, 3}, -1},
    };
    for (const Case& c : cases) {
        BattleMusicInputs in = Inputs(3, 0, 1);
        in.missionId = c.mission;
        in.storyBattleKind = c.storyKind;
        in.storyMusic = c.music;
        RecordingMusic out;
        PlayBattleSecondBgm(in, out);
        if (c.cue >= 0) {
            EXPECT_EQ(out.played, std::vector<int32_t>{c.cue}) << c.mission;
            EXPECT_TRUE(out.held);
        } else {
            EXPECT_EQ(out.played, std::vector<int32_t>{153}) << c.mission;
            EXPECT_FALSE(out.held);
        }
    }
    // Story battle kind 9 has no default slot at all.
    BattleMusicInputs in = Inputs(0, 0, 1);
    in.storyBattleKind = 9;
    EXPECT_EQ(GetBattleMainMusicSlot(in), -1);
    EXPECT_EQ(GetBattleSecondMusicSlot(in), -1);
}

TEST(BattleMusicTest, SideCueOutsideAndInsidePeerBattles) {
    BattleMusicInputs in;
    in.missionExists = true;
    in.missionSideCues = {301, 0};
    EXPECT_EQ(GetBattleSideCue(in, 0), 301);
    EXPECT_EQ(GetBattleSideCue(in, 1), 68);
    in.peerBattle = 1;
    EXPECT_EQ(GetBattleSideCue(in, 0), 67);
    EXPECT_EQ(GetBattleSideCue(in, 1), 68);
    in.peerBattle = 0;
    in.missionExists = false;
    EXPECT_EQ(GetBattleSideCue(in, 0), 67);
}

TEST(BattleMusicTest, GuideBarCases) {
    Menu::ButtonGuideBar bar;
    Menu::OnlineMenuCommon online;
    GuidedBattleFlag = 1;
    SetUpBattleGuideBar();
    EXPECT_EQ(bar.items[2].button, 12);
    EXPECT_EQ(bar.items[2].message, 26);
    EXPECT_FALSE(bar.items[2].callback);
    EXPECT_TRUE(bar.items[2].extraFlag);
    EXPECT_EQ(bar.layer, 0x10001);
    EXPECT_TRUE(bar.itemsShown);
    GuidedBattleFlag = 0;

    // Outside a relay battle only the layer changes.
    bar.items = {};
    bar.itemsShown = false;
    bar.layer = 0;
    SetUpBattleGuideBar();
    EXPECT_EQ(bar.items[2].button, -1);
    EXPECT_EQ(bar.layer, 0x10001);
    EXPECT_TRUE(bar.itemsShown);
}

TEST(BattleMusicTest, RelayGuideItemMovesTheOnlineMenuFromIdleOnly) {
    TestSupport::SimpleBattleSession session;
    GameDataManager gameData;
    gameData.SetPlayMode(BattleManager::kRelayPlayMode);
    std::unique_ptr<Menu::ButtonGuideBar> ownBar;
    if (Menu::ButtonGuideBar::GetInstance() == nullptr) {
        ownBar = std::make_unique<Menu::ButtonGuideBar>();
    }
    std::unique_ptr<Menu::OnlineMenuCommon> ownOnline;
    if (Menu::OnlineMenuCommon::GetInstance() == nullptr) {
        ownOnline = std::make_unique<Menu::OnlineMenuCommon>();
    }
    session.BeginBattle();
    GetBattleManager()->Begin();
    ASSERT_EQ(GetBattleManager()->GetRelayMode(), 1);
    SetUpBattleGuideBar();
    Menu::ButtonGuideBar* bar = Menu::ButtonGuideBar::GetInstance();
    const Menu::ButtonGuideBar::Item* item = bar->GetItem(2);
    EXPECT_EQ(item->button, 13);
    EXPECT_EQ(item->message, 36);
    EXPECT_FALSE(item->extraFlag);
    EXPECT_EQ(bar->layer, 0x10001);
    ASSERT_TRUE(item->callback);
    Menu::OnlineMenuCommon* online = Menu::OnlineMenuCommon::GetInstance();
    online->step = 2;
    item->callback();
    EXPECT_EQ(online->step, 2) << "nothing in another step";
    online->step = 0;
    item->callback();
    EXPECT_EQ(online->step, 1);
    item->callback();
    EXPECT_EQ(online->step, 1);
    session.EndBattle();
}

} // namespace
} // namespace Vantor::Velk
