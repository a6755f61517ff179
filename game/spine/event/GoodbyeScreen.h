#pragma once
// "EventGameOverScreen": the screen that holds the two leaves that end a play ("EventByeBye",
// "EventByeByeAfterBonus"). Main thread only.

#include "game/spine/event/ScreenEvent.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Vantor::System::Event {

class EventGameOverScreen : public ScreenEvent, public Listener {
public:
    explicit EventGameOverScreen(std::string name);
    ~EventGameOverScreen() override;


    // 0, 1: change to "EventByeBye", "EventByeByeAfterBonus"; 2: leave for the main menu (request
    // 16); 3: clear the game system's mission selection, then leave for the mission select (request
    // 17); 4: done leaving; other codes are ignored.
    void OnNotify(int32_t code) override;

    // Clears the game system's selectedMission (-1) and missionSubSelection (0). Defaults to the
    // process-wide game system; tests may replace it (an empty function restores the default).
    void SetClearMissionSelection(std::function<void()> clear);

private:
    std::function<void()> clearMissionSelection;
};

} // namespace Vantor::System::Event
