#pragma once
// "EventInterruptScreen": the screen that holds the leaf shown after a cabinet error
// ("EventInterruptPlatformError"). Main thread only.

#include "game/spine/event/ScreenEvent.h"

#include <cstdint>
#include <string>

namespace Vantor::System::Event {

class EventInterruptScreen : public ScreenEvent, public Listener {
public:
    explicit EventInterruptScreen(std::string name);
    ~EventInterruptScreen() override;


    // 0: leave with request 1; 1: leave with request 2; 2: done leaving; other codes are ignored.
    void OnNotify(int32_t code) override;
};

} // namespace Vantor::System::Event
