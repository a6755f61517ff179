#pragma once
// The battle pause menu as far as the battle core asks it: its paused flag (holds the battle update),
// its menu state 1-5 with the sub-screens of states 3 and 4 (the battle's draw passes are skipped
// while one shows) and its own draw. At most one instance, none while the battle has no pause menu.
// Main thread only.

#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class BattlePauseMenu {
public:
    // Becomes the instance; the destructor clears it.
    BattlePauseMenu();
    virtual ~BattlePauseMenu();
    BattlePauseMenu(const BattlePauseMenu&) = delete;
    BattlePauseMenu& operator=(const BattlePauseMenu&) = delete;

    static BattlePauseMenu* GetInstance();

    // True while state 3 shows its sub-screen or state 4 its second sub-screen.
    bool ShowsSubScreen() const {
        return (menuState == 3 && subScreen != 0) || (menuState == 4 && secondSubScreen != 0);
    }
    virtual void Draw(Kestra::EmDrawContext* /*context*/) { ++draws; }

    int32_t paused = 0;
    int32_t menuState = 0;
    int32_t subScreen = 0;
    int32_t secondSubScreen = 0;
    int64_t draws = 0;
};

} // namespace Vantor::Velk
