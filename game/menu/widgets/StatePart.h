#pragma once
// A state part: a menu part (or scene, or connection) whose current state is a member function of the
// derived class. The owner ticks it once per frame; the tick runs the current handler, and a handler
// that is done installs the next one with SetState. A part with nothing more to do installs Idle, and
// the owner, seeing IsIdle, destroys it. No handler at all is not idle. Main thread only.

#include <cstdint>

namespace Vantor::Velk::Menu {

class StatePart {
public:
    using Handler = void (StatePart::*)();

    StatePart() = default;
    // Runs the current handler once (nothing without one).
    virtual void Run();
    virtual ~StatePart() = default;
    StatePart(const StatePart&) = delete;
    StatePart& operator=(const StatePart&) = delete;

    // Installs the handler and sets the frame count and the sub-step to 0 (the previous frame count
    // stays). The new handler first runs on the next tick.
    void SetState(Handler handler);
    template <class Derived> void SetState(void (Derived::*handler)()) {
        SetState(static_cast<Handler>(handler));
    }
    // The owner's per-frame step: the previous frame count takes the frame count, which counts up by
    // one (stopping at 0xFFFFFFFF); then Run.
    void Tick();
    // The empty handler: does nothing.
    void Idle() {}

    int32_t previousFrameCount = 0;
    uint32_t frameCount = 0;
    int32_t subStep = 0;
    Handler state = nullptr;
};

// True exactly when the part's current handler is StatePart::Idle.
bool IsIdle(const StatePart& part);

} // namespace Vantor::Velk::Menu
