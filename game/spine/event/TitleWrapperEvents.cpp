#include "game/spine/event/TitleWrapperEvents.h"

#include "game/data/LoadingTips.h"
#include "game/data/SavePlayData.h"
#include "game/data/SessionSelection.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/resource/layout/ScreenFade.h"
#include "game/spine/GameSystem.h"
#include "game/spine/event/MenuFlow.h"

#include <utility>

namespace Vantor::System::Event {

namespace Flow = Vantor::Velk::MenuFlow;
using Ready = SceneWrapperEvent::ReadyForm;
using EnterMode = SceneWrapperEvent::EnterMode;

namespace {

constexpr int32_t kToTitle = 3;
constexpr int32_t kToBattle = 4;
constexpr int32_t kMainMenu = 31;
constexpr int32_t kTitleMenu = 32;
constexpr int32_t kCreation = 46;
constexpr int32_t kTitleHeroTown = 60;
constexpr int32_t kStory = 61;
constexpr int32_t kDeckEditTop = 67;
constexpr int32_t kReturnPrevScene = 73;

// The hero data page the town or the story opens, by MenuFlow::HeroDataPage.
int32_t HeroDataPageIndex() {
    switch (Flow::HeroDataPage) {
    case 1:
        return 64;
    case 2:
        return 65;
    case 3:
        return 66;
    default:
        return 63;
    }
}

// A town destination as a menu index, with the flow values the destination sets.
int32_t DestinationIndex(int32_t destination) {
    const Vantor::Velk::TownDestination target = Vantor::Velk::TownDestinationToMenuIndex(destination);
    if (target.townEntry != -1) {
        Flow::TownEntry = target.townEntry;
    }
    if (target.toTitle) {
        Flow::ToTitle = 1;
    }
    if (target.menuIndex == kCreation) {
        Flow::CreationReturn = 1;
    } else if (target.menuIndex == kDeckEditTop) {
        Flow::DeckTopToCardRegist = 0;
        Flow::DeckEditReturn = 0;
    }
    return target.menuIndex;
}

} // namespace

// --- title menu -------------------------------------------------------------------------------------------------

EventMenuAdvertiseMenu::EventMenuAdvertiseMenu(std::string name)
    : MenuSceneWrapper(std::move(name), {EnterMode::Keep, Ready::Scene, false}) {}

void EventMenuAdvertiseMenu::OnActivate() {
    Vantor::Velk::PlayRecord::Reset();
    if (Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance()) {
        system->ResetSession();
    }
    if (scene) {
        if (Vantor::Velk::ScreenFade* fade = Vantor::Velk::ScreenFade::GetInstance()) {
            fade->FadeIn(2, 100.0f, Vantor::Velk::ScreenFade::kBothPlayers, 7); // the menu fade, over 100 updates
        }
    }
    nextSent = 0;
}

std::optional<int32_t> EventMenuAdvertiseMenu::Decide() {
    handOverCode = kTitleMenu;
    switch (Flow::TitleChoice) {
    case 1:
        return 72;
    case 2:
        Flow::CreationReturn = 0;
        return 77;
    case 3:
        return 79;
    default:
        return kMainMenu;
    }
}

// --- avatar screens ---------------------------------------------------------------------------------------------

EventMenuAvatarSelect::EventMenuAvatarSelect(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, false}) {}

void EventMenuAvatarSelect::StepScene() {
    if (scene->body) {
        scene->body->Update();
        scene->body->Draw();
    }
}

bool EventMenuAvatarSelect::IsSceneFinished() {
    return !scene->body || scene->body->step == Menu::MenuSceneAvatarSelect::kStepFinished;
}

std::optional<int32_t> EventMenuAvatarSelect::Decide() {
    const int32_t choice = scene->body ? scene->body->choice : 2;
    if (choice == 0) {
        Vantor::Velk::StoryProgress* progress = Vantor::Velk::StoryProgress::GetInstance();
        if (progress != nullptr && progress->IsValue11One()) {
            // A player whose avatar has a name keeps the town entry.
            if (progress->IsValue12SetAndNot2() && !Vantor::Velk::PlayerHasAvatarName()) {
                Flow::TownEntry = 2;
            }
            return kTitleHeroTown;
        }
        if (progress != nullptr) {
            progress->route.second = 11;
            progress->SetRoute(111);
        }
        Flow::StoryEntry = 2;
        return kStory;
    }
    if (choice == 1) {
        return 78;
    }
    Flow::ToTitle = 1;
    return kTitleMenu;
}

