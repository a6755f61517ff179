#include "game/spine/event/SceneWrapperEvent.h"

#include "game/data/CreationData.h"
#include "game/data/SavePlayData.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/spine/event/DeckWrapperEvents.h"
#include "game/spine/event/EventTestSupport.h"
#include "game/spine/event/MenuFlow.h"
#include "game/spine/event/MissionPlayWrapperEvents.h"
#include "game/spine/event/StadiumWrapperEvents.h"
#include "game/spine/event/TitleWrapperEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Vantor::System::Event {
namespace {

namespace Flow = Vantor::Velk::MenuFlow;
using Testing::RecordingListener;

// Puts the menu flow back to its start values around each test.
class SceneWrapperTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFlow(); }
    void TearDown() override { ResetFlow(); }

    static void ResetFlow() {
        Flow::TitleChoice = 0;
        Flow::CreationReturn = 0;
        Flow::ReturnSource = 0;
        Flow::TownEntry = 0;
        Flow::StoryEntry = 0;
        Flow::TownPlace = 0;
        Flow::TownReturnPlace = -1;
        Flow::DeckEditReturn = 0;
        Flow::DeckMode = 0;
        Flow::SavedDeckMode = 7;
        Flow::ReturnAfterBattle = 8;
        Flow::HeroDataPage = -1;
        Flow::ToTitle = 0;
        Flow::MissionResultMark = 0;
    }

    // Enter, poll, activate: the start of a visit as the menu screen runs it.
    static void Visit(Event& event) {
        event.Enter();
        ASSERT_EQ(event.IsReady(), 1) << event.GetName();
        event.Activate();
    }
};

TEST_F(SceneWrapperTest, UpdatesItsSceneAndSendsTheDecidedIndexThenDoneLeavingOnce) {
    EventMenuHeroTown town;
    RecordingListener parent;
    town.AddListener(&parent);
    Visit(town);
    ASSERT_NE(town.GetScene(), nullptr);
    EXPECT_TRUE(town.GetScene()->IsStarted());

    town.Update();
    town.Update();
    EXPECT_EQ(town.GetScene()->GetFrame(), 2);
    EXPECT_TRUE(parent.codes.empty());

    Flow::TownPlace = 5;
    town.GetScene()->exitKind = 4; // the shop
    town.GetScene()->finished = 1;
    town.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{74, 81}));
    EXPECT_EQ(Flow::TownReturnPlace, 5);
    EXPECT_EQ(Flow::ReturnSource, 1);
    EXPECT_EQ(town.GetReleaseCaches(), 0);
    EXPECT_TRUE(town.IsNextSent());

    // Later frames keep running the scene but send nothing more.
    town.Update();
    town.Update();
    EXPECT_EQ(parent.codes.size(), 2u);
    EXPECT_EQ(town.GetScene()->GetFrame(), 5);

    town.RequestLeave();
    town.Terminate();
    EXPECT_EQ(town.GetScene(), nullptr);
    EXPECT_FALSE(town.IsNextSent());
    EXPECT_EQ(town.GetReleaseCaches(), 1);
}

TEST_F(SceneWrapperTest, HeroTownExitKindsLeadToTheirScreens) {
    struct Case {
        int32_t exitKind;
        int32_t heroDataPage;
        int32_t index;
        int32_t releaseCaches;
    };
    const Case cases[] = {
        {0, -1, 60, 0}, {2, 1, 64, 1},  {2, 2, 65, 1},   {2, 3, 66, 1},   {2, 9, 63, 1},
        {3, -1, 4, 1},  {4, -1, 74, 0}, {5, -1, 60, 0},  {6, -1, 61, 1},  {7, -1, 61, 1},
        {8, -1, 61, 1}, {9, -1, 60, 1}, {10, -1, 75, 1}, {11, -1, 33, 1}, {99, -1, 60, 1},
    };
    for (const Case& c : cases) {
        EventMenuHeroTown town;
        RecordingListener parent;
        town.AddListener(&parent);
        Visit(town);
        Flow::HeroDataPage = c.heroDataPage;
        town.GetScene()->exitKind = c.exitKind;
        town.GetScene()->finished = 1;
        town.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.index, 81})) << "exit kind " << c.exitKind;
        EXPECT_EQ(town.GetReleaseCaches(), c.releaseCaches) << "exit kind " << c.exitKind;
    }
}

