#include "game/battle/BattleContext.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleFieldExtents.h"
#include "game/battle/BattleLoadTask.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/data/GameDataManager.h"
#include "game/battle/BattleRandomState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Records every acquisition, release and cue-sheet call; acquisitions answer 8, 9, ...
class RecordingContextServices : public BattleContextServices {
public:
    RecordingContextServices() { SetBattleContextServices(this); }
    ~RecordingContextServices() override { SetBattleContextServices(nullptr); }

    int32_t AcquireSprites(const std::string& name) override {
        calls.push_back("acquire " + name);
        return nextId++;
    }
    void ReleaseSprites(int32_t id) override { calls.push_back("release " + std::to_string(id)); }
    void LoadCueSheet(int32_t slot, const std::string& path) override {
        calls.push_back("load " + std::to_string(slot) + " " + path);
    }
    void ReleaseCueSheet(int32_t slot) override { calls.push_back("unload " + std::to_string(slot)); }

    std::vector<std::string> calls;
    int32_t nextId = 8;
};

TEST(BattleContextTest, StartsWithItsInitialFields) {
    RecordingContextServices services;
    BattleContext context;
    EXPECT_EQ(context.stageVariant, -1);
    EXPECT_EQ(context.flags, 0u);
    EXPECT_EQ(context.peerBattle, 0);
    EXPECT_EQ(context.peerBattleAtStart, 0);
    EXPECT_EQ(context.vexilSprites + context.stadiumSprites + context.onlineMenuSprites + context.vsStampSprites +
                  context.deckDataSprites,
              0);
    ASSERT_NE(context.manager, nullptr);
    ASSERT_NE(context.rateBlock, nullptr);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(context.rateBlock->first[i], 0);
        EXPECT_EQ(context.rateBlock->second[i], 0);
        EXPECT_EQ(context.rateBlock->third[i], 100);
    }
    // The battle stream is seeded from the clock: a later context's seed is the same millisecond's
    // or a later one's, never an earlier one's.
    const uint32_t before = MakeClockSeed();
    BattleContext later;
    const uint32_t after = MakeClockSeed();
    EXPECT_GE(later.random.GetSeed() - before, 0u);
    EXPECT_LE(later.random.GetSeed() - before, after - before);
    EXPECT_TRUE(services.calls.empty());
}

TEST(BattleContextTest, AContextWhoseLoadersNeverRanReleasesOnlyTheCueSheetSlots) {
    RecordingContextServices services;
    { BattleContext context; }
    EXPECT_EQ(services.calls, (std::vector<std::string>{"unload 15", "unload 19"}));
}

TEST(BattleContextTest, LoadersAcquireInOrderAndDestructionReleasesInItsOwnOrder) {
    RecordingContextServices services;
    {
        BattleContext context;
        context.LoadVexilSprites();
        context.LoadOnlineSprites();
        context.LoadStadiumSprites();
        EXPECT_EQ(context.vexilSprites, 8);
        EXPECT_EQ(context.onlineMenuSprites, 9);
        EXPECT_EQ(context.vsStampSprites, 10);
        EXPECT_EQ(context.deckDataSprites, 11);
        EXPECT_EQ(context.stadiumSprites, 12);
        services.calls.clear();
    }
    EXPECT_EQ(services.calls, (std::vector<std::string>{"release 8", "unload 15", "release 9", "release 10",
                                                        "release 11", "release 12", "unload 19"}));
}

TEST(BattleContextTest, LoadersNameTheirPackagesAndCueSheets) {
    RecordingContextServices services;
    BattleContext context;
    context.LoadVexilSprites();
    context.LoadStadiumSprites();
    context.LoadOnlineSprites();
    const std::vector<std::string> expected = {
        "acquire Battle/sprite/battle_sprite_vexil",
        "load 15 resource/sound/CueSheet_BBBTL_VEX",
        "acquire Battle/sprite/battle_sprite_btl_stadium",
        "load 19 resource/sound/CueSheet_BBBTL_VEX",
        "acquire mox7/online/online_menu_battle_Steam",
        "acquire mox7/team_battle/menu_sprite_vs_stamp",
        "acquire mox7/menu/deck_edit/menu_sprite_deck_edit_datawin_Steam",
    };
    EXPECT_EQ(services.calls, expected);
}

TEST(BattleContextTest, OnlineMenuSpritesAreHeldOnceWhicheverLoaderRunsFirst) {
    RecordingContextServices services;
    {
        BattleContext context;
        context.LoadOnlineMenuSprites();
        context.LoadOnlineSprites();
        EXPECT_EQ(context.onlineMenuSprites, 8);
        services.calls.clear();
    }
    // One reference taken, one released: nothing leaks.
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"unload 15", "release 8", "release 9", "release 10", "unload 19"}));
}

TEST(BattleContextTest, RetireWinsOverTheEndOfTheBattle) {
    RecordingContextServices services;
    BattleContext context;
    context.SetFlag(kBattleFlagOver);
    EXPECT_TRUE(context.HasFlag(kBattleFlagOver));
    EXPECT_FALSE(context.HasFlag(kBattleFlagRetired));
    context.SetFlag(kBattleFlagRetired);
    EXPECT_EQ(context.flags, 0xAu); // nothing clears the earlier bit
}

TEST(BattleContextTest, WithoutASessionThereIsNoContextAndTheStageVariantStays) {
    RecordingContextServices services;
    EXPECT_EQ(GetBattleContext(), nullptr);
    EXPECT_EQ(GetBattleManager(), nullptr);
    BattleContext context;
    context.manager->GetTeam(1)->AddUnit(0, 5)->chara.specialKind = BattleChara::kSpecialGiant;
    context.SelectStageVariant(); // no game system
    EXPECT_EQ(context.stageVariant, -1);
}

