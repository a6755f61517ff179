#pragma once
// Emitters: nodes that spawn the instances of their child nodes from a shape (cone, sphere, ring or
// rectangle outline, disc or rectangle area, mesh vertices), at intervals or at a rate per frame.

#include "engine/effect/EmPtclNull.h"

namespace Vantor::Kestra {

class EmPtclEmitterInstance : public EmPtclNullInstance {
public:
    int32_t Initialize(EmPtclSpawnContext& context, EmPtclInstance* parent) override;
    void Update(EmPtclUpdateContext& update) override;
    void UpdateNoRotation(EmPtclUpdateContext& update) override;
    void Restart(EmPtclUpdateContext& update) override;
    void EmitPoint(EmPtclSpawnContext& context) override { (void)context; }

    // Children to emit in this step (interval or rate mode).
    int32_t NextEmitCount(EmPtclUpdateContext& update);
    // "distance", then "speed" of one child.
    void DrawDistanceAndSpeed(EmPtclRandomSource& random, float* distance, float* speed) const;
    // Writes position P + shape point + dir x distance and velocity dir x speed.
    void PlaceChild(EmPtclSpawnContext& context, const Vector4& shapePoint, const Vector4& dir, float distance,
                    float speed) const;

protected:
    void RestartEmitterBase();
};

class EmPtclConeEmitter : public EmPtclEmitterInstance {
public:
    int32_t Initialize(EmPtclSpawnContext& context, EmPtclInstance* parent) override;
    void EmitPoint(EmPtclSpawnContext& context) override;
    void DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) override;
    void Restart(EmPtclUpdateContext& update) override;
};

class EmPtclSphereEmitter : public EmPtclEmitterInstance {
public:
    void EmitPoint(EmPtclSpawnContext& context) override;
    void DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) override;
};

class EmPtclRingEmitter : public EmPtclEmitterInstance {
public:
    int32_t Initialize(EmPtclSpawnContext& context, EmPtclInstance* parent) override;
    void EmitPoint(EmPtclSpawnContext& context) override;
    void DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) override;
    void Restart(EmPtclUpdateContext& update) override;

    Vector4 CirclePoint(EmPtclRandomSource& random);
    Vector4 RectanglePoint(EmPtclRandomSource& random);
    // The tilted +Y of a shape point (one draw).
    Vector4 TiltedDirection(const Vector4& point, EmPtclRandomSource& random) const;

    float phase = 0.0f;
};

class EmPtclAreaEmitter : public EmPtclRingEmitter {
public:
    int32_t Initialize(EmPtclSpawnContext& context, EmPtclInstance* parent) override;
    void EmitPoint(EmPtclSpawnContext& context) override;
    void Restart(EmPtclUpdateContext& update) override;
};

class EmPtclMeshEmitter : public EmPtclEmitterInstance {
public:
    int32_t Initialize(EmPtclSpawnContext& context, EmPtclInstance* parent) override;
    void EmitPoint(EmPtclSpawnContext& context) override;
    void DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) override;
    void Restart(EmPtclUpdateContext& update) override;

    const uint8_t* mesh = nullptr;
    bool loggedEmpty = false;
};

class EmPtclEmitterRuntime : public EmPtclRuntime {
public:
    int32_t Initialize(EmPtclSpawnContext& context, EmPtclTextureCounter* counter) override;
    int32_t SpawnInstance(EmPtclSpawnContext& context, EmPtclInstance* parent) override;
    void Update(EmPtclUpdateContext& update) override;
    void DrawDebug(const EmPtclDrawParams& params, const EmDebugSettings& settings) override;

    int32_t EmitChildren(EmPtclEmitterInstance* instance, EmPtclUpdateContext& update);
    void EmitOnEnd(EmPtclEmitterInstance* instance, EmPtclUpdateContext& update);
    int32_t IsShapeVisible(const EmDebugSettings& settings) const;
};

// Gizmo parameters (world space) of the emitter shapes, computed for one placement.
struct EmConeGizmo {
    Vector4 apex;
    Vector4 axis; // E1 through the placement rows, times h
    float radius = 0.0f;
};
struct EmSphereGizmo {
    Vector4 centre;
    float radius = 0.0f;
    int32_t segments = 16;
};
struct EmRingGizmo {
    Vector4 centre;
    Vector4 axisA; // circle: row 0 x g; rectangle: half extent along row 0
    Vector4 axisB; // circle: row 2 x g; rectangle: half extent along row 2
    bool rectangle = false;
    int32_t segments = 16;
};
EmConeGizmo MakeConeGizmo(const EmPtclEmitterInstance& instance, const EmPtclPlacement& placement);
EmSphereGizmo MakeSphereGizmo(const EmPtclEmitterInstance& instance, const EmPtclPlacement& placement);
EmRingGizmo MakeRingGizmo(const EmPtclRingEmitter& instance, const EmPtclPlacement& placement);
// The mesh outline's world matrix: the instance's rotation rows scaled by (scale + its random part) x
// the owner's scale, translated by the instance position, times the placement matrix, whose
// translation is replaced by the placement position.
Matrix44 MakeMeshGizmoWorld(const EmPtclEmitterInstance& instance, const EmPtclPlacement& placement);

} // namespace Vantor::Kestra
