#include "game/spine/event/EventRegistry.h"

#include "game/spine/event/Event.h"
#include "game/spine/event/MenuScreen.h"
#include "game/spine/event/TitleWrapperEvents.h"
#include "engine/core/Heap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::System::Event {
namespace {

std::shared_ptr<EventRegistry> Built() {
    auto registry = std::make_shared<EventRegistry>();
    BuildEventRegistry(registry);
    return registry;
}

std::vector<std::string> ChildNames(EventRegistry& registry, const std::string& parent) {
    std::vector<std::string> names;
    Event& screen = *registry.at(parent);
    for (int32_t index = 0; index < static_cast<int32_t>(screen.ChildCount()); ++index) {
        std::shared_ptr<Event> child = screen.GetChild(index);
        names.push_back(child ? child->GetName() : std::string("<expired>"));
    }
    return names;
}

TEST(EventRegistryTest, HoldsTheSeventyFiveEventsUnderTheirNames) {
    auto registry = Built();
    ASSERT_EQ(registry->size(), 75u);
    for (const auto& [name, event] : *registry) {
        ASSERT_TRUE(event) << name;
        EXPECT_EQ(event->GetName(), name);
    }
}

TEST(EventRegistryTest, RootChildrenAreTheFourScreensInOrder) {
    auto registry = Built();
    EXPECT_EQ(ChildNames(*registry, "EventRoot"),
              (std::vector<std::string>{"EventMenuScreen", "EventBattleScreen", "EventGameOverScreen",
                                        "EventInterruptScreen"}));
    Event& root = *registry->at("EventRoot");
    EXPECT_EQ(root.FindChild("EventMenuScreen"), 0);
    EXPECT_EQ(root.FindChild("EventBattleScreen"), 1);
    EXPECT_EQ(root.FindChild("EventGameOverScreen"), 2);
    EXPECT_EQ(root.FindChild("EventInterruptScreen"), 3);
}

TEST(EventRegistryTest, MenuScreenChildrenFollowTheTreeTable) {
    auto registry = Built();
    const std::vector<std::string> expected{"EventMenuAdvertiseMenu",
                                            "EventMenuCardRegist",
                                            "EventAvatarCreateMain",
                                            "EventAvatarTakeOver",
                                            "EventMenuMissionSelect",
                                            "EventMenuBattleBonus",
                                            "EventMenuVersus",
                                            "EventMenuOrvicardLoad",
                                            "EventMenuSingleSelect",
                                            "EventMenuSave",
                                            "EventMenuSaveAfterAvatar",
                                            "EventMenuSaveAfterCustom",
                                            "EventMenuHeroLicense",
                                            "EventMenuTitleOrvicardLoad",
                                            "EventMenuBattleStadiumMatching",
                                            "EventMenuBattleStadiumVersus",
                                            "EventMenuBattleStadiumResult",
                                            "EventMenuHeroLottery",
                                            "EventMenuStadium",
                                            "EventMenuTeamBattleResult",
                                            "EventMenuStadiumRegularBattle",
                                            "EventMenuStadiumGachiBattle",
                                            "EventMenuStadiumDeckRandomBattle",
                                            "EventMenuStadiumFriendBattle",
                                            "EventMenuStadiumFes",
                                            "EventMenuStadiumStampEdit",
                                            "EventMenuStadiumLocalBattle",
                                            "EventMenuStadiumTeamBattle",
                                            "EventMenuSaveAfterStadium",
                                            "EventMenuStadiumTutorial",
                                            "EventMenuStory",
                                            "EventMenuFriend",
                                            "EventMenuHeroData",
                                            "EventMenuHeroRoboData",
                                            "EventMenuBattleCollection",
                                            "EventMenuOwnItem",
                                            "EventMenuHeroTown",
                                            "EventMenuCreation",
                                            "EventMenuCreationReward",
                                            "EventMenuCardEdit",
                                            "EventMenuMissionEditList",
                                            "EventMenuMissionEditMenu",
                                            "EventMenuMissionEditTutorial",
                                            "EventMenuMissionPlay",
                                            "EventMenuMissionPlayMissionList",
                                            "EventMenuMissionPlaySearch",
                                            "EventMenuMissionPlaySearchUserList",
                                            "EventMenuMissionPlayResult",
                                            "EventMenuMissionPlayRanking",
                                            "EventMenuMyData",
                                            "EventMenuMyDataResult",
                                            "EventMenuDeckEditTop",
                                            "EventMenuDeckEdit",
                                            "EventMenuDeckEditCardRegist",
                                            "EventMenuDeckEditAccessoryRegist",
                                            "EventMenuDeckEditTutorial",
                                            "EventMenuNewGame",
                                            "EventMenuReturnPrevScene",
                                            "EventMenuShop",
                                            "EventMenuHeroLaboMission",
                                            "EventMenuHeroLaboMissionResult",
                                            "EventMenuAvatarSelect",
                                            "EventMenuSecondAvatarCreate",
                                            "EventMenuOption",
                                            "EventMenuCooperateBattleSetup"};
    ASSERT_EQ(expected.size(), 65u);
    EXPECT_EQ(ChildNames(*registry, "EventMenuScreen"), expected);

    Event& menu = *registry->at("EventMenuScreen");
    EXPECT_EQ(menu.FindChild("EventMenuAdvertiseMenu"), 0);
    EXPECT_EQ(menu.FindChild("EventMenuCooperateBattleSetup"), 64);
    EXPECT_EQ(menu.FindChild("EventMenuMainMenu"), -1);
    // The first child is the one a screen enters when no one chose another: the title menu.
    EXPECT_EQ(menu.GetChild(0)->GetName(), "EventMenuAdvertiseMenu");
}

TEST(EventRegistryTest, BattleGoodbyeAndInterruptScreensHoldTheirLeaves) {
    auto registry = Built();
    EXPECT_EQ(ChildNames(*registry, "EventBattleScreen"), (std::vector<std::string>{"EventBattleMain"}));
    EXPECT_EQ(ChildNames(*registry, "EventGameOverScreen"),
              (std::vector<std::string>{"EventByeBye", "EventByeByeAfterBonus"}));
    EXPECT_EQ(ChildNames(*registry, "EventInterruptScreen"), (std::vector<std::string>{"EventInterruptPlatformError"}));
}

TEST(EventRegistryTest, TestMenuIsRegisteredButLinkedNowhere) {
    auto registry = Built();
    ASSERT_EQ(registry->count("EventMenuTestMenu"), 1u);
    int64_t linked = 0;
    for (const char* screen :
         {"EventRoot", "EventMenuScreen", "EventBattleScreen", "EventGameOverScreen", "EventInterruptScreen"}) {
        EXPECT_EQ(registry->at(screen)->FindChild("EventMenuTestMenu"), -1) << screen;
        linked += registry->at(screen)->ChildCount();
    }
    // 4 screens + 65 menu leaves + the battle event + 2 goodbye leaves + 1 interrupt leaf.
    EXPECT_EQ(linked, 73);
}

TEST(EventRegistryTest, BuildingAgainReplacesEveryEvent) {
    auto registry = Built();
    std::weak_ptr<Event> oldTitle = registry->at("EventMenuAdvertiseMenu");
    std::weak_ptr<Event> oldRoot = registry->at("EventRoot");
    (*registry)["Stray"] = nullptr;

    BuildEventRegistry(registry);

    EXPECT_TRUE(oldTitle.expired());
    EXPECT_TRUE(oldRoot.expired());
    EXPECT_EQ(registry->size(), 75u);
    EXPECT_EQ(registry->count("Stray"), 0u);
    EXPECT_EQ(registry->at("EventMenuScreen")->GetChild(0), registry->at("EventMenuAdvertiseMenu"));
}

TEST(EventRegistryTest, AGoneRegistryIsLeftAlone) {
    std::weak_ptr<EventRegistry> gone;
    {
        auto registry = std::make_shared<EventRegistry>();
        gone = registry;
    }
    BuildEventRegistry(gone); // nothing to fill, nothing to crash on
    EXPECT_TRUE(gone.expired());
}

TEST(EventRegistryTest, EmptyingTheRegistryDestroysTheTree) {
    auto registry = Built();
    std::shared_ptr<Event> menu = registry->at("EventMenuScreen");
    registry->clear();
    // The screen held only weak references: its children are gone with the registry.
    EXPECT_FALSE(menu->GetChild(0));
}

} // namespace
} // namespace Vantor::System::Event

