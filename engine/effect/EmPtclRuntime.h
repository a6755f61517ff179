#pragma once
// The two base families of a played effect's node tree: runtimes (one per node of the tree) and
// instances (one per spawned occurrence of a node), the contexts passed to them and the placement
// record. All objects come from the factory's pools; one played effect is used by one thread at a time.

#include "engine/core/Matrix44.h"
#include "engine/effect/EmPtclMotionUtil.h"
#include "engine/effect/EmPtclUtil.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {
class MaterialSet;
}

namespace Vantor::Kestra {

class EmDrawContext;
class EmParticle;
class EmPtclFactory;
class EmPtclTextureTable;
struct EmDebugSettings;

// Registry slot array of a registered resource, shared with the effects created from it. When the
// resource is unregistered it is marked released and its slots read as empty.
struct EmPtclSlotArray {
    std::vector<int32_t> slots;
    bool released = false;
};
using EmPtclSlotArrayRef = std::shared_ptr<EmPtclSlotArray>;

// The running texture-slot counter of one effect's creation (handed down the runtime tree).
struct EmPtclTextureCounter {
    int32_t next = 0;
    const EmPtclSlotArray* slots = nullptr;
};

struct EmPtclUpdateContext {
    int32_t step = 0x10000; // 16.16 frames advanced by this update
    float frameTime = 0.0f; // the engine's time per frame
    float deltaTime = 0.0f; // step in frames x frame time
    EmPtclRandomSource random;
};

// Spawn flags.
inline constexpr uint32_t kSpawnDeferred = 0x1;
inline constexpr uint32_t kSpawnUnderParticle = 0x2;

struct EmPtclSpawnContext : EmPtclUpdateContext {
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 velocity{0.0f, 0.0f, 0.0f, 1.0f};
    const uint8_t* node = nullptr;
    int32_t startDelay = 0;
    uint32_t flags = 0;
    EmParticle* owner = nullptr;
    EmPtclFactory* factory = nullptr;
    MaterialSet* materials = nullptr;
    EmPtclList* drawGroups = nullptr;

    // A context for a spawn during an update: the update's four fields, start position (0, 0, 0, 1).
    static EmPtclSpawnContext FromUpdate(const EmPtclUpdateContext& update, EmPtclFactory* factory);
};

// What the draw passes read: the draw context, the camera matrix (inverse world-view), the engine's
// draw statistics and texture table.
struct EmPtclDrawParams {
    EmDrawContext* context = nullptr;
    Matrix44 camera = Matrix44::Identity();
    uint64_t* drawStats = nullptr;
    EmPtclTextureTable* textures = nullptr;
};

// The transform of one played effect an instance is shown for.
struct EmPtclPlacement : EmPtclLink {
    Matrix44 matrix = Matrix44::Identity();
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 velocity{0.0f, 0.0f, 0.0f, 0.0f};
    EmParticle* owner = nullptr;

    // The owner's scale; a placement without owner counts as scale 0.
    float OwnerScale() const;
    // position + (local x owner scale) turned by the three orientation rows, w 1.
    Vector4 WorldPoint(const Vector4& local) const;
    // Copies the matrix and the values after it (not the links).
    void CopyDataFrom(const EmPtclPlacement& other) {
        matrix = other.matrix;
        position = other.position;
        velocity = other.velocity;
        owner = other.owner;
    }
};

// Instance states.
inline constexpr uint32_t kInstanceWaiting = 0;
inline constexpr uint32_t kInstanceAlive = 1;
inline constexpr uint32_t kInstanceEnded = 2;

class EmPtclInstance : public EmPtclLink {
public:
    EmPtclInstance() = default;
    virtual ~EmPtclInstance() = default;
    EmPtclInstance(const EmPtclInstance&) = delete;
    EmPtclInstance& operator=(const EmPtclInstance&) = delete;

    virtual int32_t Initialize(EmPtclSpawnContext& context, EmPtclInstance* parent);
    virtual void Clear() {}
    virtual void Update(EmPtclUpdateContext& update) { Advance(update); }
    virtual void UpdateNoRotation(EmPtclUpdateContext& update) { Advance(update); }
    virtual void EmitPoint(EmPtclSpawnContext& context) { (void)context; }
    virtual void DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) {
        (void)params;
        (void)settings;
    }
    // Appends the placement; returns the count before the append.
    virtual uint32_t AddPlacement(EmPtclPlacement* placement);
    virtual void Restart(EmPtclUpdateContext& update) { (void)update; }

    void Advance(const EmPtclUpdateContext& update);
    // Placement i, or the first one (with an assert line) past the list.
    EmPtclPlacement* GetPlacement(uint32_t index);
    // ((age x life reciprocal) >> 16) x 100, 16.16 percent of life.
    int32_t NormalizedTime() const;
    // Evaluates every field's tracks at the normalised time and applies it.
    void ApplyFields(EmPtclUpdateContext& update);

