#pragma once
// The sprite renderer: the object through which all 2D drawing of the effect library passes. It owns
// the fixed-size pools from which effect emitters, effect nodes and node-group list nodes are taken,
// the draw list in which emitters are collected, a pointer table kept for callers, the technique ids
// of its three sprite techniques and its table of sampler handles. Nothing is allocated after
// Initialize: the pools never grow.
//
// Threads: each pool has its own re-entrant lock; everything else is used by the main thread while
// it records draw commands.

#include "engine/core/Matrix44.h"
#include "engine/core/RecursiveLock.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/SpriteTransform.h"
#include "engine/graphics/SpriteMaterial.h"

#include <cstdint>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor {

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

// Capacities, in this order: emitters, nodes, list nodes, draw list, transform stack, pointer table.
struct SpritePoolSizes {
    int32_t emitters = 1024;
    int32_t nodes = 1024;
    int32_t listNodes = 256;
    int32_t drawList = 256;
    int32_t transformStack = 32;
    int32_t pointerTable = 256;
};

// Capacities and use counts, as the statistics query reports them.
struct SpriteStatistics {
    int32_t emitterCapacity = 0;
    int32_t nodeCapacity = 0;
    int32_t listNodeCapacity = 0;
    int32_t drawListCapacity = 0;
    int32_t transformStackCapacity = 0;
    int32_t pointerTableSize = 0;
    int32_t emittersInUse = 0;
    int32_t nodesInUse = 0;
    int32_t listNodesInUse = 0;
};

// A fixed pool of equally sized items in one block of the engine heap. Take and Give take the pool's
// re-entrant lock; items never move.
class SpritePool {
public:
    explicit SpritePool(uint32_t itemSize) : m_itemSize(itemSize) {}
    ~SpritePool();
    SpritePool(const SpritePool&) = delete;
    SpritePool& operator=(const SpritePool&) = delete;

    // Frees the old block and makes room for `capacity` items (none for a capacity of 0 or below),
    // all free. False when the block cannot be had: the pool then has its capacity but no items.
    bool Reset(int32_t capacity);
    // Frees the block; capacity 0.
    void Release();
    // A free item (marked in use), or null when all are in use.
    void* Take();
    // Returns an item of this pool; null, or a call while no item is in use, is ignored.
    void Give(void* item);
    // Item `index` when it is in use, else null.
    void* GetInUse(int32_t index) const;

    uint32_t GetItemSize() const { return m_itemSize; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetInUseCount() const { return m_inUse; }
    int32_t GetHighWater() const { return m_highWater; }

private:
    uint32_t m_itemSize;
    uint8_t* m_block = nullptr; // engine heap, owned: items, then the pointer table, then in-use bytes
    uint8_t* m_items = nullptr;
    void** m_free = nullptr;
    uint8_t* m_inUseFlags = nullptr;
    int32_t m_capacity = 0;
    int32_t m_inUse = 0;
    int32_t m_highWater = 0;
    RecursiveLock m_lock;
};

// The perspective 2D camera of the sprite renderer. SetCamera rebuilds `matrix` (stored transposed)
// from the other fields and the current screen.
struct SpriteCamera {
    float leading[4] = {};    // neither copied nor read
    float translation[2] = {};
    float pivot[2] = {640.0f, 360.0f};
    float block[4] = {0.0f, 1.0f, 0.0f, 1.0f}; // copied, not read
    float axis[4] = {0.0f, 1.0f, 0.0f, 1.0f};  // rotation axis, normalised by its first three
    float angle = 0.0f;                        // radians
    float eye[2] = {640.0f, 360.0f};
    float fieldOfView = 1.5707964f; // vertical, radians
    Matrix44 matrix;
};

// value x 2^32 as 32.32 fixed point, saturating; NaN gives 0.
int64_t SpriteFixedFromFloat(float value);

class SpriteRenderer {
public:
    static constexpr uint32_t kEmitterBytes = 1104;
    static constexpr uint32_t kNodeBytes = 192;
    static constexpr uint32_t kListNodeBytes = 64;
    static constexpr int32_t kSamplerCount = 17;
    static constexpr int32_t kTechniqueCount = 3;
    // The vertex format whose input layout a sprite pass binds.
    static constexpr int32_t kSpriteVertexFormat = 6;
    // The technique names of ids 0, 1 and 2.
    static constexpr const char* kTechniqueNames[kTechniqueCount] = {"Sprite", "SpriteFillColor", "SpriteLine"};

