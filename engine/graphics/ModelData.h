#pragma once
// Shared model data: what is built once per loaded model image and shared, reference counted, by
// every instance of the model — bind-pose node records, bind-pose world matrices of the bones and
// the instances of the image's groups with their mesh group objects. Everything lives in one block
// (ComputeSize bytes) that points into the image, which must outlive it. Built by the loading
// thread; read-only afterwards except for the reference count (atomic) and the list links.

#include "engine/core/Matrix44.h"
#include "engine/core/Quaternion.h"

#include <atomic>
#include <cstdint>

namespace Vantor {

class ModelGroupObject;

// 48 bytes: a dummy root first, then one per bone.
struct ModelNodeRecord {
    int16_t links[4];
    uint8_t bytes[2];
    uint16_t value16;
    uint32_t value32;
    Vector4 translation;
    Quaternion rotation;
};
static_assert(sizeof(ModelNodeRecord) == 48);

// One group of the image: its entry, its sub-objects (null where the image has none) and their
// count.
struct ModelGroupInstance {
    const uint8_t* entry = nullptr;
    ModelGroupObject** subObjects = nullptr;
    int32_t count = 0;
};

class ModelData {
public:
    static constexpr int32_t kDefaultCapacity = 256;

    // Bytes the data of the image needs; 0 (logged) when any section, table, offset, name or
    // bone record reaches outside the image's `imageBytes`, or a bone's parent does not come before
    // it.
    static uint64_t ComputeSize(const uint8_t* image, uint64_t imageBytes);
    // Builds the data at `memory` (16-byte aligned, ComputeSize bytes): reference count 1, links
    // null. Null (logged) for an image ComputeSize refuses.
    static ModelData* Build(void* memory, const uint8_t* image, uint64_t imageBytes);

    // The bone's name in the image ("" out of range).
    const char* GetBoneName(int32_t bone) const;
    // The first bone with exactly this name, or -1.
    int32_t FindBone(const char* name) const;
    // The bone's parent index from its record (negative for a root).
    int32_t GetParent(int32_t bone) const;
    // The mesh groups (the groups' sub-objects that exist) numbered in image order: an instance's
    // mesh group of that number reads the selection value of that number in its pose buffers.
    int32_t GetMeshGroupCount() const;
    ModelGroupObject* GetMeshGroup(int32_t index) const;

    const uint8_t* image = nullptr;
    uint64_t imageBytes = 0;
    const uint8_t* skeleton = nullptr;
    const uint8_t* boneRecords = nullptr;
    const uint8_t* nameTable = nullptr;        // null when the image has none
    const uint8_t* skinningMatrices = nullptr; // boneCount 4x4 matrices; null when absent
    const uint8_t* firstIkRecord = nullptr;    // null when the image has none
    int32_t ikCount = 0;
    int32_t keptBone = -1;
    bool hasBoneTable = false;
    const uint8_t* groupSection = nullptr;
    int32_t boneCount = 0;
    int32_t groupCount = 0;
    int32_t capacity = kDefaultCapacity;
    ModelNodeRecord* nodes = nullptr;   // boneCount + 1
    Matrix44* worldMatrices = nullptr;  // boneCount
    ModelGroupInstance** groups = nullptr;
    std::atomic<int32_t> referenceCount{1};
    ModelData* next = nullptr;
    ModelData* previous = nullptr;
    uint32_t identifiers[2] = {};
};

} // namespace Vantor
