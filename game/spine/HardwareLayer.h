#pragma once
// The arcade hardware layer, second layer of the chain: declares the cabinet settings ("$HW/"),
// brings the cabinet devices of HardwareInput up, steps them every update and shuts them down.
// Every other operation goes to the next layer. Main thread only.

#include "engine/core/Layer.h"

#include <cstdint>

namespace Vantor {
class Clock;
} // namespace Vantor

namespace Vantor::Velk {

class HardwareInput;

class HardwareLayer : public ForwardingLayer {
public:
    // Takes ownership of next (may be null). input: the cabinet devices driven (used; null for
    // HardwareInput::GetInstance()). realClock: the clock whose frame delta the devices get (used;
    // null for the application's real-time clock).
    explicit HardwareLayer(Layer* next, HardwareInput* input = nullptr, const Clock* realClock = nullptr);
    ~HardwareLayer() override;

    // Declares the "$HW/" settings (nothing for a null profile), then returns the next layer's
    // result (0 without one).
    int32_t Configure(Profile* const* profile) override;
    // Brings the devices up; a non-zero result is returned at once, else the next layer's.
    int32_t Initialize() override;
    // Steps the devices with the real-time clock's frame delta, then forwards.
    void Update(int32_t mode) override;
    // Forwards first, then takes the devices down.
    void Terminate() override;

private:
    HardwareInput& Input() const;

    HardwareInput* m_input;
    const Clock* m_realClock;
};

} // namespace Vantor::Velk