    EmPtclInstance* parent = nullptr;
    const uint8_t* node = nullptr;
    uint32_t state = kInstanceWaiting;
    float emissionTimer = 0.0f;
    int32_t age = 0;
    int32_t life = 0;
    int32_t lifeReciprocal = 0x10000;
    Vector4 velocity{};
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Matrix44 rotation = Matrix44::Identity();
    EmPtclList textureAnims;
    EmPtclList fields;
    EmPtclList placements;
};

// Runtime flags.
inline constexpr uint32_t kRuntimeRunFinishTest = 0x1;
inline constexpr uint32_t kRuntimeParticle = 0x2;
inline constexpr uint32_t kRuntimeStopping = 0x8;
inline constexpr uint32_t kRuntimeSpawned = 0x10;
inline constexpr uint32_t kRuntimeFinished = 0x20;
inline constexpr uint32_t kRuntimeHidden = 0x10000;

class EmPtclRuntime : public EmPtclLink {
public:
    EmPtclRuntime() = default;
    virtual ~EmPtclRuntime() = default;
    EmPtclRuntime(const EmPtclRuntime&) = delete;
    EmPtclRuntime& operator=(const EmPtclRuntime&) = delete;

    virtual int32_t Initialize(EmPtclSpawnContext& context, EmPtclTextureCounter* counter);
    virtual void ReleaseAll();
    virtual int32_t SpawnInstance(EmPtclSpawnContext& context, EmPtclInstance* parent) {
        (void)context;
        (void)parent;
        return 1;
    }
    virtual void Stop();
    virtual void Update(EmPtclUpdateContext& update) { UpdateChildren(update); }
    virtual void DrawDebug(const EmPtclDrawParams& params, const EmDebugSettings& settings);

    void UpdateChildren(EmPtclUpdateContext& update);
    int32_t TestFinished();
    void MarkSubtreeFinished();
    void MoveTo(const Matrix44& matrix, int32_t subtree);
    int32_t MovePlacement(const Matrix44& matrix, uint32_t index, int32_t subtree);
    int32_t SetVisibleByName(const char* name, int32_t visible);
    int32_t RestartByName(const char* name, EmPtclUpdateContext& update);
    uint32_t AddPlacementForEffect(EmParticle* owner);
    uint32_t CountInstances() const;
    // Releases one instance of this runtime (unlinks it first) and clears the parent links naming it.
    void ReleaseInstance(EmPtclInstance* instance);

    // Creates one deferred child runtime per child node of this runtime's node; 0 on failure.
    int32_t CreateChildRuntimes(const EmPtclSpawnContext& context, EmPtclTextureCounter* counter);
    // The start of a runtime that owns child runtimes: the base initialisation, the child runtimes,
    // and (unless the spawn is deferred) its first instance, whose first placement gets the
    // context's owner. 0 on failure.
    int32_t InitializeWithChildren(EmPtclSpawnContext& context, EmPtclTextureCounter* counter);

    const uint8_t* node = nullptr;
    EmPtclFactory* factory = nullptr;
    int32_t firstTextureSlot = -1;
    const EmPtclSlotArray* textureSlots = nullptr;
    MaterialSet* materials = nullptr;
    int32_t startDelay = 0;
    uint32_t flags = 0;
    EmPtclList instances;
    EmPtclList children;
};

template <typename T> inline T* ListItem(EmPtclLink* link) {
    return static_cast<T*>(link);
}

// A node of the draw lists: a draw group or batch (payload null, entries in its sub-list) or an
// entry (payload the particle runtime).
struct EmPtclDrawNode : EmPtclLink {
    void* payload = nullptr;
    uint32_t vertexCount = 0;
    EmPtclList entries;
};

// The particle runtimes register for drawing; their classes come with the particle kinds. This base
// estimates no vertices and never asks for a batch of its own.
class EmPtclParticleRuntime : public EmPtclRuntime {
public:
    // Vertices this runtime writes this frame.
    virtual uint32_t GetVertexEstimate() const { return 0; }
    // Non-zero when this runtime must start a batch of its own before joining the given one.
    virtual int32_t DrawsSeparately(const EmPtclList& batches, const EmPtclDrawNode& group, uint32_t key) const {
        (void)batches;
        (void)group;
        (void)key;
        return 0;
    }
};

// Draws one draw group or batch, carrying the running material index; draws nothing until the
// particle kinds bring their vertex writers.
namespace EmPtclDrawGroup {
void Draw(const EmPtclDrawNode& group, const EmPtclDrawParams& params, uint16_t* materialIndex);
}

} // namespace Vantor::Kestra
