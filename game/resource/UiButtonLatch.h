#pragma once
// The actions that on-screen buttons triggered: two 64-bit masks collected during a frame and latched
// at its end into the previous-frame masks read by the action queries; and GameInputLock, which
// makes the game's button queries report nothing while it is 1. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

// While 1 the game's button queries (triggered, repeated, released) report nothing.
extern int32_t GameInputLock;
// 1 while a guided battle runs (the hero-lab tutorial missions and some story steps set it): the
// battle's guide bar and pause menu show the guided items.
extern int32_t GuidedBattleFlag;

class UiButtonLatch {
public:
    static UiButtonLatch& GetInstance();

    // Records an action triggered by an on-screen button this frame (mask 0 or 1; others ignored).
    void Trigger(int32_t mask, uint64_t bits);
    // End of frame: this frame's masks become the previous-frame masks and are cleared.
    void Latch();
    // The previous frame's mask 0 or 1 (0 for another index).
    uint64_t Previous(int32_t mask) const;
    void Clear();

private:
    uint64_t m_current[2] = {0, 0};
    uint64_t m_previous[2] = {0, 0};
};

} // namespace Vantor::Velk
