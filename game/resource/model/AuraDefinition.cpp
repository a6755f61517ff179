#include "game/resource/model/AuraDefinition.h"

#include "engine/core/Log.h"

namespace Vantor::Velk {

void AuraRandomState::Advance(int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) {
        const uint32_t feedback = ((state >> 31) ^ (state >> 4)) & 1u;
        state = (state << 1) | feedback;
    }
}

uint32_t AuraRandomState::Byte(int32_t steps) {
    Advance(steps);
    return (state - 1u) & 0xFFu;
}

float AuraRandomState::Fraction(int32_t steps) {
    return static_cast<float>(Byte(steps)) / 255.0f;
}

AuraRandomState& GetAuraRandomState() {
    static AuraRandomState state;
    return state;
}

namespace {

uint32_t PatternTrackU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

} // namespace

int32_t FindKeyIndex(const uint8_t* image, size_t size, uint32_t trackOffset, float time) {
    if (time < 1.0f || image == nullptr) {
        return 0;
    }
    if (trackOffset > size || size - trackOffset < 16) {
        LogPrint("Model", "pattern track at %u lies outside the %zu-byte image", trackOffset, size);
        return 0;
    }
    const int32_t count = static_cast<int32_t>(PatternTrackU32(image + trackOffset));
    const uint32_t keys = PatternTrackU32(image + trackOffset + 4);
    return FindKeyIndex(image, size, keys, count, time);
}

int32_t FindKeyIndex(const uint8_t* image, size_t size, uint32_t keys, int32_t count, float time) {
    if (time < 1.0f || image == nullptr || count <= 0) {
        return 0;
    }
    if (keys > size || (size - keys) / 4 < static_cast<uint64_t>(count)) {
        LogPrint("Model", "pattern track keys at %u lie outside the %zu-byte image", keys, size);
        return 0;
    }
    auto frame = [&](int32_t index) {
        const uint8_t* key = image + keys + 4u * static_cast<uint32_t>(index);
        return static_cast<float>(static_cast<int16_t>(key[0] | (key[1] << 8)));
    };
    if (time < frame(0)) {
        return 0;
    }
    auto clampIndex = [count](int32_t p) { return p < 0 ? 0 : (p >= count ? count - 1 : p); };
    int32_t p = clampIndex(count >> 1);
    int32_t s = (count + 1) / 2;
    while (s > 1) {
        const int32_t h = s / 2;
        p = clampIndex(frame(p) > time ? p - h : p + h);
        s = (s + 1) / 2;
    }
    const int32_t result = frame(p) > time ? p - 1 : p;
    return result < 0 ? 0 : result;
}

} // namespace Vantor::Velk