EventMenuSecondAvatarCreate::EventMenuSecondAvatarCreate(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, false}) {}

void EventMenuSecondAvatarCreate::StepScene() {
    scene->Update(0);
    for (auto& part : scene->parts) {
        if (part) {
            part->Draw();
        }
    }
}

EventMenuNewGame::EventMenuNewGame(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, true}) {}

void EventMenuNewGame::StepScene() {
    scene->Update();
    if (scene->part) {
        scene->part->Draw();
    }
}

EventMenuBattleCollection::EventMenuBattleCollection(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, true}) {}

void EventMenuBattleCollection::StepScene() {
    if (Vantor::Velk::ScreenFade* fade = Vantor::Velk::ScreenFade::GetInstance()) {
        fade->Update();
    }
    if (scene->subPart) {
        scene->subPart->Update();
    }
    scene->Tick();
    scene->Draw();
}

// --- options and test menu --------------------------------------------------------------------------------------

EventMenuOption::EventMenuOption(std::string name)
    : MenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Loaded, false}) {}

void EventMenuOption::SetHandOver(HandOverRecord* record) {
    handOverCode = record != nullptr ? *static_cast<const int32_t*>(record) : -1;
}

EventMenuTestMenu::EventMenuTestMenu(std::string name)
    : MenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Scene, false}) {}

std::optional<int32_t> EventMenuTestMenu::Decide() {
    if (scene->exit == 1) {
        return kToTitle;
    }
    return std::nullopt;
}

// --- hero town --------------------------------------------------------------------------------------------------

EventMenuHeroTown::EventMenuHeroTown(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Scene, false}) {}

void EventMenuHeroTown::OnEnter() {
    TakeSharedMenuPackages(2);
}

void EventMenuHeroTown::OnActivate() {
    if (scene) {
        scene->Start();
    }
}

void EventMenuHeroTown::OnTerminate() {
    Vantor::Velk::Menu::HeroTownData& data = Vantor::Velk::Menu::HeroTownData::Get();
    if (releaseCaches != 0) {
        data.ReleaseCaches();
    } else {
        data.RetainCaches();
    }
    releaseCaches = 1;
}

std::optional<int32_t> EventMenuHeroTown::Decide() {
    int32_t index = kTitleHeroTown;
    int32_t release = 1;
    switch (scene->exitKind) {
    case 0:
        Flow::TownEntry = 1;
        release = 0;
        break;
    case 1:
        Flow::TownReturnPlace = Flow::TownPlace;
        index = DestinationIndex(scene->destinationId);
        release = (index == 60 || index == 62 || index == 67 || index == 74) ? 0 : 1;
        break;
    case 2:
        index = HeroDataPageIndex();
        break;
    case 3:
        index = kToBattle;
        break;
    case 4:
        Flow::TownReturnPlace = Flow::TownPlace;
        index = 74;
        release = 0;
        break;
    case 5:
        Flow::TownEntry = 3;
        release = 0;
        break;
    case 6:
        Flow::StoryEntry = 9;
        index = kStory;
        break;
    case 7:
        Flow::StoryEntry = 3;
        index = kStory;
        break;
    case 8:
        Flow::StoryEntry = 1;
        Flow::TownReturnPlace = Flow::TownPlace;
        index = kStory;
        break;
    case 10:
        index = 75;
        break;
    case 11:
        Flow::TownReturnPlace = Flow::TownPlace;
        index = 33;
        break;
    default:
        break;
    }
    Flow::ReturnSource = 1;
    releaseCaches = release;
    return index;
}

// --- story ------------------------------------------------------------------------------------------------------

EventMenuStory::EventMenuStory(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Scene, true}) {}

void EventMenuStory::OnActivate() {
    if (scene) {
        scene->Start();
    }
}

int32_t EventMenuStory::IsReady() {
    if (!scene || !IsResourceIdle()) {
        return 0;
    }
    return scene->IsReady();
}

void EventMenuStory::Update() {
    if (!scene) {
        return;
    }
    StepScene();
    if (earlyRequest == 0 && scene && scene->requestFlag == 1) {
        earlyRequest = 1;
        Broadcast(scene->requestedIndex);
    }
    if (!scene || !IsSceneFinished() || nextSent == 1) {
        return;
    }
    const std::optional<int32_t> index = Decide();
    SendOutcome(earlyRequest != 0 ? std::nullopt : index);
}

