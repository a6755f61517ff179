#pragma once
// The battle's demo sequencer holder as far as the battle core drives it: its per-frame update and
// its two draws, which the battle state runs in sequencer mode. Counts each call. Main thread only.

#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class DemoSequencer {
public:
    virtual ~DemoSequencer() = default;
    virtual void Update() { ++updates; }
    virtual void DrawFirst(Kestra::EmDrawContext* /*context*/) { ++firstDraws; }
    virtual void DrawSecond(Kestra::EmDrawContext* /*context*/) { ++secondDraws; }

    int64_t updates = 0;
    int64_t firstDraws = 0;
    int64_t secondDraws = 0;
};

} // namespace Vantor::Velk
