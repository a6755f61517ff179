#include "game/spine/event/StadiumWrapperEvents.h"

#include "game/data/GameDataManager.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/SteamNetworkManager.h"
#include "game/menu/tutorial/TutorialManager.h"
#include "game/spine/GameSystem.h"
#include "game/spine/event/PlayFlowMenuEvents.h"

#include <utility>

namespace Vantor::System::Event {

using Ready = SceneWrapperEvent::ReadyForm;
using EnterMode = SceneWrapperEvent::EnterMode;

namespace {

constexpr int32_t kStadium = 33;
constexpr int32_t kHeroTown = 60;

void ResetPerPlayState() {
    if (Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance()) {
        system->ResetSession();
    }
}

} // namespace

void ResetStadiumTownReturn() {
    if (Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance()) {
        data->SetSubMode(0);
        data->SetSubModeValue(0);
        data->SetReturnKind(0);
    }
}

// --- top --------------------------------------------------------------------------------------------------------

EventMenuStadium::EventMenuStadium(std::string name)
    : StartedMenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Loaded, false}) {}

void EventMenuStadium::SetHandOver(HandOverRecord* record) {
    incoming = record != nullptr ? *static_cast<const StadiumHandOver*>(record) : StadiumHandOver{};
}

void EventMenuStadium::OnEnter() {
    ResetPerPlayState();
}

std::optional<int32_t> EventMenuStadium::Decide() {
    incoming = StadiumHandOver{};
    if (scene->toTown != 0) {
        townReset = true;
        return (scene->flags & Menu::MenuScene::kFlagBit3) != 0 ? kHeroTown : 73;
    }
    outgoing = scene->selection;
    switch (outgoing.mode) {
    case 0:
        return 34;
    case 1:
        return 35;
    case 2:
        return 41;
    case 3:
        return 36;
    case 4:
        return 37;
    case 5:
        return 38;
    case 6:
        return 40;
    case 8:
        return 43;
    case 9:
        return 39;
    default:
        return std::nullopt;
    }
}

void EventMenuStadium::AfterBroadcast() {
    if (townReset) {
        townReset = false;
        ResetStadiumTownReturn();
    }
}

// --- mode screens -----------------------------------------------------------------------------------------------

int32_t EventMenuStadiumDeckRandomBattle::IsReady() {
    return HasScene() && IsResourceIdle() && Menu::OnlineTutorialOverlay::IsReadyOrAbsent() == 1 ? 1 : 0;
}

int32_t EventMenuStadiumFes::IsReady() {
    return HasScene() && IsResourceIdle() && Menu::OnlineTutorialOverlay::IsReadyOrAbsent() == 1 ? 1 : 0;
}

std::optional<int32_t> EventMenuStadiumStampEdit::Decide() {
    if (scene->leave == 0) {
        outgoing = scene->handOver;
        return std::nullopt;
    }
    return DecideMode(true);
}

// --- online tutorial --------------------------------------------------------------------------------------------

EventMenuStadiumTutorial::EventMenuStadiumTutorial(std::string name)
    : StartedMenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Loaded, false}) {}

void EventMenuStadiumTutorial::SetHandOver(HandOverRecord* handOver) {
    record = handOver != nullptr ? *static_cast<const StadiumHandOver*>(handOver) : StadiumHandOver{};
}

std::optional<int32_t> EventMenuStadiumTutorial::Decide() {
    record.returned = 1;
    record.afterSave = 0;
    return kStadium;
}

// --- save after a stadium battle --------------------------------------------------------------------------------

EventMenuSaveAfterStadium::EventMenuSaveAfterStadium(std::string name)
    : MenuSceneWrapper(std::move(name), {EnterMode::Replace, Ready::Scene, false}) {}

int32_t EventMenuSaveAfterStadium::IsReady() {
    if (!scene) {
        return 0;
    }
    scene->flags |= Menu::MenuScene::kFlagStart;
    return 1;
}

void EventMenuSaveAfterStadium::Update() {
    if (!scene) {
        return;
    }
    RunGameSaveTasks();
    if (!scene || !IsSceneFinished() || nextSent == 1) {
        return;
    }
    SendOutcome(Decide());
}

std::optional<int32_t> EventMenuSaveAfterStadium::Decide() {
    ResetPerPlayState();
    Vantor::Velk::GameDataManager* data = Vantor::Velk::GameDataManager::GetInstance();
    const int32_t subMode = data != nullptr ? data->GetSubMode() : 0;
    if (subMode == 5) {
        outgoing.afterSave = 1;
        outgoing.mode = 4;
        return 37;
    }
    if (subMode == 7) {
        outgoing.afterSave = 1;
        outgoing.mode = 6;
        return 40;
    }
    // The peer session of the match is closed.
    if (Vantor::Network::NetworkManager* network = Vantor::Network::NetworkManager::GetInstance()) {
        if (auto* lobbies = Vantor::System::SteamNetwork::SteamNetworkManager::GetInstance()) {
            lobbies->sessionValue = 0;
        }
        network->sessionValue = 0;
        network->Reset();
    }
    outgoing.returned = 1;
    outgoing.afterSave = 1;
    static constexpr int32_t kModeBySubMode[7] = {-1, 0, 1, 2, 3, -1, 5};
    static constexpr int32_t kIndexBySubMode[7] = {kStadium, 34, 35, 41, 36, kStadium, 38};
    const bool known = subMode >= 1 && subMode <= 6 && subMode != 5;
    if (known) {
        outgoing.mode = kModeBySubMode[subMode];
    }
    int32_t index = known && data != nullptr && data->GetStayInMode() != 0 ? kIndexBySubMode[subMode] : kStadium;
    const int32_t returnKind = data != nullptr ? data->GetReturnKind() : 0;
    if (returnKind == 1) {
        ResetStadiumTownReturn();
        index = kHeroTown;
    } else if (returnKind == 2 || returnKind == 3) {
        outgoing.returned = 0;
        outgoing.afterSave = 0;
        outgoing.mode = -1;
        index = kStadium;
    }
    return index;
}

} // namespace Vantor::System::Event
