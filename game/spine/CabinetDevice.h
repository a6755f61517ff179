#pragma once
// The interface every cabinet device of the hardware input layer shares: a status query, the open
// step (run once by the hardware input's initialise step), the close step and a per-frame update.
// Devices are owned by HardwareInput. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

// The status every cabinet device reports on this platform.
constexpr int32_t kCabinetDeviceStatus = 2;

class CabinetDevice {
public:
    CabinetDevice() = default;
    CabinetDevice(const CabinetDevice&) = delete;
    CabinetDevice& operator=(const CabinetDevice&) = delete;
    virtual ~CabinetDevice() = default;

    // The device status: 2 on every device.
    virtual int32_t GetStatus() const { return kCabinetDeviceStatus; }
    // Brings the device up; true when it is usable.
    virtual bool Open() { return true; }
    // Takes the device down again.
    virtual void Close() {}
    // Once per frame; delta in seconds.
    virtual void Update(float deltaSeconds) {}
};

// A device whose queries all give fixed answers. Answer(n) gives the answer of the device's n-th
// query (1-based, in the device's query order; 1 is the status query): 1 for true, 0 for false
// and for queries without a result. A query number outside the table answers 0.
class CabinetFixedDevice : public CabinetDevice {
public:
    virtual int32_t Answer(int32_t query) const = 0;
    virtual int32_t GetQueryCount() const = 0;
};

} // namespace Vantor::Velk
