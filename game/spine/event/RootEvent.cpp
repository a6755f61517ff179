#include "game/spine/event/RootEvent.h"

#include "engine/core/Log.h"
#include "game/spine/event/MenuEventTable.h"

#include <utility>

namespace Vantor::System::Event {

namespace {

constexpr const char* kRootEventLogChannel = "Event";

constexpr const char* kMenuScreen = "EventMenuScreen";
constexpr const char* kBattleScreen = "EventBattleScreen";
constexpr const char* kGameOverScreen = "EventGameOverScreen";
constexpr const char* kInterruptScreen = "EventInterruptScreen";
constexpr const char* kPlatformScreen = "EventPlatformScreen";
constexpr const char* kAttractScreen = "EventAttractScreen";
constexpr const char* kMainMenuEvent = "EventMenuMainMenu";

// System states of the cabinet's system board that the interrupt check reads and writes.
constexpr int32_t kSystemStateRunning = 2;
constexpr int32_t kSystemStateRunningAlt = 3;
constexpr int32_t kSystemStateTestmode = 4;
constexpr int32_t kSystemStateError = 5;

struct FixedRequest {
    const char* screen;
    const char* event;
};

// The fixed targets of the request codes 0..22; codes 6, 12 and 20 are resolved in ResolveRequest.
constexpr FixedRequest kFixedRequests[] = {
    {kPlatformScreen, "EventPlatformBoot"},
    {kPlatformScreen, "EventPlatformTestmode"},
    {kPlatformScreen, "EventPlatformError"},
    {kPlatformScreen, "EventPlatformCommunicating"},
    {kPlatformScreen, "EventPlatformRestart"},
    {kPlatformScreen, "EventPlatformUpdate"},
    {kAttractScreen, "EventTitle"},
    {kMenuScreen, "EventMenuMenuSelect"},
    {kMenuScreen, "EventMenuOrvicardLoad"},
    {kMenuScreen, "EventMenuVersus"},
    {kBattleScreen, "EventBattleMain"},
    {kGameOverScreen, "EventByeBye"},
    {kMenuScreen, nullptr},
    {kMenuScreen, "EventMenuCardRegist"},
    {kMenuScreen, "EventMenuRanking"},
    {kMenuScreen, "EventMenuTitleOrvicardLoad"},
    {kMenuScreen, kMainMenuEvent},
    {kMenuScreen, "EventMenuMissionSelect"},
    {kMenuScreen, "EventMenuStadium"},
    {"EventDebug", "EventDebugTutorialBattle"},
    {kMenuScreen, nullptr},
    {kInterruptScreen, "EventInterruptPlatformTestmode"},
    {kInterruptScreen, "EventInterruptPlatformError"},
};
static_assert(sizeof(kFixedRequests) / sizeof(kFixedRequests[0]) == 23);

std::string MenuEventName(uint32_t menuIndex) {
    const char* name = GetMenuEventName(menuIndex);
    return name != nullptr ? std::string(name) : std::string();
}

} // namespace

EventRoot::EventRoot(std::string name) : ScreenEvent(std::move(name)) {}

EventRoot::~EventRoot() = default;

void EventRoot::SetServices(RootEventServices* value) {
    services = value;
}

RootEventServices& EventRoot::Services() {
    return services != nullptr ? *services : StandardRootEventServices();
}

void EventRoot::Enter() {
    if (std::shared_ptr<Event> screen = GetChild(currentIndex)) {
        screen->AddListener(this);
        screen->Enter();
        screen->SetState(EventState::Entered);
    }
    running = 0;
}

void EventRoot::Activate() {
    ActivateCurrent();
}

void EventRoot::RequestLeave() {
    LeaveCurrent();
}

void EventRoot::Terminate() {
    for (int32_t index = 0; index < static_cast<int32_t>(ChildCount()); ++index) {
        if (std::shared_ptr<Event> screen = GetChild(index)) {
            screen->Terminate();
            screen->SetState(EventState::Terminated);
        }
    }
    if (!held.empty()) {
        LogPrint(kRootEventLogChannel, "\"%s\": %zu held request(s) dropped at terminate", GetName().c_str(), held.size());
        held.clear();
    }
    switching = 0;
    switchKind = SwitchKind::None;
    leaveDone = 0;
    previousIndex = -1;
    Services().ReleaseMenuSprites();
}

void EventRoot::Update() {
    CheckInterrupt();
    if (switching == 1) {
        UpdateChangeSwitch();
        return;
    }
    if (running == 1) {
        std::shared_ptr<Event> screen = GetChild(currentIndex);
        if (screen && static_cast<int32_t>(screen->GetState()) >= static_cast<int32_t>(EventState::Active)) {
            screen->Update();
        }
    }
}

int32_t EventRoot::IsReady() {
    return PollReady();
}

EventRoot::Target EventRoot::ResolveRequest(int32_t code, bool carryOut) {
    Target target;
    if (code < 0 || code > static_cast<int32_t>(RootRequest::InterruptError)) {
        return target;
    }
    const FixedRequest& fixed = kFixedRequests[code];
    target.screen = fixed.screen;
    if (fixed.event != nullptr) {
        target.event = fixed.event;
    }
    switch (static_cast<RootRequest>(code)) {
    case RootRequest::Title:
        if (!logoShown && Services().IsTestMode()) {
            target.event = "EventLogo";
            if (carryOut) {
                logoShown = true;
            }
        }
        break;
    case RootRequest::MenuAfterBattle:
        if (carryOut) {
            target.event = MenuEventName(Services().SelectMenuAfterBattle());
        }
        break;
    case RootRequest::MenuAfterBattleReset:
        if (carryOut) {
            Services().BeginNewPlay();
            target.event = MenuEventName(Services().SelectMenuAfterBattleReset());
        }
        break;
    default:
        break;
    }
    // The title and the main menu are reached through the title menu of the menu screen.
    const std::string advertise = MenuEventName(static_cast<uint32_t>(MenuIndex::AdvertiseMenu));
    if (target.screen == kAttractScreen || (target.screen == kMenuScreen && target.event == kMainMenuEvent)) {
        target.screen = kMenuScreen;
        target.event = advertise;
    }
    return target;
}

bool EventRoot::HoldsTarget(const Target& target) {
    if (target.screen.empty()) {
        return false;
    }
    std::shared_ptr<Event> screen = GetChild(FindChild(target.screen));
    if (!screen) {
        return false;
    }
    return static_cast<bool>(screen->GetChild(screen->FindChild(target.event)));
}

bool EventRoot::CanRoute(int32_t request) {
    if (request < 0 || request > static_cast<int32_t>(RootRequest::InterruptError)) {
        return false;
    }
    if (request == static_cast<int32_t>(RootRequest::MenuAfterBattle) ||
        request == static_cast<int32_t>(RootRequest::MenuAfterBattleReset)) {
        // Their event is chosen only when they are carried out: the choice changes the play state.
        return static_cast<bool>(GetChild(FindChild(kMenuScreen)));
    }
    return HoldsTarget(ResolveRequest(request, false));
}

void EventRoot::OnNotify(int32_t code) {
    if (code == static_cast<int32_t>(RootRequest::LeaveDone)) {
        leaveDone = 1;
        return;
    }
    if (code < 0 || code > static_cast<int32_t>(RootRequest::InterruptError)) {
        LogPrint(kRootEventLogChannel, "\"%s\": request %d ignored", GetName().c_str(), code);
        return;
    }
    if (switching != 0) {
        HeldRequest request;
        request.code = code;
        held.push_back(std::move(request));
        LogPrint(kRootEventLogChannel, "\"%s\": request %d held until the switch in progress completes", GetName().c_str(),
                   code);
        return;
    }
    const Target target = ResolveRequest(code, true);
    if (target.screen.empty() || target.event.empty()) {
        LogPrint(kRootEventLogChannel, "\"%s\": request %d has no target; the current screen keeps running", GetName().c_str(),
                   code);
        return;
    }
    ChangeChild(target.screen, target.event);
}

bool EventRoot::ChangeChild(const std::string& screenName, const std::string& eventName) {
    const int32_t screenIndex = FindChild(screenName);
    std::shared_ptr<Event> screen = GetChild(screenIndex);
    if (!screen) {
        LogPrint(kRootEventLogChannel, "\"%s\": no screen \"%s\"; the current screen keeps running", GetName().c_str(),
                   screenName.c_str());
        return false;
    }
    const int32_t eventIndex = screen->FindChild(eventName);
    if (!screen->GetChild(eventIndex)) {
        LogPrint(kRootEventLogChannel, "\"%s\": no event \"%s\" in \"%s\"; the current screen keeps running",
                   GetName().c_str(), eventName.c_str(), screenName.c_str());
        return false;
    }
    if (screenIndex == currentIndex) {
        // The current screen again: restart it on the new event. Nothing else is leaving, so the
        // switch completes as soon as the screen is ready.
        screen->RequestLeave();
        screen->SetState(EventState::Leaving);
        screen->Terminate();
        screen->SetState(EventState::Terminated);
        screen->SetSubIndex(eventIndex);
        screen->AddListener(this);
        screen->Enter();
        screen->SetState(EventState::Entered);
        running = 0;
        previousIndex = -1;
        leaveDone = 1;
        switchKind = SwitchKind::Change;
        switching = 1;
        return true;
    }
    screen->SetSubIndex(eventIndex);
    BeginChange(screenIndex, screen);
    return true;
}

void EventRoot::FinishSwitch() {
    if (switchKind == SwitchKind::None || switching == 1) {
        return;
    }
    if (switchKind == SwitchKind::Change) {
        CompleteChange();
    }
    switchKind = SwitchKind::None;
    CarryOutHeld();
}

void EventRoot::CarryOutHeld() {
    while (switching == 0 && !held.empty()) {
        HeldRequest request = std::move(held.front());
        held.pop_front();
        if (request.code >= 0) {
            LogPrint(kRootEventLogChannel, "\"%s\": carrying out held request %d", GetName().c_str(), request.code);
            OnNotify(request.code);
        } else {
            LogPrint(kRootEventLogChannel, "\"%s\": carrying out held interrupt \"%s\"", GetName().c_str(),
                       request.target.event.c_str());
            StartSwitch(request.target);
        }
    }
}

bool EventRoot::StartSwitch(const Target& target) {
    if (switching != 0) {
        HeldRequest request;
        request.target = target;
        held.push_back(std::move(request));
        LogPrint(kRootEventLogChannel, "\"%s\": interrupt \"%s\" held until the switch in progress completes",
                   GetName().c_str(), target.event.c_str());
        return false;
    }
    if (!ChangeChild(target.screen, target.event)) {
        return false;
    }
    // The interrupt does not wait for the screen being left.
    leaveDone = 1;
    return true;
}

void EventRoot::CheckInterrupt() {
    RootEventServices& hardware = Services();
    const int32_t systemState = hardware.GetSystemState();
    if ((systemState == kSystemStateRunning || systemState == kSystemStateRunningAlt) && hardware.HasError()) {
        StartSwitch({kInterruptScreen, "EventInterruptPlatformError"});
        hardware.SetSystemState(kSystemStateError);
        hardware.SetInterruptFlag(true);
    }
    if (hardware.HasSystemBoard() && hardware.GetInterruptFlag() && hardware.IsTestButtonDown()) {
        StartSwitch({kInterruptScreen, "EventInterruptPlatformTestmode"});
        hardware.SetSystemState(kSystemStateTestmode);
        hardware.SetInterruptFlag(false);
    }
}

} // namespace Vantor::System::Event