// A parent that restarts the wrapper when it asks for its own index, as the menu screen does.
class RestartingParent : public Listener {
public:
    RestartingParent(Event& child, int32_t ownIndex) : child(child), ownIndex(ownIndex) {}
    void OnNotify(int32_t code) override {
        codes.push_back(code);
        if (code == ownIndex) {
            child.Terminate();
            child.Enter();
        }
    }
    Event& child;
    int32_t ownIndex;
    std::vector<int32_t> codes;
};

TEST_F(SceneWrapperTest, AWrapperRestartedByItsOwnIndexReportsItsNextSceneToo) {
    EventMenuHeroTown town;
    RestartingParent parent(town, 60);
    town.AddListener(&parent);
    Visit(town);
    town.GetScene()->exitKind = 0; // back into the town
    town.GetScene()->finished = 1;
    town.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{60, 81}));
    EXPECT_EQ(Flow::TownEntry, 1);

    // The restarted visit has a fresh scene and has sent nothing yet.
    ASSERT_NE(town.GetScene(), nullptr);
    EXPECT_EQ(town.GetScene()->finished, 0);
    EXPECT_FALSE(town.IsNextSent());
    town.Activate();
    town.GetScene()->exitKind = 10;
    town.GetScene()->finished = 1;
    town.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{60, 81, 75, 81}));
}

TEST_F(SceneWrapperTest, NoSceneMeansNotReadyAndNoUpdate) {
    EventMenuHeroTown town;
    RecordingListener parent;
    town.AddListener(&parent);
    EXPECT_EQ(town.IsReady(), 0); // never entered
    town.Update();
    EXPECT_TRUE(parent.codes.empty());

    Vantor::HeapFaults::FailNextAllocations(1);
    town.Enter(); // the scene cannot be made
    EXPECT_EQ(town.GetScene(), nullptr);
    EXPECT_EQ(town.IsReady(), 0);
    town.Update();
    EXPECT_TRUE(parent.codes.empty());
}

TEST_F(SceneWrapperTest, TitleMenuDecidesByTheTitleChoiceAndHandsOverItsCode) {
    struct Case {
        int32_t choice;
        int32_t index;
    };
    for (const Case c : {Case{1, 72}, Case{2, 77}, Case{3, 79}, Case{7, 31}}) {
        EventMenuAdvertiseMenu title;
        RecordingListener parent;
        title.AddListener(&parent);
        Visit(title);
        EXPECT_EQ(*static_cast<int32_t*>(title.GetHandOver()), -1);
        Flow::CreationReturn = 5;
        title.Update();
        EXPECT_TRUE(parent.codes.empty());
        title.GetScene()->Choose(c.choice);
        title.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.index, 81})) << "choice " << c.choice;
        EXPECT_EQ(*static_cast<int32_t*>(title.GetHandOver()), 32);
        EXPECT_EQ(Flow::CreationReturn, c.choice == 2 ? 0 : 5);
    }
}

TEST_F(SceneWrapperTest, TitleMenuKeepsItsSceneWhenEnteredAgainWithoutTerminate) {
    EventMenuAdvertiseMenu title;
    title.Enter();
    auto* first = title.GetScene();
    title.Enter();
    EXPECT_EQ(title.GetScene(), first);
    title.Terminate();
    title.Enter();
    EXPECT_NE(title.GetScene(), nullptr);
}

TEST_F(SceneWrapperTest, OptionsReturnToTheTitleOnlyWithItsHandOverCode) {
    EventMenuAdvertiseMenu title;
    Visit(title);
    title.GetScene()->Choose(3);
    title.Update();

    struct Case {
        bool fromTitle;
        int32_t code;
        int32_t index;
    };
    for (const Case c : {Case{true, 32, 32}, Case{false, -1, 1}}) {
        EventMenuOption options;
        RecordingListener parent;
        options.AddListener(&parent);
        options.SetHandOver(c.fromTitle ? title.GetHandOver() : nullptr);
        EXPECT_EQ(options.GetHandOverCode(), c.code);
        Visit(options);
        EXPECT_TRUE(options.GetScene()->IsStarted());
        options.GetScene()->Finish(0);
        options.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.index, 81}));
    }
}

