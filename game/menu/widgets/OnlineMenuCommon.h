#pragma once
// The common object of the online menus (chat stamps, the online menus' sprite package), as far as the
// game data manager makes it: its step, 4 (idle, nothing shown) after construction. One instance at a
// time: the constructor makes it the process-wide instance (GetInstance) and the destructor clears it.
// Main thread only.

#include <cstdint>

namespace Vantor::Velk::Menu {

class OnlineMenuCommon {
public:
    static constexpr int32_t kStepIdle = 4;

    OnlineMenuCommon();
    ~OnlineMenuCommon();
    OnlineMenuCommon(const OnlineMenuCommon&) = delete;
    OnlineMenuCommon& operator=(const OnlineMenuCommon&) = delete;

    // The process-wide instance, or null.
    static OnlineMenuCommon* GetInstance();

    int32_t step = kStepIdle;
};

} // namespace Vantor::Velk::Menu
