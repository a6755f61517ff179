#pragma once
// Material parameter bindings: one object per shader parameter a technique names, built from the
// technique's six mask words into a material's two binding lists. Scene bindings (transform and
// global kinds) compute their constant from the draw context; value bindings hold the material's
// own values, set through value channels, and upload them. Bindings live in fixed slots of two
// process-wide pools (no heap per binding); the pools' handle tables serialise allocation, so
// materials may be built and cleared on any thread, but one material's lists and values belong
// to one thread at a time.

#include "engine/graphics/HandleTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantor {

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

// The 40-byte record that material files carry and bindings write.
struct ParamRecord {
    char name[32];      // the channel's name field, zero-padded
    uint16_t valueType; // 0 float, 1 signed 32-bit integer
    uint16_t kind;      // 0 shader value channel, 1 render-state setting
    uint32_t value;     // raw 4 bytes
};
static_assert(sizeof(ParamRecord) == 40, "material file parameter records are 40 bytes");

namespace ParamValueType {
constexpr uint16_t kFloat = 0;
constexpr uint16_t kInteger = 1;
} // namespace ParamValueType

class MaterialParam {
public:
    virtual ~MaterialParam() = default;

    uint32_t handle = GpuHandle::kNone; // the binding's slot in its pool
    MaterialParam* next = nullptr;      // the next binding of the same list
};

// Transform and global kinds: compute their constant from the draw context.
class SceneParam : public MaterialParam {
public:
    static constexpr size_t kSlotSize = 32;

    // Frees the pool slot and ends the binding (the storage is the slot; nothing is freed).
    void Destroy();
    virtual void Apply(Kestra::EmDrawContext& context) = 0;

    SceneParam* NextScene() const { return static_cast<SceneParam*>(next); }

    int32_t index = 0; // light or flag number of the numbered families
};

// Material value kinds: five value words set through channels.
class ValueParam : public MaterialParam {
public:
    static constexpr size_t kSlotSize = 64;

    void Destroy();
    // 1 when the channel is the kind's and its value(s) were copied out (vector channels: `count`
    // words, at most the family's component count; none for a negative count), else 0.
    virtual int32_t GetValue(int32_t channel, void* output, int32_t count) const = 0;
    // The reverse copy; 1 when stored, 0 when the channel is not the kind's.
    virtual int32_t SetValue(int32_t channel, const void* input, int32_t count) = 0;
    // Appends one ParamRecord per channel of the kind in channel order; returns the count.
    virtual int32_t Write(std::vector<uint8_t>& file, bool bigEndian) const = 0;
    virtual void Apply(Kestra::EmDrawContext& context) = 0;

    ValueParam* NextValue() const { return static_cast<ValueParam*>(next); }

    uint32_t words[5] = {};
};

// A pool of fixed binding slots over a handle table.
template <size_t SlotSize> class MaterialParamPool {
public:
    struct alignas(16) Slot {
        unsigned char bytes[SlotSize];
    };

    MaterialParamPool(uint32_t sizeExponent, uint32_t tag) : table(sizeExponent, tag, HandleEntries::Unconstructed) {}
    virtual ~MaterialParamPool() = default;
    MaterialParamPool(const MaterialParamPool&) = delete;
    MaterialParamPool& operator=(const MaterialParamPool&) = delete;

    HandleTable<Slot> table;
};

class SceneParamPool final : public MaterialParamPool<SceneParam::kSlotSize> {
public:
    explicit SceneParamPool(uint32_t sizeExponent)
        : MaterialParamPool(sizeExponent, HandleTag::kMaterialSceneParameters) {}
};

class ValueParamPool final : public MaterialParamPool<ValueParam::kSlotSize> {
public:
    explicit ValueParamPool(uint32_t sizeExponent)
        : MaterialParamPool(sizeExponent, HandleTag::kMaterialValueParameters) {}
};

// The first call makes the pool with 1 << exponent slots; every call empties it. A call while
// bindings of the pool are alive is refused (logged) and returns -1, since emptying would hand
// their slots out again; otherwise 0 (-6 when the pool cannot be made).
int32_t InitSceneParamPool(int32_t sizeExponent);
int32_t InitValueParamPool(int32_t sizeExponent);
// Destroys the pool without running any binding's destroy; lists still holding bindings of it
// are only emptied by their next Clear.
void DestroySceneParamPool();
void DestroyValueParamPool();
SceneParamPool* GetSceneParamPool();
ValueParamPool* GetValueParamPool();

// Factories: the kind of `row` of the group constructed in a pool slot; null when the row is
// outside the group, the pool is missing or full.
SceneParam* CreateMatrixParam(int32_t row);
SceneParam* CreateGlobalParam(int32_t row);
ValueParam* CreateVertexValueParam(int32_t row);
ValueParam* CreatePixelValueParam(int32_t row);

// The two binding lists of a material; it owns every binding on them.
class MaterialParamList {
public:
    MaterialParamList() = default;
    ~MaterialParamList() { Clear(); }
    MaterialParamList(const MaterialParamList&) = delete;
    MaterialParamList& operator=(const MaterialParamList&) = delete;

    // Creates the bindings named by the six mask words (transform, global, vertex pair, pixel
    // pair), scene list first, each list in mask-row order. Bits past a group's last row are
    // ignored; a kind the pool has no room for is left out. Lists holding bindings are cleared
    // first.
    void Build(const uint32_t masks[6]);
    // Destroys every binding of both lists; both heads null. After the pools were destroyed (or
    // made again) the old bindings are gone with them: only the heads are nulled.
    void Clear();
    // Applies every scene binding, then every value binding, in list order.
    void Apply(Kestra::EmDrawContext& context) const;
    // SetValue (channel, input, count) on every value binding; returns how many took it.
    int32_t SetValue(int32_t channel, const void* input, int32_t count) const;

    SceneParam* GetSceneHead() const { return m_sceneHead; }
    ValueParam* GetValueHead() const { return m_valueHead; }
    int32_t CountScene() const;
    int32_t CountValue() const;

private:
    SceneParam* m_sceneHead = nullptr;
    ValueParam* m_valueHead = nullptr;
    uint64_t m_sceneGeneration = 0;
    uint64_t m_valueGeneration = 0;
};

} // namespace Vantor
