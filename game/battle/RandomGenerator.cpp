#include "game/battle/RandomGenerator.h"

namespace Vantor::Velk {

uint32_t RandomGenerator::Next() {
    const uint32_t stepped = m_state * kMultiplier + kIncrement;
    m_state = (stepped << 16) | (stepped >> 16);
    return m_state;
}

} // namespace Vantor::Velk
