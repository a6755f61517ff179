#pragma once
// The cabinet's system board: the cabinet clock and the system state. Main thread only.

#include "game/spine/CabinetClock.h"
#include "game/spine/CabinetDevice.h"

#include <cstdint>

namespace Vantor::Velk {

// System states of the board.
namespace CabinetSystemState {
constexpr int32_t kReady = 2;
constexpr int32_t kRunning = 3; // what this platform always reports
} // namespace CabinetSystemState

class CabinetSystemBoard final : public CabinetDevice {
public:
    // The board's version text: empty.
    const char* GetVersionText() const { return ""; }
    // Whether the cabinet's test-mode switch is on: 0 on this platform.
    int32_t GetTestMode() const { return 0; }
    // The system state: CabinetSystemState::kRunning.
    int32_t GetSystemState() const { return CabinetSystemState::kRunning; }
    // The cabinet's network mode: kNetworkModeOffline on this platform (the keepalive posts only in
    // kNetworkModeKeepalive).
    static constexpr int32_t kNetworkModeKeepalive = 2;
    static constexpr int32_t kNetworkModeOffline = 3;
    int32_t GetNetworkMode() const { return kNetworkModeOffline; }
    // The device status value the game sets (the licence view sets 3 on its way into a play).
    void SetStateValue(int32_t value) { m_stateValue = value; }
    int32_t GetStateValue() const { return m_stateValue; }

    CabinetDateTime GetLocalDateTime() const { return CabinetClock::GetLocalDateTime(); }
    int64_t DateTimeToValue(const CabinetDateTime& local) const { return CabinetClock::DateTimeToValue(local); }
    CabinetDateTime ValueToDateTime(int64_t value) const { return CabinetClock::ValueToDateTime(value); }
    int64_t GetNow() const { return CabinetClock::GetNow(); }

    // The initialise check: true.
    bool Open() override { return true; }
    // Set once every device was opened.
    void MarkInitialized() { m_initialized = true; }
    bool IsInitialized() const { return m_initialized; }

private:
    int32_t m_stateValue = 0;
    bool m_initialized = false;
};

} // namespace Vantor::Velk
