#pragma once
// The loading tips screen shown while a battle is being entered: when active, its draw fills the
// first viewport with black. One process-wide instance. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class LoadingTipsDisplay {
public:
    static LoadingTipsDisplay& GetInstance();

    // Draws the screen into player 0's viewport when active; nothing otherwise or when the viewport is
    // refused.
    void Draw();

    bool active = false;
    int32_t drawCount = 0;
};

} // namespace Vantor::Velk
