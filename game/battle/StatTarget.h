#pragma once
// The shared base of everything abilities change by (channel, value, layer): battle characters, HP
// plates, energy plates, stamina and teams. Each implementation says which channels it has on which
// layer; an operation on a channel or layer it lacks does nothing. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

enum class StatLayer : int32_t {
    Battle = 0, // kept for the whole battle
    Round = 1,  // reset at the start of every round
    Attack = 2, // reset after every attack evaluation and at round start
};

class StatTarget {
public:
    virtual ~StatTarget() = default;
    virtual void AddInt(int32_t /*channel*/, int32_t /*value*/, StatLayer /*layer*/) {}
    virtual void MulFloat(int32_t /*channel*/, float /*factor*/, StatLayer /*layer*/) {}
    virtual void SetInt(int32_t /*channel*/, int32_t /*value*/, StatLayer /*layer*/) {}
    virtual void SetFlag(int32_t /*channel*/, bool /*on*/, StatLayer /*layer*/) {}
};

// Saturating helpers of the stat arithmetic: 64-bit sums and float products brought back into the
// int32 range (products truncated toward zero).
int32_t SaturateToInt32(int64_t value);
int32_t TruncateToInt32(float value);

} // namespace Vantor::Velk
