#pragma once
// Fields: the force and motion modifiers a node attaches to each of its instances (drift,
// acceleration, radial pushes, spring, vortex, jitter, drag, converge). One object per field record
// of the node, from the factory's field pool.

#include "engine/effect/EmPtclRuntime.h"

namespace Vantor::Kestra {

// Field types.
enum EmPtclFieldType : uint8_t {
    kFieldTranslate = 4,
    kFieldAccelerate = 5,
    kFieldRadialTranslate = 6,
    kFieldRadialAccelerate = 7,
    kFieldSpring = 8,
    kFieldVortex = 9,
    kFieldJitter = 10,
    kFieldDrag = 11,
    kFieldConverge = 12,
};
inline constexpr uint8_t kFieldOnPlacements = 0x1;
inline constexpr uint8_t kFieldRelativeToParent = 0x2;

class EmPtclField : public EmPtclLink {
public:
    EmPtclField() = default;
    ~EmPtclField() = default;
    EmPtclField(const EmPtclField&) = delete;
    EmPtclField& operator=(const EmPtclField&) = delete;

    // Takes the first key values and draws the random offsets (one draw per track, in track order).
    void Initialize(const uint8_t* fieldRecord, EmPtclSpawnContext& context);
    // Evaluates the key tracks at the time into the base parameters.
    void EvaluateTracks(int32_t time);
    void Apply(EmPtclInstance* instance, EmPtclUpdateContext& update);

    // The effective parameter k (base + random offset).
    Vector4 Param(int k) const { return Add4(base[k], offsets[k]); }

    const uint8_t* record = nullptr;
    Vector4 base[3]{};
    Vector4 offsets[3]{};

private:
    void ApplyTranslate(EmPtclInstance& instance, const EmPtclUpdateContext& update);
    void ApplyAccelerate(EmPtclInstance& instance, const EmPtclUpdateContext& update);
    void ApplyRadial(EmPtclInstance& instance, const EmPtclUpdateContext& update, bool accelerate);
    void ApplySpring(EmPtclInstance& instance, const EmPtclUpdateContext& update);
    void ApplyVortex(EmPtclInstance& instance, const EmPtclUpdateContext& update);
    void ApplyJitter(EmPtclInstance& instance, EmPtclUpdateContext& update);
    void ApplyDrag(EmPtclInstance& instance, const EmPtclUpdateContext& update);
    void ApplyConverge(EmPtclInstance& instance, const EmPtclUpdateContext& update);
    // Adds the change to the instance, or (flag bit 0) s x change to every placement.
    void Move(EmPtclInstance& instance, const Vector4& dp, const Vector4& dv) const;
    uint8_t Flags() const { return record != nullptr ? record[1] : 0; }
};

} // namespace Vantor::Kestra
