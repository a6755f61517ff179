#pragma once
// One of the HUD's call voice sets of the online battle: plays the ability call of the own side (0)
// or the other side (1). Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class CallVoiceSet {
public:
    // Counts the calls of a side (0 own, 1 other; others are ignored).
    void Play(int32_t side) {
        if (side == 0 || side == 1) {
            ++m_calls[static_cast<size_t>(side)];
        }
    }
    int32_t GetCallCount(int32_t side) const { return side == 0 || side == 1 ? m_calls[static_cast<size_t>(side)] : 0; }

private:
    std::array<int32_t, 2> m_calls{};
};

} // namespace Vantor::Velk