namespace Vantor::System::Event {
namespace {

// The title menu and the options, run by the registry's own menu screen: the options receive the title's
// hand-over code and lead back to the title.
TEST(EventRegistryFlowTest, TitleToOptionsAndBackThroughTheMenuScreen) {
    auto registry = Built();
    auto menu = std::dynamic_pointer_cast<EventMenuScreen>(registry->at("EventMenuScreen"));
    auto title = std::dynamic_pointer_cast<EventMenuAdvertiseMenu>(registry->at("EventMenuAdvertiseMenu"));
    auto options = std::dynamic_pointer_cast<EventMenuOption>(registry->at("EventMenuOption"));
    ASSERT_TRUE(menu && title && options);

    menu->Enter();
    ASSERT_EQ(menu->IsReady(), 1);
    menu->Activate();
    EXPECT_EQ(title->GetState(), EventState::Active);
    ASSERT_NE(title->GetScene(), nullptr);

    title->GetScene()->Choose(3); // options
    menu->Update();
    for (int frame = 0; frame < 5 && options->GetState() != EventState::Active; ++frame) {
        menu->Update();
    }
    ASSERT_EQ(options->GetState(), EventState::Active);
    EXPECT_EQ(title->GetState(), EventState::Terminated);
    EXPECT_EQ(options->GetHandOverCode(), 32);

    options->GetScene()->Finish(0);
    for (int frame = 0; frame < 5 && title->GetState() != EventState::Active; ++frame) {
        menu->Update();
    }
    EXPECT_EQ(title->GetState(), EventState::Active);
    EXPECT_EQ(options->GetState(), EventState::Terminated);
    ASSERT_NE(title->GetScene(), nullptr);
    EXPECT_FALSE(title->GetScene()->IsFinished());
    menu->Terminate();
}

TEST(EventRegistryTest, AnEventThatCannotBeCreatedIsLeftOutWithItsLinks) {
    auto registry = std::make_shared<EventRegistry>();
    Vantor::HeapFaults::FailNextAllocations(1); // the first event made: "EventRoot"
    BuildEventRegistry(registry);
    EXPECT_EQ(registry->size(), 74u);
    EXPECT_EQ(registry->count("EventRoot"), 0u);
    EXPECT_EQ(registry->at("EventMenuScreen")->ChildCount(), 65);
}

} // namespace
} // namespace Vantor::System::Event