TEST_F(SceneWrapperTest, MissionPlayRecordsTravelBetweenTheTopAndTheList) {
    EventMenuMissionPlay top;
    EXPECT_EQ(static_cast<MissionPlayHandOver*>(top.GetHandOver())->kind, 0);
    EXPECT_EQ(top.GetIncoming().returnPage, 2);
    RecordingListener parent;
    top.AddListener(&parent);
    Visit(top);
    EXPECT_EQ(top.GetScene()->page, 2);
    top.GetScene()->choice = 5;
    top.GetScene()->flags = Menu::MissionPlaySceneBase::kFinished;
    top.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{52, 81}));

    // The menu screen passes the top's outgoing record to the list before entering it.
    EventMenuMissionPlayMissionList list;
    list.AddListener(&parent);
    list.SetHandOver(top.GetHandOver());
    Visit(list);
    EXPECT_EQ(list.GetIncoming().kind, 2);
    EXPECT_EQ(list.GetScene()->listKind, 2);
    EXPECT_EQ(list.GetScene()->listState.values[21], -1);
    list.GetScene()->choice = 3; // back
    list.GetScene()->flags = Menu::MissionPlaySceneBase::kFinished;
    list.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{52, 81, 51, 81}));
    EXPECT_EQ(list.GetOutgoing().returnPage, 5);

    // Back on the top, which kept its scene: it opens on the returned page.
    top.RequestLeave();
    top.Terminate();
    top.SetHandOver(list.GetHandOver());
    Visit(top);
    EXPECT_EQ(top.GetScene()->page, 5);
    EXPECT_FALSE(top.IsNextSent());
}

TEST_F(SceneWrapperTest, MissionListShowingACreatorWritesItsOwnIncomingRecord) {
    EventMenuMissionPlayMissionList list;
    RestartingParent parent(list, 52);
    list.AddListener(&parent);
    Visit(list);
    list.GetScene()->chosenCreator = u"maker";
    list.GetScene()->choice = 2;
    list.GetScene()->flags = Menu::MissionPlaySceneBase::kFinished;
    list.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{52, 81}));
    EXPECT_EQ(list.GetIncoming().kind, 3);
    EXPECT_EQ(list.GetIncoming().creatorName, u"maker");
    list.Activate();
    EXPECT_EQ(list.GetScene()->listKind, 3);
    EXPECT_EQ(list.GetScene()->creatorName, u"maker");
}

TEST_F(SceneWrapperTest, MissionListPlayResetsThePendingMissionRecord) {
    Vantor::Velk::CreationData creation;
    creation.pendingMission.fill(7);
    EventMenuMissionPlayMissionList list;
    RecordingListener parent;
    list.AddListener(&parent);
    Visit(list);
    list.GetScene()->choice = 1;
    list.GetScene()->flags = Menu::MissionPlaySceneBase::kFinished;
    list.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{2, 81}));
    for (size_t i = 0; i < creation.pendingMission.size(); ++i) {
        const int32_t expected = i == 21 || i == 56 ? -1 : i == 38 ? 1 : 0;
        EXPECT_EQ(creation.pendingMission[i], expected) << "value " << i + 1;
    }
    Vantor::Velk::MenuFlow::DeckMode = 0;
    Vantor::Velk::MenuFlow::ReturnAfterBattle = 8;
}

TEST_F(SceneWrapperTest, OwnItemShopAndTeamResultRunTheirScenes) {
    RecordingListener parent;
    EventMenuOwnItem items;
    items.AddListener(&parent);
    Visit(items);
    EXPECT_EQ(items.GetScene()->GetKind(), 2);
    items.Update();
    EXPECT_TRUE(parent.codes.empty());
    items.GetScene()->finished = 1;
    items.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{73, 81}));
    EXPECT_EQ(items.GetScene()->GetFrame(), 2);

    parent.codes.clear();
    EventMenuShop shop;
    shop.AddListener(&parent);
    Visit(shop);
    shop.Update();
    EXPECT_EQ(shop.GetScene()->GetDisplay()->drawCount, 1);
    shop.GetScene()->ReleaseDisplay();
    shop.GetScene()->done = 1;
    shop.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{73, 81}));

    parent.codes.clear();
    EventMenuTeamBattleResult result;
    result.AddListener(&parent);
    Visit(result);
    EXPECT_TRUE(result.GetScene()->IsStarted());
    result.GetScene()->Finish(0);
    result.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{1, 81}));
}

