#pragma once
// The process-wide draw-order counter of the scene draw passes: each layout-animation draw of a
// frame takes the next order value, four apart and never above 59 (the highest layer the layout
// draws may take below the top layer). The frame set-up resets it. Main thread only.

#include <cstdint>

namespace Vantor {

class DrawOrderCounter {
public:
    static constexpr int32_t kStep = 4;
    static constexpr int32_t kLimit = 59;

    // The current value.
    static int32_t Get();
    // Back to 0 (once per frame, by the application's frame set-up).
    static void Reset();
    // Adds kStep and saturates at kLimit; returns the new value.
    static int32_t Advance();
};

} // namespace Vantor
