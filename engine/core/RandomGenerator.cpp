#include "engine/core/RandomGenerator.h"

#include "platform/os/Clock.h"

#include <bit>

namespace Vantor {

uint32_t RandomGenerator::NextUInt() {
    m_state = Step(m_state);
    return m_state;
}

int32_t RandomGenerator::MapToRange(uint32_t draw, int32_t lo, int32_t hi) {
    const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
    const uint32_t offset = span == 0 ? draw : draw % span;
    return static_cast<int32_t>(static_cast<uint32_t>(lo) + offset);
}

uint32_t MakeClockSeedFor(uint64_t unixTime100ns) {
    const uint64_t milliseconds = unixTime100ns / 10000u;
    return static_cast<uint32_t>(milliseconds + milliseconds / 4294967295u);
}

uint32_t MakeClockSeed() {
    const uint64_t fileTime = Platform::Os::GetSystemTimeAsFileTime();
    const uint64_t unixTime =
        fileTime >= Platform::Os::kFileTimeUnixEpoch ? fileTime - Platform::Os::kFileTimeUnixEpoch : 0;
    return MakeClockSeedFor(unixTime);
}

float RandomGenerator::NextFloat() {
    const uint32_t bits = (NextUInt() >> 9) | 0x3F800000u;
    return std::bit_cast<float>(bits) - 1.0f;
}

} // namespace Vantor
