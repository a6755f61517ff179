#include "game/spine/event/EventRegistry.h"

#include "engine/core/Log.h"
#include "game/spine/event/AvatarEvents.h"
#include "game/spine/event/BattleScreen.h"
#include "game/spine/event/DeckWrapperEvents.h"
#include "game/spine/event/EventBattleMain.h"
#include "game/spine/event/GoodbyeLeafEvents.h"
#include "game/spine/event/GoodbyeScreen.h"
#include "game/spine/event/InterruptScreen.h"
#include "game/spine/event/MenuScreen.h"
#include "game/spine/event/MissionPlayWrapperEvents.h"
#include "game/spine/event/PlayFlowMenuEvents.h"
#include "game/spine/event/RootEvent.h"
#include "game/spine/event/SceneHoldingMenuEvents.h"
#include "game/spine/event/StadiumWrapperEvents.h"
#include "game/spine/event/TitleWrapperEvents.h"

#include <array>
#include <memory>

namespace Vantor::System::Event {

namespace {

using Factory = std::shared_ptr<Event> (*)(const char* name);

// Adopts a new event; a failed allocation of the engine heap gives null and so an empty reference.
std::shared_ptr<Event> Adopt(Event* event) {
    if (event == nullptr) {
        return {};
    }
    return std::shared_ptr<Event>(event);
}

template <class T> std::shared_ptr<Event> Make(const char* name) {
    return Adopt(new T(name));
}

// The battle screen and its battle event carry their fixed names.
std::shared_ptr<Event> MakeBattleScreen(const char*) {
    return Adopt(new EventBattleScreen());
}
std::shared_ptr<Event> MakeBattleMain(const char*) {
    return Adopt(new EventBattleMain());
}

struct EventEntry {
    const char* name;
    Factory make;
};

// Every event of the game, created in this order.
constexpr std::array<EventEntry, 75> kEvents{{
    {"EventRoot", &Make<EventRoot>},
    {"EventMenuScreen", &Make<EventMenuScreen>},
    {"EventBattleScreen", &MakeBattleScreen},
    {"EventGameOverScreen", &Make<EventGameOverScreen>},
    {"EventInterruptScreen", &Make<EventInterruptScreen>},
    {"EventMenuAdvertiseMenu", &Make<EventMenuAdvertiseMenu>},
    {"EventMenuCardRegist", &Make<EventMenuCardRegist>},
    {"EventAvatarCreateMain", &Make<EventAvatarCreateMain>},
    {"EventAvatarTakeOver", &Make<EventAvatarTakeOver>},
    {"EventMenuMissionSelect", &Make<EventMenuMissionSelect>},
    {"EventMenuBattleBonus", &Make<EventMenuBattleBonus>},
    {"EventMenuVersus", &Make<EventMenuVersus>},
    {"EventMenuOrvicardLoad", &Make<EventMenuOrvicardLoad>},
    {"EventMenuSingleSelect", &Make<EventMenuSingleSelect>},
    {"EventMenuSave", &Make<EventMenuSave>},
    {"EventMenuSaveAfterAvatar", &Make<EventMenuSaveAfterAvatar>},
    {"EventMenuSaveAfterCustom", &Make<EventMenuSaveAfterCustom>},
    {"EventMenuHeroLicense", &Make<EventMenuHeroLicense>},
    {"EventMenuTitleOrvicardLoad", &Make<EventMenuTitleOrvicardLoad>},
    {"EventMenuBattleStadiumMatching", &Make<EventMenuBattleStadiumMatching>},
    {"EventMenuBattleStadiumVersus", &Make<EventMenuBattleStadiumVersus>},
    {"EventMenuBattleStadiumResult", &Make<EventMenuBattleStadiumResult>},
    {"EventMenuHeroLottery", &Make<EventMenuHeroLottery>},
    {"EventMenuStadium", &Make<EventMenuStadium>},
    {"EventMenuTeamBattleResult", &Make<EventMenuTeamBattleResult>},
    {"EventMenuStadiumRegularBattle", &Make<EventMenuStadiumRegularBattle>},
    {"EventMenuStadiumGachiBattle", &Make<EventMenuStadiumGachiBattle>},
    {"EventMenuStadiumDeckRandomBattle", &Make<EventMenuStadiumDeckRandomBattle>},
    {"EventMenuStadiumFriendBattle", &Make<EventMenuStadiumFriendBattle>},
    {"EventMenuStadiumFes", &Make<EventMenuStadiumFes>},
    {"EventMenuStadiumStampEdit", &Make<EventMenuStadiumStampEdit>},
    {"EventMenuStadiumLocalBattle", &Make<EventMenuStadiumLocalBattle>},
    {"EventMenuStadiumTeamBattle", &Make<EventMenuStadiumTeamBattle>},
    {"EventMenuSaveAfterStadium", &Make<EventMenuSaveAfterStadium>},
    {"EventMenuStadiumTutorial", &Make<EventMenuStadiumTutorial>},
    {"EventMenuStory", &Make<EventMenuStory>},
    {"EventMenuFriend", &Make<EventMenuFriend>},
    {"EventMenuHeroData", &Make<EventMenuHeroData>},
    {"EventMenuHeroRoboData", &Make<EventMenuHeroRoboData>},
    {"EventMenuBattleCollection", &Make<EventMenuBattleCollection>},
    {"EventMenuOwnItem", &Make<EventMenuOwnItem>},
    {"EventMenuHeroTown", &Make<EventMenuHeroTown>},
    {"EventMenuCreation", &Make<EventMenuCreation>},
    {"EventMenuCreationReward", &Make<EventMenuCreationReward>},
    {"EventMenuCardEdit", &Make<EventMenuCardEdit>},
    {"EventMenuMissionEditList", &Make<EventMenuMissionEditList>},
    {"EventMenuMissionEditMenu", &Make<EventMenuMissionEditMenu>},
    {"EventMenuMissionEditTutorial", &Make<EventMenuMissionEditTutorial>},
    {"EventMenuMissionPlay", &Make<EventMenuMissionPlay>},
    {"EventMenuMissionPlayMissionList", &Make<EventMenuMissionPlayMissionList>},
    {"EventMenuMissionPlaySearch", &Make<EventMenuMissionPlaySearch>},
    {"EventMenuMissionPlaySearchUserList", &Make<EventMenuMissionPlaySearchUserList>},
    {"EventMenuMissionPlayResult", &Make<EventMenuMissionPlayResult>},
    {"EventMenuMissionPlayRanking", &Make<EventMenuMissionPlayRanking>},
    {"EventMenuMyData", &Make<EventMenuMyData>},
    {"EventMenuMyDataResult", &Make<EventMenuMyDataResult>},
    {"EventMenuDeckEditTop", &Make<EventMenuDeckEditTop>},
    {"EventMenuDeckEdit", &Make<EventMenuDeckEdit>},
    {"EventMenuDeckEditCardRegist", &Make<EventMenuDeckEditCardRegist>},
    {"EventMenuDeckEditAccessoryRegist", &Make<EventMenuDeckEditAccessoryRegist>},
    {"EventMenuDeckEditTutorial", &Make<EventMenuDeckEditTutorial>},
    {"EventMenuNewGame", &Make<EventMenuNewGame>},
    {"EventMenuReturnPrevScene", &Make<EventMenuReturnPrevScene>},
    {"EventMenuShop", &Make<EventMenuShop>},
    {"EventMenuHeroLaboMission", &Make<EventMenuHeroLaboMission>},
    {"EventMenuHeroLaboMissionResult", &Make<EventMenuHeroLaboMissionResult>},
    {"EventMenuAvatarSelect", &Make<EventMenuAvatarSelect>},
    {"EventMenuSecondAvatarCreate", &Make<EventMenuSecondAvatarCreate>},
    {"EventMenuOption", &Make<EventMenuOption>},
    {"EventMenuCooperateBattleSetup", &Make<EventMenuCooperateBattleSetup>},
    {"EventMenuTestMenu", &Make<EventMenuTestMenu>},
    {"EventBattleMain", &MakeBattleMain},
    {"EventByeBye", &Make<EventByeBye>},
    {"EventByeByeAfterBonus", &Make<EventByeByeAfterBonus>},
    {"EventInterruptPlatformError", &Make<EventInterruptPlatformError>},
}};

struct Link {
    const char* parent;
    const char* child;
};

// The tree, parent by parent; the order of the rows fixes the children's indexes.
constexpr std::array<Link, 73> kLinks{{
    {"EventRoot", "EventMenuScreen"},
    {"EventRoot", "EventBattleScreen"},
    {"EventRoot", "EventGameOverScreen"},
    {"EventRoot", "EventInterruptScreen"},
    {"EventMenuScreen", "EventMenuAdvertiseMenu"},
    {"EventMenuScreen", "EventMenuCardRegist"},
    {"EventMenuScreen", "EventAvatarCreateMain"},
    {"EventMenuScreen", "EventAvatarTakeOver"},
    {"EventMenuScreen", "EventMenuMissionSelect"},
    {"EventMenuScreen", "EventMenuBattleBonus"},
    {"EventMenuScreen", "EventMenuVersus"},
    {"EventMenuScreen", "EventMenuOrvicardLoad"},
    {"EventMenuScreen", "EventMenuSingleSelect"},
    {"EventMenuScreen", "EventMenuSave"},
    {"EventMenuScreen", "EventMenuSaveAfterAvatar"},
    {"EventMenuScreen", "EventMenuSaveAfterCustom"},
    {"EventMenuScreen", "EventMenuHeroLicense"},
    {"EventMenuScreen", "EventMenuTitleOrvicardLoad"},
    {"EventMenuScreen", "EventMenuBattleStadiumMatching"},
    {"EventMenuScreen", "EventMenuBattleStadiumVersus"},
    {"EventMenuScreen", "EventMenuBattleStadiumResult"},
    {"EventMenuScreen", "EventMenuHeroLottery"},
    {"EventMenuScreen", "EventMenuStadium"},
    {"EventMenuScreen", "EventMenuTeamBattleResult"},
    {"EventMenuScreen", "EventMenuStadiumRegularBattle"},
    {"EventMenuScreen", "EventMenuStadiumGachiBattle"},
    {"EventMenuScreen", "EventMenuStadiumDeckRandomBattle"},
    {"EventMenuScreen", "EventMenuStadiumFriendBattle"},
    {"EventMenuScreen", "EventMenuStadiumFes"},
    {"EventMenuScreen", "EventMenuStadiumStampEdit"},
    {"EventMenuScreen", "EventMenuStadiumLocalBattle"},
    {"EventMenuScreen", "EventMenuStadiumTeamBattle"},
    {"EventMenuScreen", "EventMenuSaveAfterStadium"},
    {"EventMenuScreen", "EventMenuStadiumTutorial"},
    {"EventMenuScreen", "EventMenuStory"},
    {"EventMenuScreen", "EventMenuFriend"},
    {"EventMenuScreen", "EventMenuHeroData"},
    {"EventMenuScreen", "EventMenuHeroRoboData"},
    {"EventMenuScreen", "EventMenuBattleCollection"},
    {"EventMenuScreen", "EventMenuOwnItem"},
    {"EventMenuScreen", "EventMenuHeroTown"},
    {"EventMenuScreen", "EventMenuCreation"},
    {"EventMenuScreen", "EventMenuCreationReward"},
    {"EventMenuScreen", "EventMenuCardEdit"},
    {"EventMenuScreen", "EventMenuMissionEditList"},
    {"EventMenuScreen", "EventMenuMissionEditMenu"},
    {"EventMenuScreen", "EventMenuMissionEditTutorial"},
    {"EventMenuScreen", "EventMenuMissionPlay"},
    {"EventMenuScreen", "EventMenuMissionPlayMissionList"},
    {"EventMenuScreen", "EventMenuMissionPlaySearch"},
    {"EventMenuScreen", "EventMenuMissionPlaySearchUserList"},
    {"EventMenuScreen", "EventMenuMissionPlayResult"},
    {"EventMenuScreen", "EventMenuMissionPlayRanking"},
    {"EventMenuScreen", "EventMenuMyData"},
    {"EventMenuScreen", "EventMenuMyDataResult"},
    {"EventMenuScreen", "EventMenuDeckEditTop"},
    {"EventMenuScreen", "EventMenuDeckEdit"},
    {"EventMenuScreen", "EventMenuDeckEditCardRegist"},
    {"EventMenuScreen", "EventMenuDeckEditAccessoryRegist"},
    {"EventMenuScreen", "EventMenuDeckEditTutorial"},
    {"EventMenuScreen", "EventMenuNewGame"},
    {"EventMenuScreen", "EventMenuReturnPrevScene"},
    {"EventMenuScreen", "EventMenuShop"},
    {"EventMenuScreen", "EventMenuHeroLaboMission"},
    {"EventMenuScreen", "EventMenuHeroLaboMissionResult"},
    {"EventMenuScreen", "EventMenuAvatarSelect"},
    {"EventMenuScreen", "EventMenuSecondAvatarCreate"},
    {"EventMenuScreen", "EventMenuOption"},
    {"EventMenuScreen", "EventMenuCooperateBattleSetup"},
    {"EventBattleScreen", "EventBattleMain"},
    {"EventGameOverScreen", "EventByeBye"},
    {"EventGameOverScreen", "EventByeByeAfterBonus"},
    {"EventInterruptScreen", "EventInterruptPlatformError"},
}};

} // namespace

void BuildEventRegistry(const std::weak_ptr<EventRegistry>& registry) {
    const std::shared_ptr<EventRegistry> events = registry.lock();
    if (!events) {
        return;
    }
    events->clear();

    for (const EventEntry& entry : kEvents) {
        std::shared_ptr<Event> event = entry.make(entry.name);
        if (!event) {
            Vantor::LogPrint("Event", "BuildEventRegistry: could not create %s", entry.name);
            continue;
        }
        (*events)[entry.name] = std::move(event);
    }

    for (const Link& link : kLinks) {
        const auto parent = events->find(link.parent);
        const auto child = events->find(link.child);
        if (parent == events->end() || child == events->end()) {
            Vantor::LogPrint("Event", "BuildEventRegistry: %s not linked under %s", link.child, link.parent);
            continue;
        }
        parent->second->AddChild(std::weak_ptr<Event>(child->second));
    }
}

} // namespace Vantor::System::Event