TEST_F(SceneWrapperTest, AvatarSelectKeepsTheTownEntryOfANamedAvatar) {
    Vantor::Velk::StoryManager story;
    Vantor::Velk::StoryProgress& progress = story.progress;
    progress.SetValue(11, 1);
    progress.SetValue(12, 1);
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        Vantor::Velk::SavePlayData play;
        if (named) {
            play.Image().Data()[Vantor::Velk::SavePlayData::kAvatarNames +
                                static_cast<size_t>(play.CurrentAvatarSlot()) * Vantor::Velk::SavePlayData::kNameSize] = 'A';
        }
        EXPECT_EQ(Vantor::Velk::PlayerHasAvatarName(), named);
        Flow::TownEntry = 5;
        EventMenuAvatarSelect select;
        RecordingListener parent;
        select.AddListener(&parent);
        Visit(select);
        select.GetScene()->body->choice = 0;
        select.GetScene()->body->step = Menu::MenuSceneAvatarSelect::kStepFinished;
        select.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{60, 81}));
        EXPECT_EQ(Flow::TownEntry, named ? 5 : 2);
    }
    EXPECT_FALSE(Vantor::Velk::PlayerHasAvatarName()) << "no player record";
}

TEST_F(SceneWrapperTest, StadiumSelectionIsHandedToTheModeScreen) {
    EventMenuStadium top;
    RecordingListener parent;
    top.AddListener(&parent);
    top.SetHandOver(nullptr);
    Visit(top);
    top.GetScene()->selection.mode = 4; // friend battle
    top.GetScene()->Finish(0);
    top.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{37, 81}));
    EXPECT_EQ(top.GetOutgoing().mode, 4);

    EventMenuStadiumFriendBattle friendBattle;
    friendBattle.AddListener(&parent);
    friendBattle.SetHandOver(top.GetHandOver());
    friendBattle.SetHandOver(nullptr); // ignored by the mode screens
    EXPECT_EQ(friendBattle.GetIncoming().mode, 4);
    Visit(friendBattle);
    EXPECT_EQ(friendBattle.GetScene()->handOver.mode, 4);
    friendBattle.GetScene()->leave = 0; // into the battle
    friendBattle.GetScene()->Finish(0);
    friendBattle.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{37, 81, 2, 81}));
    EXPECT_EQ(friendBattle.GetOutgoing().mode, 4);
}

TEST_F(SceneWrapperTest, StadiumTopWithAnUnknownModeSendsOnlyDoneLeaving) {
    for (int32_t mode : {7, 10}) {
        EventMenuStadium top;
        RecordingListener parent;
        top.AddListener(&parent);
        Visit(top);
        top.GetScene()->selection.mode = mode;
        top.GetScene()->Finish(0);
        top.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{81})) << "mode " << mode;
    }
}

TEST_F(SceneWrapperTest, ReturnPrevSceneGoesBackToTheRecordedHubOncePerVisit) {
    struct Case {
        int32_t source;
        int32_t townReturnPlace;
        int32_t townEntryAfter;
        int32_t index;
    };
    const Case cases[] = {{1, 4, 4, 60}, {1, -1, 0, 60}, {2, -1, 0, 61}, {3, -1, 0, 8}, {0, -1, 0, 60}};
    for (const Case& c : cases) {
        ResetFlow();
        EventMenuReturnPrevScene back;
        RecordingListener parent;
        back.AddListener(&parent);
        Flow::ReturnSource = c.source;
        Flow::TownReturnPlace = c.townReturnPlace;
        Visit(back);
        back.Update();
        back.Update();
        EXPECT_EQ(parent.codes, (std::vector<int32_t>{c.index, 81})) << "source " << c.source;
        EXPECT_EQ(Flow::TownEntry, c.townEntryAfter);
        EXPECT_EQ(Flow::ReturnSource, 0);
        EXPECT_EQ(Flow::TownReturnPlace, -1);
    }
}

