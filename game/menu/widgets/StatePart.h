#pragma once
// A state-driven menu part: a stored state handler run once per frame; the part is idle (finished)
// when the handler is the empty one.

#include <cstdint>
#include <functional>

namespace Vantor::Velk::Menu {

class StatePart {
public:
    using Handler = std::function<void(StatePart&)>;

    virtual ~StatePart() = default;
    // Calls the stored state handler (nothing when there is none).
    virtual void Run();
    bool IsIdle() const { return !m_handler; }
    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    // The owner's per-frame tick: the previous frame count takes the frame count, which counts up
    // by one (stopping at 0xFFFFFFFF); then Run.
    void Tick();

    uint32_t previousStateFrame = 0;
    uint32_t currentStateFrame = 0;

private:
    Handler m_handler;
};

} // namespace Vantor::Velk::Menu
