#include "game/spine/event/MenuEventTable.h"

namespace Vantor::System::Event {

namespace {

constexpr const char* kMenuEventNames[kMenuEventCount] = {
    "EventMenuCardPayout",                 // 0
    "EventMenuMainMenu",                   // 1
    "EventMenuCardRegist",                 // 2
    "",                                    // 3
    "",                                    // 4
    "",                                    // 5
    "EventAvatarCreateMain",               // 6
    "EventAvatarTakeOver",                 // 7
    "EventMenuMissionSelect",              // 8
    "EventMenuBattleBonus",                // 9
    "EventMenuHeroLicense",                // 10
    "EventMenuMenuSelect",                 // 11
    "EventMenuMenuSelectAfterHeroLicense", // 12
    "EventMenuVersus",                     // 13
    "EventMenuOrvicardLoad",               // 14
    "EventMenuSingleSelect",               // 15
    "EventMenuVexilichi",                  // 16
    "EventMenuVexilichiBonusCredit",       // 17
    "EventMenuSave",                       // 18
    "EventMenuSaveAfterAvatar",            // 19
    "EventMenuSaveAfterCustom",            // 20
    "EventMenuRanking",                    // 21
    "EventMenuAeonRoulette",               // 22
    "EventMenuTitleOrvicardLoad",          // 23
    "EventMenuLiveMissionEmergencyCall",   // 24
    "EventMenuLiveMissionBonusCredit",     // 25
    "EventMenuLottery",                    // 26
    "EventMenuBattleStadiumMatching",      // 27
    "EventMenuBattleStadiumVersus",        // 28
    "EventMenuBattleStadiumResult",        // 29
    "EventMenuHeroLottery",                // 30
    "EventMenuMainMenu",                   // 31
    "EventMenuAdvertiseMenu",              // 32
    "EventMenuStadium",                    // 33
    "EventMenuStadiumRegularBattle",       // 34
    "EventMenuStadiumGachiBattle",         // 35
    "EventMenuStadiumDeckRandomBattle",    // 36
    "EventMenuStadiumFriendBattle",        // 37
    "EventMenuStadiumFes",                 // 38
    "EventMenuStadiumStampEdit",           // 39
    "EventMenuStadiumLocalBattle",         // 40
    "EventMenuStadiumTeamBattle",          // 41
    "EventMenuSaveAfterStadium",           // 42
    "EventMenuStadiumTutorial",            // 43
    "",                                    // 44
    "EventMenuTeamBattleResult",           // 45
    "EventMenuCreation",                   // 46
    "EventMenuCardEdit",                   // 47
    "EventMenuMissionEditList",            // 48
    "EventMenuMissionEditMenu",            // 49
    "EventMenuMissionEditTutorial",        // 50
    "EventMenuMissionPlay",                // 51
    "EventMenuMissionPlayMissionList",     // 52
    "EventMenuMissionPlaySearch",          // 53
    "EventMenuMissionPlaySearchUserList",  // 54
    "EventMenuMissionPlayResult",          // 55
    "EventMenuMissionPlayRanking",         // 56
    "EventMenuMyData",                     // 57
    "EventMenuMyDataResult",               // 58
    "EventMenuCreationReward",             // 59
    "EventMenuHeroTown",                   // 60
    "EventMenuStory",                      // 61
    "EventMenuFriend",                     // 62
    "EventMenuHeroData",                   // 63
    "EventMenuHeroRoboData",               // 64
    "EventMenuBattleCollection",           // 65
    "EventMenuOwnItem",                    // 66
    "EventMenuDeckEditTop",                // 67
    "EventMenuDeckEdit",                   // 68
    "EventMenuDeckEditCardRegist",         // 69
    "EventMenuDeckEditAccessoryRegist",    // 70
    "EventMenuDeckEditTutorial",           // 71
    "EventMenuNewGame",                    // 72
    "EventMenuReturnPrevScene",            // 73
    "EventMenuShop",                       // 74
    "EventMenuHeroLaboMission",            // 75
    "EventMenuHeroLaboMissionResult",      // 76
    "EventMenuAvatarSelect",               // 77
    "EventMenuSecondAvatarCreate",         // 78
    "EventMenuOption",                     // 79
    "EventMenuCooperateBattleSetup",       // 80
    "",                                    // 81
};

} // namespace

const char* GetMenuEventName(uint32_t menuIndex) {
    return menuIndex < kMenuEventCount ? kMenuEventNames[menuIndex] : nullptr;
}

} // namespace Vantor::System::Event
