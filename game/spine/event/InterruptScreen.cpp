#include "game/spine/event/InterruptScreen.h"

#include "engine/core/Log.h"
#include "game/spine/event/RootEvent.h"

#include <utility>

namespace Vantor::System::Event {

namespace {

constexpr const char* kLogChannel = "Event";

// Codes of the interrupt screen's child.
constexpr int32_t kToTestmode = 0;
constexpr int32_t kToError = 1;
constexpr int32_t kLeaveDone = 2;

} // namespace

EventInterruptScreen::EventInterruptScreen(std::string name) : ScreenEvent(std::move(name)) {}

EventInterruptScreen::~EventInterruptScreen() = default;

void EventInterruptScreen::Enter() {
    EnterCurrent();
}

void EventInterruptScreen::Activate() {
    ActivateCurrent();
}

void EventInterruptScreen::RequestLeave() {
    LeaveCurrent();
}

void EventInterruptScreen::Terminate() {
    TerminateCurrent();
}

void EventInterruptScreen::Update() {
    UpdateSwitch();
}

int32_t EventInterruptScreen::IsReady() {
    return PollReady();
}

void EventInterruptScreen::OnNotify(int32_t code) {
    if (code == kLeaveDone) {
        SetLeaveDone();
        return;
    }
    if (code != kToTestmode && code != kToError) {
        LogPrint(kLogChannel, "\"%s\": code %d ignored", GetName().c_str(), code);
        return;
    }
    if (HoldIfSwitching(code)) {
        return;
    }
    ExitWith(static_cast<int32_t>(code == kToTestmode ? RootRequest::PlatformTestmode : RootRequest::PlatformError));
}

} // namespace Vantor::System::Event
