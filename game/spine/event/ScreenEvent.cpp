#include "game/spine/event/ScreenEvent.h"

#include "engine/core/Log.h"

#include <utility>

namespace Vantor::System::Event {

namespace {
constexpr const char* kLogChannel = "Event";
// The code a screen broadcasts to its parent when its exit switch has finished.
constexpr int32_t kScreenLeaveDone = 23;
} // namespace

ScreenEvent::ScreenEvent(std::string name) : Event(std::move(name)) {
    ScreenEvent::ClearChildren();
}

ScreenEvent::~ScreenEvent() {
    ScreenEvent::ClearChildren();
}

void ScreenEvent::AddChild(std::weak_ptr<Event> child) {
    children.push_back(child);
    if (std::shared_ptr<Event> shared = child.lock()) {
        nameMap[shared->GetName()] = static_cast<int32_t>(children.size());
    }
}

int64_t ScreenEvent::ChildCount() const {
    return static_cast<int64_t>(children.size());
}

int32_t ScreenEvent::FindChild(const std::string& childName) {
    return nameMap[childName] - 1;
}

std::shared_ptr<Event> ScreenEvent::GetChild(int32_t index) {
    if (static_cast<uint32_t>(index) >= children.size()) {
        return {};
    }
    return children[static_cast<size_t>(index)].lock();
}

void ScreenEvent::SetSubIndex(int32_t index) {
    currentIndex = index;
}

void ScreenEvent::ClearChildren() {
    for (std::weak_ptr<Event>& child : children) {
        child.reset();
    }
    children.clear();
    nameMap.clear();
}

Listener* ScreenEvent::SelfListener() {
    return dynamic_cast<Listener*>(this);
}

void ScreenEvent::EnterCurrent() {
    if (std::shared_ptr<Event> child = GetChild(currentIndex)) {
        running = 0;
        child->AddListener(SelfListener());
        child->Enter();
        child->SetState(EventState::Entered);
    }
}

void ScreenEvent::ActivateCurrent() {
    if (std::shared_ptr<Event> child = GetChild(currentIndex)) {
        child->Activate();
        child->SetState(EventState::Active);
        LogPrint(kLogChannel, "\"%s\": child \"%s\" active", GetName().c_str(), child->GetName().c_str());
    }
}

void ScreenEvent::LeaveCurrent() {
    if (std::shared_ptr<Event> child = GetChild(currentIndex)) {
        child->RequestLeave();
        child->SetState(EventState::Leaving);
    }
}

void ScreenEvent::TerminateCurrent() {
    Listener* self = SelfListener();
    // A change switch cut short: the leaving child would otherwise stay entered forever.
    if (switching != 0 && switchKind == SwitchKind::Change && previousIndex >= 0 && previousIndex != currentIndex) {
        if (std::shared_ptr<Event> leaving = GetChild(previousIndex)) {
            leaving->RemoveListener(self);
            leaving->Terminate();
            leaving->SetState(EventState::Terminated);
        }
    }
    previousIndex = -1;
    if (std::shared_ptr<Event> child = GetChild(currentIndex)) {
        child->RemoveListener(self);
        child->Terminate();
        child->SetState(EventState::Terminated);
    }
    switching = 0;
    switchKind = SwitchKind::None;
    leaveDone = 0;
    running = 0;
    if (!heldRequests.empty()) {
        LogPrint(kLogChannel, "\"%s\": %zu held request(s) dropped at terminate", GetName().c_str(),
                   heldRequests.size());
        heldRequests.clear();
    }
}

int32_t ScreenEvent::PollReady() {
    std::shared_ptr<Event> child = GetChild(currentIndex);
    const int32_t ready = child ? child->IsReady() : 0;
    if (ready == 1) {
        child->SetState(EventState::Ready);
        running = 1;
    }
    return ready;
}

void ScreenEvent::UpdateSwitch() {
    if (switching == 1) {
        if (switchKind == SwitchKind::Exit) {
            if (std::shared_ptr<Event> child = GetChild(currentIndex)) {
                child->Update();
            }
            if (leaveDone == 1) {
                switching = 0;
                leaveDone = 0;
                FinishSwitch();
            }
        } else if (switchKind == SwitchKind::Change) {
            UpdateChangeSwitch();
        }
        return;
    }
    if (running == 1) {
        if (std::shared_ptr<Event> child = GetChild(currentIndex)) {
            child->Update();
        }
    }
}

void ScreenEvent::UpdateChangeSwitch() {
    if (previousIndex >= 0) {
        if (std::shared_ptr<Event> leaving = GetChild(previousIndex)) {
            leaving->Update();
        }
    }
    const int32_t ready = IsReady();
    if (ready == 1 && leaveDone == 1) {
        switching = 0;
        leaveDone = 0;
        FinishSwitch();
    }
}

std::shared_ptr<Event> ScreenEvent::FindRegisteredChild(const std::string& childName, int32_t* index) {
    *index = FindChild(childName);
    std::shared_ptr<Event> child = GetChild(*index);
    if (!child) {
        LogPrint(kLogChannel, "\"%s\": no child \"%s\"; the current child keeps running", GetName().c_str(),
                   childName.c_str());
    }
    return child;
}

bool ScreenEvent::ChangeChild(const std::string& childName) {
    int32_t index = -1;
    std::shared_ptr<Event> next = FindRegisteredChild(childName, &index);
    if (!next) {
        return false;
    }
    if (index == currentIndex) {
        RestartCurrent();
        return true;
    }
    BeginChange(index, next);
    return true;
}

void ScreenEvent::CompleteChange() {
    if (std::shared_ptr<Event> leaving = GetChild(previousIndex)) {
        leaving->RemoveListener(SelfListener());
        leaving->Terminate();
        leaving->SetState(EventState::Terminated);
    }
    previousIndex = -1;
    Activate();
    SetState(EventState::Active);
}

void ScreenEvent::BeginChange(int32_t index, const std::shared_ptr<Event>& next) {
    previousIndex = currentIndex;
    currentIndex = index;
    next->AddListener(SelfListener());
    next->Enter();
    next->SetState(EventState::Entered);
    running = 0;
    if (std::shared_ptr<Event> old = GetChild(previousIndex)) {
        old->RequestLeave();
        old->SetState(EventState::Leaving);
    }
    switchKind = SwitchKind::Change;
    switching = 1;
}

void ScreenEvent::RestartCurrent() {
    std::shared_ptr<Event> child = GetChild(currentIndex);
    if (!child) {
        return;
    }
    child->RequestLeave();
    child->SetState(EventState::Leaving);
    child->Terminate();
    child->SetState(EventState::Terminated);
    running = 0;
    child->AddListener(SelfListener());
    child->Enter();
    child->SetState(EventState::Entered);
    previousIndex = -1;
    switching = 1;
    switchKind = SwitchKind::Change;
}

void ScreenEvent::FinishSwitch() {
    if (switchKind == SwitchKind::None || switching == 1) {
        return;
    }
    Listener* self = SelfListener();
    if (switchKind == SwitchKind::Exit) {
        if (std::shared_ptr<Event> child = GetChild(currentIndex)) {
            child->RemoveListener(self);
        }
        if (!heldRequests.empty()) {
            LogPrint(kLogChannel, "\"%s\": %zu held request(s) dropped: the screen has left", GetName().c_str(),
                       heldRequests.size());
            heldRequests.clear();
        }
        Broadcast(kScreenLeaveDone);
        switchKind = SwitchKind::None;
        return;
    }
    if (switchKind == SwitchKind::Change) {
        CompleteChange();
    }
    switchKind = SwitchKind::None;
    while (switching == 0 && !heldRequests.empty() && self != nullptr) {
        const int32_t code = heldRequests.front();
        heldRequests.pop_front();
        LogPrint(kLogChannel, "\"%s\": carrying out held request %d", GetName().c_str(), code);
        self->OnNotify(code);
    }
}

bool ScreenEvent::CanParentRoute(int32_t request) {
    // Copy: a router's check must not be disturbed by a change of the list.
    const std::vector<Listener*> parents = listeners;
    for (Listener* parent : parents) {
        if (auto* router = dynamic_cast<RequestRouter*>(parent)) {
            if (!router->CanRoute(request)) {
                return false;
            }
        }
    }
    return true;
}

bool ScreenEvent::ExitWith(int32_t request) {
    if (!CanParentRoute(request)) {
        LogPrint(kLogChannel, "\"%s\": request %d has no target; the current child keeps running", GetName().c_str(),
                   request);
        return false;
    }
    switchKind = SwitchKind::Exit;
    switching = 1;
    Broadcast(request);
    return true;
}

bool ScreenEvent::HoldIfSwitching(int32_t code) {
    if (switching == 0) {
        return false;
    }
    heldRequests.push_back(code);
    LogPrint(kLogChannel, "\"%s\": code %d held until the switch in progress completes", GetName().c_str(), code);
    return true;
}

bool ScreenEvent::AcceptNotify(int32_t code, int32_t leaveDoneCode, int32_t first, int32_t last) {
    if (code == leaveDoneCode) {
        SetLeaveDone();
        return false;
    }
    if (code < first || code > last) {
        LogPrint(kLogChannel, "\"%s\": code %d ignored", GetName().c_str(), code);
        return false;
    }
    return !HoldIfSwitching(code);
}

} // namespace Vantor::System::Event