TEST(BattleRandomStateTest, StartsAtItsInitialValueAndStepsLikeTheGenerator) {
    BattleRandomState::Reset();
    EXPECT_EQ(BattleRandomState::Get(), 0x87654321u);
    RandomGenerator mirror;
    mirror.SetSeed(0x87654321u);
    for (int draw = 0; draw < 5; ++draw) {
        EXPECT_EQ(NextBattleRandom(), mirror.NextUInt()) << draw;
    }
    BattleRandomState::Set(0);
    EXPECT_EQ(NextBattleRandom(), 0xF35F3C6Eu);
    EXPECT_EQ(NextBattleRandomInRange(4, 4), 4); // lo = hi still steps
    EXPECT_EQ(BattleRandomState::Get(), 0xD8F57116u);
    BattleRandomState::Reset();
}

// Runs the load task until the battle runs (bounded); the services' calls after the battle began.
std::vector<std::string> LoadBattleCalls(RecordingContextServices& services) {
    std::unique_ptr<BattleLoadTask> task(BattleLoadTask::Create());
    task->StepLoading(); // begins the battle
    services.calls.clear();
    for (int step = 0; step < 40 && task->StepLoading() == 0; ++step) {
    }
    EXPECT_EQ(task->GetStage(), BattleLoadStage::Running);
    std::vector<std::string> calls = services.calls;
    task.reset(); // ends the battle
    return calls;
}

TEST(BattleContextTest, TheLoadTaskPicksTheModeSpritesAndTheBossCueSheet) {
    RecordingContextServices services;
    TestSupport::SimpleBattleSession session;
    GameDataManager gameData;
    const std::string online = "acquire mox7/online/online_menu_battle_Steam";
    const std::string stamp = "acquire mox7/team_battle/menu_sprite_vs_stamp";
    const std::string deck = "acquire mox7/menu/deck_edit/menu_sprite_deck_edit_datawin_Steam";
    const std::string stadium = "acquire Battle/sprite/battle_sprite_btl_stadium";
    const std::string stadiumSheet = "load 19 resource/sound/CueSheet_BBBTL_VEX";

    EXPECT_TRUE(LoadBattleCalls(services).empty()); // mode 0: none
    gameData.SetPlayMode(2); // mission play: side 1 has accessory cards, so the online menu sprites
    EXPECT_EQ(LoadBattleCalls(services), (std::vector<std::string>{online}));
    gameData.SetPlayMode(3);
    EXPECT_EQ(LoadBattleCalls(services), (std::vector<std::string>{online, stamp, deck}));
    gameData.SetPlayMode(4);
    EXPECT_EQ(LoadBattleCalls(services), (std::vector<std::string>{stadium, stadiumSheet}));
    gameData.SetSubMode(3);
    EXPECT_EQ(LoadBattleCalls(services), (std::vector<std::string>{stadium, stadiumSheet, online, stamp, deck}));
    session.tournament = true; // wins over the mode
    EXPECT_EQ(LoadBattleCalls(services),
              (std::vector<std::string>{"acquire Battle/sprite/battle_sprite_vexil",
                                        "load 15 resource/sound/CueSheet_BBBTL_VEX", online, stamp, deck}));
}

TEST(BattleContextTest, BeginningTheBattleLoadsTheSystemAndDemoCueSheets) {
    RecordingContextServices services;
    TestSupport::SimpleBattleSession session;
    std::unique_ptr<BattleLoadTask> task(BattleLoadTask::Create());
    EXPECT_TRUE(services.calls.empty()); // creation loads nothing
    task->StepLoading();
    ASSERT_NE(session.battle, nullptr);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"load 1 resource/sound/CueSheet_BBSYS",
                                                        "load 3 resource/sound/CueSheet_BBSYS_DEMO"}));
    task->StepLoading();
    EXPECT_EQ(services.calls.size(), 2u); // once per battle
}

TEST(BattleContextTest, TheLoadTaskLoadsTheBossCueSheetOfTheStageVariant) {
    RecordingContextServices services;
    TestSupport::SimpleBattleSession session;
    std::unique_ptr<BattleLoadTask> task(BattleLoadTask::Create());
    for (int step = 0; step < 40 && task->GetStage() != BattleLoadStage::WaitResources; ++step) {
        task->StepLoading(); // begins the battle and builds the (empty) teams
    }
    session.battle->manager->GetTeam(1)->AddUnit(3, 40)->chara.specialKind = BattleChara::kSpecialWishWyrm;
    session.selectedBattleValue = 34;
    services.calls.clear();
    task->StepLoading();
    EXPECT_EQ(session.battle->stageVariant, 1);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"load 18 resource/sound/boss/CueSheet_BBBOSS_02"}));
}

TEST(BattleFieldExtentsTest, StandardFloorAtLoadAndTheCloseUpFloorSwitchesBack) {
    BattleFieldExtents& extents = BattleFieldExtents::Current();
    EXPECT_EQ(extents.nearWidth, 12.0f);
    EXPECT_EQ(extents.farWidth, 12.0f);
    EXPECT_EQ(extents.nearDepth, -1.0f);
    EXPECT_EQ(extents.farDepth, -7.75f);
    extents = BattleFieldExtents::CloseUp();
    EXPECT_EQ(BattleFieldExtents::Current().farDepth, -8.6f);
    EXPECT_EQ(BattleFieldExtents::Current().nearDepth, -2.0f);
    extents = BattleFieldExtents::Standard();
    EXPECT_EQ(BattleFieldExtents::Current().nearWidth, 12.0f);
}

} // namespace
} // namespace Vantor::Velk