TEST_F(SceneWrapperTest, StoryEarlyRequestIsSentOnceAndNotRepeatedAtTheEnd) {
    EventMenuStory story;
    RecordingListener parent;
    story.AddListener(&parent);
    Flow::ReturnSource = 1;
    Visit(story);
    story.GetScene()->requestFlag = 1;
    story.GetScene()->requestedIndex = 74;
    story.Update();
    story.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{74}));
    story.GetScene()->exitKind = 12;
    story.GetScene()->finished = 1;
    story.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{74, 81}));
    EXPECT_EQ(Flow::ReturnSource, 1);
    story.Terminate();
    EXPECT_FALSE(story.HasSentEarly());
}

TEST_F(SceneWrapperTest, DeckTopSavesTheDeckModeAndOpensTheEditor) {
    EventMenuDeckEditTop top;
    RecordingListener parent;
    top.AddListener(&parent);
    Flow::DeckMode = 3;
    Visit(top);
    EXPECT_EQ(Flow::SavedDeckMode, 3);
    Menu::DeckEditResults::Get().deckTopChoice = 2;
    top.GetScene()->Finish();
    top.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{68, 81}));
    EXPECT_EQ(Flow::DeckMode, 0);
    EXPECT_EQ(Flow::DeckSlot, 1);
    Menu::DeckEditResults::Get() = {};
    Flow::DeckSlot = 0;
}

TEST_F(SceneWrapperTest, CooperateBattleSetupLeavesForTheBattleOnceThenKeepsSayingDone) {
    EventMenuCooperateBattleSetup setup;
    RecordingListener parent;
    setup.AddListener(&parent);
    Visit(setup);
    setup.Update();
    setup.Update();
    setup.Update();
    EXPECT_EQ(parent.codes, (std::vector<int32_t>{4, 81, 81}));
}

TEST_F(SceneWrapperTest, SharedMenuPackagesAreTakenOnceAcrossVisits) {
    Vantor::Velk::NamedResourceRegistry registry;
    using Registry = Vantor::Velk::NamedResourceRegistry;
    EventMenuHeroData heroData;
    heroData.Enter();
    const int32_t menu = registry.FixedId(Registry::kMenuSprites);
    const int32_t common = registry.FixedId(Registry::kMenuCommonSprites);
    const int32_t window = registry.FixedId(Registry::kCommonWindowSprites);
    EXPECT_NE(menu, Registry::kNoPackage);
    EXPECT_NE(common, Registry::kNoPackage);
    EXPECT_NE(window, Registry::kNoPackage);
    const size_t held = registry.Count();

    heroData.Terminate();
    heroData.Enter();
    EXPECT_EQ(registry.FixedId(Registry::kMenuSprites), menu);
    EXPECT_EQ(registry.FixedId(Registry::kMenuCommonSprites), common);
    EXPECT_EQ(registry.FixedId(Registry::kCommonWindowSprites), window);
    EXPECT_EQ(registry.Count(), held);
    heroData.Terminate();
}

TEST_F(SceneWrapperTest, HeroTownTakesOnlyTheTwoMenuPackages) {
    Vantor::Velk::NamedResourceRegistry registry;
    using Registry = Vantor::Velk::NamedResourceRegistry;
    EventMenuHeroTown town;
    town.Enter();
    EXPECT_NE(registry.FixedId(Registry::kMenuSprites), Registry::kNoPackage);
    EXPECT_NE(registry.FixedId(Registry::kMenuCommonSprites), Registry::kNoPackage);
    EXPECT_EQ(registry.FixedId(Registry::kCommonWindowSprites), Registry::kNoPackage);
    town.Terminate();
}

TEST_F(SceneWrapperTest, LoadedFormWaitsForEveryPackageOfTheRegistry) {
    Vantor::Velk::NamedResourceRegistry registry;
    EventMenuOption options;
    options.Enter();
    EXPECT_EQ(options.IsReady(), 1);
    const int32_t id = registry.Acquire("Menu/sprite/some_other_sprite", 1, 0); // loads asynchronously
    ASSERT_GT(registry.PendingCount(), 0u);
    EXPECT_EQ(options.IsReady(), 0);
    registry.Release(id);
    options.Terminate();
}

} // namespace
} // namespace Vantor::System::Event
