#pragma once
// Particle textures: the engine's table of texture objects (one per texture entry of a registered
// resource) and the per-instance texture state. The sampler and the UV animation come with the
// particle kinds; the objects here keep what registration and spawning give them.

#include "engine/effect/EmPtclUtil.h"

#include <cstdint>

namespace Vantor {
class Material;
class MaterialSet;
} // namespace Vantor

namespace Vantor::Kestra {

class EmPtclRandomSource;

// One texture object (pool P5): the material the node names and the created flag.
class EmPtclTexture {
public:
    EmPtclTexture() = default;
    ~EmPtclTexture() { samplerHandle = -1; }
    EmPtclTexture(const EmPtclTexture&) = delete;
    EmPtclTexture& operator=(const EmPtclTexture&) = delete;

    // Keeps the material of the material set at that index (when in range) and sets the created flag.
    void Initialize(const uint8_t* entry, int32_t position, MaterialSet* materials, int32_t materialIndex);

    int32_t samplerHandle = -1;
    const Material* material = nullptr; // the material of the node in its set
    uint32_t materialValue = 0;
    int16_t materialIndex = -1;
    int32_t created = 0;
};

// The per-instance texture state (pool P4).
class EmPtclTextureAnim : public EmPtclLink {
public:
    EmPtclTextureAnim() = default;
    ~EmPtclTextureAnim() = default;
    EmPtclTextureAnim(const EmPtclTextureAnim&) = delete;
    EmPtclTextureAnim& operator=(const EmPtclTextureAnim&) = delete;

    void Initialize(const uint8_t* entryRecord, EmPtclRandomSource& random);

    const uint8_t* entry = nullptr;
};

// The engine's texture table: texture objects by slot with a free-slot stack.
class EmPtclTextureTable {
public:
    EmPtclTextureTable() = default;
    ~EmPtclTextureTable() { Free(); }
    EmPtclTextureTable(const EmPtclTextureTable&) = delete;
    EmPtclTextureTable& operator=(const EmPtclTextureTable&) = delete;

    // Allocates both arrays for the capacity; false when one is missing.
    bool Setup(int32_t capacity);
    // Frees both arrays.
    void Free();
    // The slot given to the object, or -1 when the table is full.
    int32_t Add(EmPtclTexture* texture);
    int32_t Remove(int32_t slot);
    EmPtclTexture* Get(int32_t slot) const;
    void Reset();

    int32_t Capacity() const { return m_capacity; }
    int32_t Used() const { return m_used; }
    bool HasArrays() const { return m_objects != nullptr && m_free != nullptr; }

private:
    EmPtclTexture** m_objects = nullptr;
    int32_t* m_free = nullptr;
    int32_t m_used = 0;
    int32_t m_capacity = 0;
};

} // namespace Vantor::Kestra