std::optional<int32_t> EventMenuStory::Decide() {
    int32_t index = kTitleHeroTown;
    switch (scene->exitKind) {
    case 0:
        Flow::TownEntry = 1;
        break;
    case 1:
        index = DestinationIndex(scene->destinationId);
        break;
    case 2:
        index = HeroDataPageIndex();
        break;
    case 3:
        index = kToBattle;
        break;
    case 4:
        index = 74;
        break;
    case 5:
        Flow::TownEntry = 3;
        break;
    case 6:
        Flow::StoryEntry = 9;
        index = kStory;
        break;
    case 9:
        Flow::TownEntry = 2;
        break;
    case 10:
        index = 75;
        break;
    case 11:
        index = 33;
        break;
    case 12:
        Flow::TownEntry = Flow::TownPlace;
        return kReturnPrevScene;
    default:
        break;
    }
    Flow::ReturnSource = 2;
    return index;
}

// --- return to the previous hub ---------------------------------------------------------------------------------

EventMenuReturnPrevScene::EventMenuReturnPrevScene(std::string name) : LeafEvent(std::move(name)) {}

void EventMenuReturnPrevScene::Update() {
    if (sent == 1) {
        return;
    }
    int32_t index = kTitleHeroTown;
    switch (Flow::ReturnSource) {
    case 1:
        if (Flow::TownReturnPlace > 0 && Flow::TownEntry == 0) {
            Flow::TownEntry = Flow::TownReturnPlace;
        }
        break;
    case 2: {
        if (Vantor::Velk::StoryDataTables* tables = Vantor::Velk::StoryDataTables::GetInstance()) {
            tables->Load(-1);
        }
        if (Vantor::Velk::StoryProgress* progress = Vantor::Velk::StoryProgress::GetInstance()) {
            progress->SetRoute(progress->route.routeId);
        }
        Flow::StoryEntry = 2;
        index = kStory;
        break;
    }
    case 3:
        index = 8;
        break;
    default:
        break;
    }
    Flow::ReturnSource = 0;
    Flow::TownReturnPlace = -1;
    Broadcast(index);
    Broadcast(SceneWrapperEvent::kDoneLeaving);
    sent = 1;
}

// --- friend, hero lab, hero data --------------------------------------------------------------------------------

EventMenuFriend::EventMenuFriend(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, true}) {}

void EventMenuFriend::StepScene() {
    scene->Update(0);
    scene->Draw();
}

EventMenuHeroLaboMission::EventMenuHeroLaboMission(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, true}) {}

void EventMenuHeroLaboMission::StepScene() {
    scene->Update();
    if (Menu::HeroLaboDisplay* display = scene->GetDisplay()) {
        display->Draw();
    } else if (scene->choice == 3) {
        // Entering the battle: the loading tips stand in for the screen.
        if (Vantor::Velk::LoadingTips* tips = Vantor::Velk::LoadingTips::GetInstance()) {
            tips->Draw();
        }
    }
}

std::optional<int32_t> EventMenuHeroLaboMission::Decide() {
    switch (scene->choice) {
    case 3:
        Flow::ReturnAfterBattle = 75;
        return kToBattle;
    case 4:
        Flow::DeckEditReturn = 3;
        return 68;
    case 5:
        Flow::StoryEntry = 12;
        return kStory;
    default:
        Flow::TownEntry = 2;
        return kReturnPrevScene;
    }
}

EventMenuHeroLaboMissionResult::EventMenuHeroLaboMissionResult(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, true}) {}

EventMenuHeroData::EventMenuHeroData(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, true}) {}

EventMenuHeroRoboData::EventMenuHeroRoboData(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, true}) {}

EventMenuOwnItem::EventMenuOwnItem(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, true}) {}

EventMenuShop::EventMenuShop(std::string name)
    : SceneWrapperOf(std::move(name), {EnterMode::Replace, Ready::Loaded, true}) {}

void EventMenuShop::StepScene() {
    scene->Update();
    if (Menu::ShopDisplay* display = scene->GetDisplay()) {
        display->Draw();
    }
}

EventMenuTeamBattleResult::EventMenuTeamBattleResult(std::string name)
    : StartedMenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Scene, false}) {}

// --- cooperation battle set-up ----------------------------------------------------------------------------------

EventMenuCooperateBattleSetup::EventMenuCooperateBattleSetup(std::string name) : LeafEvent(std::move(name)) {}

void EventMenuCooperateBattleSetup::Update() {
    if (state == 0) {
        ++Vantor::Velk::StoryBattleRecord::GetInstance().cooperationBattles;
        Broadcast(kToBattle);
        state = 2;
    } else if (state == 2) {
        Broadcast(SceneWrapperEvent::kDoneLeaving);
    }
}

} // namespace Vantor::System::Event
