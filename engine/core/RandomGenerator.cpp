#include "engine/core/RandomGenerator.h"

#include <bit>

namespace Vantor {

uint32_t RandomGenerator::NextUInt() {
    const uint32_t stepped = m_state * kMultiplier + kIncrement;
    m_state = (stepped << 16) | (stepped >> 16);
    return m_state;
}

float RandomGenerator::NextFloat() {
    const uint32_t bits = (NextUInt() >> 9) | 0x3F800000u;
    return std::bit_cast<float>(bits) - 1.0f;
}

} // namespace Vantor
