#pragma once
// What a character's model data says about one of its auras (up to three per character), the
// generator state the auras and the model owner draw from, and the pattern-track key search.

#include "engine/core/Matrix44.h"

#include <cstddef>
#include <cstdint>

namespace Vantor {
class MaterialSet;
namespace Kestra {
class EmpImage;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

struct AuraDefinition {
    uint16_t typeCode = 0;  // high byte 1: spawner, 2: particle holder
    int32_t spawnMode = 0;  // 1: a chance per update
    MaterialSet* effectPackage = nullptr;            // the package the effect's materials come from
    const Kestra::EmpImage* effect = nullptr;        // the effect within it
    uint8_t flags = 0;                               // bit 0: lower offset 21.0 instead of 1.0
    float lifetime = -1.0f;                          // updates; -1 endless
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float spawnRate = 0.0f;
    const Vector4* centre = nullptr;
    const Vector4* startPoints[8] = {};
    const Vector4* endPoints[8] = {};

    int32_t Kind() const { return typeCode >> 8; }
};

// The 32-bit shift-register generator shared by every aura: a step shifts the state left by one
// and feeds bit 31 XOR bit 4 of the old state into bit 0.
struct AuraRandomState {
    static constexpr uint32_t kSeed = 0x87654321u;

    uint32_t state = kSeed;

    void Advance(int32_t steps);
    // (state - 1) mod 256 after `steps` steps.
    uint32_t Byte(int32_t steps);
    // Byte(steps) / 255.
    float Fraction(int32_t steps);
};

// The process-wide state.
AuraRandomState& GetAuraRandomState();

// The key index of `time` in the pattern track at `trackOffset` of the image (a 16-byte track: key
// count, then the keys' offset; keys of 4 bytes, a signed 16-bit frame first, sorted by frame). 0
// for a time below 1.0, a track without keys, a time below the first key's frame, and a track or
// keys outside the image.
int32_t FindKeyIndex(const uint8_t* image, size_t size, uint32_t trackOffset, float time);

} // namespace Vantor::Velk
