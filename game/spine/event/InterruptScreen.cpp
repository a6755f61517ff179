#include "game/spine/event/InterruptScreen.h"

#include "game/spine/event/RootEvent.h"

#include <utility>

namespace Vantor::System::Event {

namespace {

// Codes of the interrupt screen's child.
constexpr int32_t kToTestmode = 0;
constexpr int32_t kToError = 1;
constexpr int32_t kLeaveDone = 2;

} // namespace

EventInterruptScreen::EventInterruptScreen(std::string name) : ScreenEvent(std::move(name)) {}

EventInterruptScreen::~EventInterruptScreen() = default;

void EventInterruptScreen::OnNotify(int32_t code) {
    if (!AcceptNotify(code, kLeaveDone, kToTestmode, kToError)) {
        return;
    }
    ExitWith(static_cast<int32_t>(code == kToTestmode ? RootRequest::PlatformTestmode : RootRequest::PlatformError));
}

} // namespace Vantor::System::Event
