#pragma once
// The battle's demo sequencer holder as far as the battle core drives it: its per-frame update and
// its two draws, which the battle state runs in sequencer mode. Counts each call. Main thread only.

#include <cstdint>
#include <string>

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
    // The responses to the "next_demo", "post_ci" and "start_ci" form flags (key name: the flag's
    // second parameter). The sequencer's cuts are not part of this class yet: nothing happens.
    virtual void OnNextDemo() {}
    virtual void OnPostCi(const std::string& /*name*/) {}
    virtual void OnStartCi(const std::string& /*name*/) {}

    int64_t updates = 0;
    int64_t firstDraws = 0;
    int64_t secondDraws = 0;
};

} // namespace Vantor::Velk