    static SpriteRenderer& GetInstance();

    SpriteRenderer();
    ~SpriteRenderer();
    SpriteRenderer(const SpriteRenderer&) = delete;
    SpriteRenderer& operator=(const SpriteRenderer&) = delete;

    // Sizes every pool and table from `sizes` (null: the built-in defaults 1024, 1024, 256, 256, 32,
    // 256), creates the sampler table and resets the technique ids to -1. A renderer that was
    // initialised before is resized. Returns 0.
    int32_t Initialize(const SpritePoolSizes* sizes);
    // Clears the initialised flag, frees every pool and table and destroys the sampler table.
    void Finalize();
    int32_t IsInitialized() const { return m_initialized; }

    // Reserves the draw list (and its merge scratch array) for `capacity` emitters; the list is
    // emptied.
    void ReserveItems(int32_t capacity);
    // Appends an emitter to the draw list; false (not added, not drawn this pass) when the list is full.
    bool AddItem(SpriteDrawItem* emitter);
    int32_t GetItemCount() const { return static_cast<int32_t>(m_items.size()); }
    int32_t GetItemCapacity() const { return m_itemCapacity; }
    SpriteDrawItem* GetItem(int32_t index) const { return m_items[static_cast<size_t>(index)]; }
    void ClearItems() { m_items.clear(); }

    // Stable sort of the draw list: order 1 by the first key, largest first; 2 by the first key,
    // smallest first; 3 by the second key, largest first; any other order leaves the list as it is.
    // Under the renderer's lock.
    void SortItems(int32_t order);
    // Draws the list under the renderer's lock and empties it: BeginDraw, then every self-drawing
    // item on its own and every run of consecutive items with equal draw state as one triangle
    // strip (its quads joined by two degenerate triangles), each state applied against the one
    // before, then SetDefaultState. Nothing for an empty list.
    void DrawItems(Kestra::EmDrawContext& context);

    // Bracket a sprite pass on the context. BeginDraw: depth test and write and the depth function
    // from the depth modes, no culling, the combined matrix at vertex register 0. SetDefaultState:
    // depth test and write on, less-equal, back-face culling, blending off, the table's last sampler
    // at pixel slot 0, alpha test off.
    void BeginDraw(Kestra::EmDrawContext& context);
    void SetDefaultState(Kestra::EmDrawContext& context);
    // Depth test, depth write, depth function; null selects 0, 0, 4.
    void SetDepthModes(const int32_t* modes);
    void GetDepthModes(int32_t* out) const;

    // The renderer's re-entrant lock, around sorting and drawing the list.
    RecursiveLock& GetLock() { return m_drawLock; }

    // The sampler table: kSamplerCount handles of the sampler-state pool (GpuHandle::kNone where
    // none was made) and its ready flag. With the pool: an earlier table is freed, then entries
    // 0..15 are made from the sampler codes and entry 16 with filters 0 and wrapped addressing.
    void CreateSamplerStates();
    // Releases the table's handles through the sampler-state pool and clears the ready flag.
    void DestroySamplerStates();
    // Entry `index`, GpuHandle::kNone outside the table.
    uint32_t GetSampler(int32_t index) const {
        return index >= 0 && index < kSamplerCount ? m_samplers[index] : GpuHandle::kNone;
    }
    // An index outside the table is refused (logged).
    void SetSampler(int32_t index, uint32_t handle);
    int32_t IsSamplerTableReady() const { return m_samplersReady; }

    // The stored id of technique index 0-2, or, while it is negative, the registry's index of the
    // index's name (not stored; -1 when the registry lacks it). -1 for an index outside 0-2.
    int32_t GetTechnique(int32_t index) const;
    // Stores the id of index 0-2; another index is refused (logged).
    void SetTechnique(int32_t id, int32_t index);
    // SetTechnique with the registry's index of the name.
    void SetTechniqueByName(const char* name, int32_t index);

    void GetStatistics(SpriteStatistics* out) const;
    // Pointer-table entry, or null when index is outside the table.
    void* GetPointer(int32_t index) const;
    // Stores into the pointer table; an index outside it is ignored.
    void SetPointer(int32_t index, void* pointer);
    // The emitter pool's item `index` when it is in use, else null.
    void* GetEmitter(int32_t index) const { return m_emitters.GetInUse(index); }

