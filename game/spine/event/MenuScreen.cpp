#include "game/spine/event/MenuScreen.h"

#include "engine/core/Log.h"
#include "game/resource/SoundManager.h"
#include "game/spine/event/MenuEventTable.h"
#include "game/spine/event/RootEvent.h"

#include <memory>
#include <utility>

namespace Vantor::System::Event {

namespace {

constexpr const char* kMenuScreenLogChannel = "Event";

class SoundManagerSheets final : public MenuSoundSheets {
public:
    void LoadCueSheet(int32_t sheet, const std::string& path) override {
        if (Vantor::Velk::SoundManager* sound = Vantor::Velk::SoundManager::GetInstance()) {
            sound->LoadCueSheet(sheet, path);
        }
    }
    void ReleaseCueSheet(int32_t sheet) override {
        if (Vantor::Velk::SoundManager* sound = Vantor::Velk::SoundManager::GetInstance()) {
            sound->ReleaseCueSheet(sheet);
        }
    }
};

} // namespace

EventMenuScreen::EventMenuScreen(std::string name) : ScreenEvent(std::move(name)) {}

EventMenuScreen::~EventMenuScreen() = default;

void EventMenuScreen::SetSoundSheets(MenuSoundSheets* sheets) {
    soundSheets = sheets;
}

MenuSoundSheets& EventMenuScreen::Sheets() {
    static SoundManagerSheets soundManagerSheets;
    return soundSheets != nullptr ? *soundSheets : soundManagerSheets;
}

void EventMenuScreen::Enter() {
    for (const MenuCueSheet& sheet : kMenuCueSheets) {
        Sheets().LoadCueSheet(sheet.sheet, sheet.path);
    }
    EnterCurrent();
}

void EventMenuScreen::Activate() {
    ActivateCurrent();
}

void EventMenuScreen::RequestLeave() {
    LeaveCurrent();
}

void EventMenuScreen::Terminate() {
    Sheets().ReleaseCueSheet(kMenuReleasedCueSheet);
    TerminateCurrent();
}

void EventMenuScreen::Update() {
    UpdateSwitch();
}

int32_t EventMenuScreen::IsReady() {
    return PollReady();
}

void EventMenuScreen::OnNotify(int32_t code) {
    if (code == MenuIndex::LeaveDone) {
        SetLeaveDone();
        return;
    }
    if (code < 0 || code >= MenuIndex::LeaveDone) {
        LogPrint(kMenuScreenLogChannel, "\"%s\": menu index %d ignored", GetName().c_str(), code);
        return;
    }
    if (HoldIfSwitching(code)) {
        return;
    }
    switch (code) {
    case MenuIndex::LeaveForTitle:
    case MenuIndex::MainMenu:
    case MenuIndex::MainMenuAgain:
        // The title and the main menu are the title menu of this screen.
        ChangeMenuChild(GetMenuEventName(static_cast<uint32_t>(MenuIndex::AdvertiseMenu)));
        break;
    case MenuIndex::LeaveForBattle:
        ExitWith(static_cast<int32_t>(RootRequest::Battle));
        break;
    case MenuIndex::LeaveForGoodbye:
        ExitWith(static_cast<int32_t>(RootRequest::ByeBye));
        break;
    case MenuIndex::LeaveForDebugTutorial:
        ExitWith(static_cast<int32_t>(RootRequest::DebugTutorialBattle));
        break;
    default:
        ChangeMenuChild(GetMenuEventName(static_cast<uint32_t>(code)));
        break;
    }
}

bool EventMenuScreen::ChangeMenuChild(const std::string& childName) {
    int32_t index = -1;
    std::shared_ptr<Event> next = FindRegisteredChild(childName, &index);
    if (!next) {
        return false;
    }
    if (index == currentIndex) {
        // A child that asked for itself: terminated and entered again, without a hand-over.
        RestartCurrent();
        return true;
    }
    std::shared_ptr<Event> old = GetChild(currentIndex);
    previousIndex = currentIndex;
    currentIndex = index;
    running = 0;
    next->AddListener(this);
    if (old) {
        next->SetHandOver(old->GetHandOver());
    }
    next->Enter();
    next->SetState(EventState::Entered);
    if (old) {
        old->RequestLeave();
        old->SetState(EventState::Leaving);
    }
    switching = 1;
    switchKind = SwitchKind::Change;
    return true;
}

} // namespace Vantor::System::Event
