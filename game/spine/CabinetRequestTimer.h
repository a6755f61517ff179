#pragma once
// The cabinet's request timer: two frame countdowns with done flags and values. Main thread only.

#include "game/spine/CabinetDevice.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

// Frames the second countdown runs after Start.
constexpr int32_t kRequestTimerFrames = 120;

class CabinetRequestTimer final : public CabinetDevice {
public:
    // Counts each running countdown (above 0) down by one frame.
    void Update(float deltaSeconds) override;

    // When both countdowns are 0 or less: the second countdown starts at 120 frames, the second
    // done flag becomes 2 and the state 1; true. Otherwise false and nothing changes.
    bool Start();
    // By state: 0 the first done flag, 1 the second, any other 0. The state goes to *state when
    // given.
    int32_t GetResult(int32_t* state) const;
    // Side 0 or 1; any other side reads -1 and is not written.
    int32_t GetValue(int32_t side) const;
    void SetValue(int32_t side, int32_t value);

    int32_t GetCountdown(int32_t side) const;
    int32_t GetState() const { return m_state; }

private:
    std::array<int32_t, 2> m_countdowns{-1, -1};
    std::array<int32_t, 2> m_done{0, 0};
    std::array<int32_t, 2> m_values{-1, -1};
    int32_t m_state = 0;
};

} // namespace Vantor::Velk