    // ---- 2D screen and drawing state (main thread) ----
    // Screen: width, height, offset x, offset y. SetScreen (null: 1280, 720, 0, 0) rebuilds the
    // projection and the combined matrix and recomputes the margins.
    void GetScreen(float out[4]) const;
    void SetScreen(const float screen[4]);
    // Viewport rectangle x, y, width, height. SetViewportRect (null: 0, 0, 1280, 720) recomputes the
    // margins only.
    void GetViewportRect(float out[4]) const;
    void SetViewportRect(const float rect[4]);
    // Margins: -viewport x, -viewport y, screen width - viewport width, screen height - viewport
    // height, half of (screen width - viewport width - viewport x), half of the same for heights.
    const float* GetMargins() const { return m_margins; }
    // The step node groups add to delayed clocks per update, 32.32 fixed point (1.0 by default).
    int64_t GetFrameStepFixed() const { return m_frameStep; }
    float GetFrameStep() const;
    // Stores step x 2^32, saturating; NaN stores 0.
    void SetFrameStep(float step);
    const Matrix44* GetWorldMatrix() const { return &m_world; }
    void SetWorldMatrix(const Matrix44& world);
    int32_t GetUserValue() const { return m_userValue; }
    void SetUserValue(int32_t value) { m_userValue = value; }
    SpriteCamera* GetCamera() { return &m_camera; }
    // The last camera rebuild's eye distance d, near plane n and far plane F.
    const float* GetCameraDepths() const { return m_cameraDepth; }
    // Copies everything after the leading block, then rebuilds the camera matrix (overwriting the
    // copied one).
    void SetCamera(const SpriteCamera& camera);
    const Matrix44& GetProjection() const { return m_projection; }
    const Matrix44& GetCombined() const { return m_combined; }
    // ---- transform stack (under the sprite lock, see PushSpriteTransform) ----
    RecursiveLock& GetSpriteLock() { return m_spriteLock; }
    // Copies the top (or the default record) into the next slot; dropped (and counted) when the
    // stack is full.
    void PushTransform();
    // Takes back a dropped push first; else drops the top; nothing when the stack is empty.
    void PopTransform();
    int32_t GetDroppedPushes() const { return m_droppedPushes; }
    // The top record, or null when the stack is empty.
    SpriteTransform* TopTransform();
    int32_t GetTransformCount() const { return m_transformCount; }

    SpritePool& GetEmitterPool() { return m_emitters; }
    SpritePool& GetNodePool() { return m_nodes; }
    SpritePool& GetListNodePool() { return m_listNodes; }
    int32_t GetTransformStackCapacity() const { return m_transformCapacity; }

private:
    SpritePool m_emitters{kEmitterBytes};
    SpritePool m_nodes{kNodeBytes};
    SpritePool m_listNodes{kListNodeBytes};
    int32_t m_transformCapacity = 0;
    std::vector<void*> m_pointers;
    std::vector<SpriteDrawItem*> m_items;
    std::vector<SpriteDrawItem*> m_itemScratch;
    RecursiveLock m_drawLock;
    int32_t m_depthModes[3] = {0, 0, 4};
    int32_t m_itemCapacity = 0;
    uint32_t m_samplers[kSamplerCount];
    int32_t m_samplersReady = 0;
    int32_t m_techniques[kTechniqueCount] = {-1, -1, -1};
    int32_t m_initialized = 0;

    void RecomputeMargins();
    float m_screen[4] = {1280.0f, 720.0f, 0.0f, 0.0f};
    float m_viewport[4] = {0.0f, 0.0f, 1280.0f, 720.0f};
    float m_margins[6] = {};
    int64_t m_frameStep = int64_t{1} << 32;
    Matrix44 m_world = Matrix44::Identity();
    Matrix44 m_projection = Matrix44::Identity();
    Matrix44 m_combined = Matrix44::Identity();
    RecursiveLock m_spriteLock;
    std::vector<SpriteTransform> m_transforms;
    int32_t m_transformCount = 0;
    int32_t m_droppedPushes = 0;
    int32_t m_userValue = 0;
    SpriteCamera m_camera;
    float m_cameraDepth[3] = {};
    void RebuildCamera();
};

} // namespace Vantor
