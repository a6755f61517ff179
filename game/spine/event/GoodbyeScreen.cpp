#include "game/spine/event/GoodbyeScreen.h"

#include "game/spine/GameSystem.h"
#include "game/spine/event/RootEvent.h"

#include <utility>

namespace Vantor::System::Event {

namespace {

// Codes of the goodbye screen's children.
constexpr int32_t kToByeBye = 0;
constexpr int32_t kToByeByeAfterBonus = 1;
constexpr int32_t kToMainMenu = 2;
constexpr int32_t kToMissionSelect = 3;
constexpr int32_t kLeaveDone = 4;

void ClearGameSystemMissionSelection() {
    if (Vantor::Velk::GameSystem* game = Vantor::Velk::GameSystem::GetInstance()) {
        game->selectedMission = -1;
        game->missionSubSelection = 0;
    }
}

} // namespace

EventGameOverScreen::EventGameOverScreen(std::string name) : ScreenEvent(std::move(name)) {}

EventGameOverScreen::~EventGameOverScreen() = default;

void EventGameOverScreen::SetClearMissionSelection(std::function<void()> clear) {
    clearMissionSelection = std::move(clear);
}

void EventGameOverScreen::OnNotify(int32_t code) {
    if (!AcceptNotify(code, kLeaveDone, kToByeBye, kToMissionSelect)) {
        return;
    }
    switch (code) {
    case kToByeBye:
        ChangeChild("EventByeBye");
        break;
    case kToByeByeAfterBonus:
        ChangeChild("EventByeByeAfterBonus");
        break;
    case kToMainMenu:
        ExitWith(static_cast<int32_t>(RootRequest::MainMenu));
        break;
    case kToMissionSelect:
        if (!CanParentRoute(static_cast<int32_t>(RootRequest::MissionSelect))) {
            ExitWith(static_cast<int32_t>(RootRequest::MissionSelect)); // logs and starts nothing
            break;
        }
        if (clearMissionSelection) {
            clearMissionSelection();
        } else {
            ClearGameSystemMissionSelection();
        }
        ExitWith(static_cast<int32_t>(RootRequest::MissionSelect));
        break;
    default:
        break;
    }
}

} // namespace Vantor::System::Event
