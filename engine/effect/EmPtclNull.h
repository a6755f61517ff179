#pragma once
// Null nodes: moving, rotating frames that spawn the instances of their child nodes, each at its own
// start delay after the null instance started.

#include "engine/effect/EmPtclRuntime.h"

namespace Vantor::Kestra {

// Property vectors addressed by the node's key tracks.
inline constexpr int kNullVectorCount = 9;
inline constexpr int kVecOffset = 0;
inline constexpr int kVecRotation = 1;
inline constexpr int kVecShape = 2;
inline constexpr int kVecShapeExtent = 3;
inline constexpr int kVecRandomOffset = 5;
inline constexpr int kVecRandomRotation = 6;
inline constexpr int kVecRandomShape = 7;
inline constexpr int kVecRandomExtent = 8;

class EmPtclNullInstance : public EmPtclInstance {
public:
    int32_t Initialize(EmPtclSpawnContext& context, EmPtclInstance* parent) override;
    void Update(EmPtclUpdateContext& update) override { UpdateMotion(update, true); }
    void UpdateNoRotation(EmPtclUpdateContext& update) override { UpdateMotion(update, false); }
    void EmitPoint(EmPtclSpawnContext& context) override;
    void DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) override;
    void Restart(EmPtclUpdateContext& update) override;

    // Steps of the update: advance, fields, tracks, position; with `full` also the placements and
    // the rotation matrix.
    void UpdateMotion(EmPtclUpdateContext& update, bool full);
    // The rotation matrix from the Euler angles (degrees) of vectors 1 + 6, or along the velocity.
    void BuildRotation(bool initial);
    // Offset and rotation back to the node's base values (the position follows the offset).
    void RestartBase();

    Vector4 vectors[kNullVectorCount]{};
};

class EmPtclNullRuntime : public EmPtclRuntime {
public:
    int32_t Initialize(EmPtclSpawnContext& context, EmPtclTextureCounter* counter) override;
    int32_t SpawnInstance(EmPtclSpawnContext& context, EmPtclInstance* parent) override;
    void Update(EmPtclUpdateContext& update) override;
    void DrawDebug(const EmPtclDrawParams& params, const EmDebugSettings& settings) override;

    int32_t SpawnDueChildren(EmPtclInstance* instance, EmPtclUpdateContext& update);
    void SpawnOnEnd(EmPtclInstance* instance, EmPtclUpdateContext& update);
};

// Sets the debug render state of the gizmos on the context (blending off, alpha test off, depth off).
void SetDebugRenderState(EmDrawContext* context);

} // namespace Vantor::Kestra
