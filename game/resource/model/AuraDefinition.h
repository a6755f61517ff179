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

struct Aura;

// An emitter description: what a character's model data or aura says about one emitter. The pool
// reads its lifetime (P1.x; -1 endless), near and far distance (P1.y, P1.z), spawn rate (P2.x, the
// intensity), flag word (bit 0: lower offset 21.0 instead of 1.0), centre (body point 0) and the
// segment end points.
struct AuraDefinition {
    uint16_t typeCode = 0;  // high byte 1: spawner, 2: particle holder
    int32_t layer = 0;
    char name[32] = {};
    Aura* instance = nullptr;                        // the pool instance made from it (not owned)
    const Kestra::EmpImage* effect = nullptr;        // particle data
    MaterialSet* effectPackage = nullptr;            // the set the effect's materials come from
    uint32_t flags = 0;
    Vector4 vectorA{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 vectorB{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 p1{-1.0f, 0.0f, 0.0f, 0.0f};
    Vector4 p2{0.0f, 0.0f, 0.0f, 0.0f};
    const Vector4* bodyPoints = nullptr;
    int32_t segmentCount = 0;
    const Vector4* startPoints[8] = {};
    const Vector4* endPoints[8] = {};
    // No field names the spawn mode: 0 is a rate per update, 1 a chance per update.
    int32_t spawnMode = 0;

    int32_t Kind() const { return typeCode >> 8; }
    float Lifetime() const { return p1.x; }
    float SpawnRate() const { return p2.x; }
    const Vector4* Centre() const { return bodyPoints; }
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
// The same search over `count` keys at offset `keys` of the image.
int32_t FindKeyIndex(const uint8_t* image, size_t size, uint32_t keys, int32_t count, float time);

} // namespace Vantor::Velk
