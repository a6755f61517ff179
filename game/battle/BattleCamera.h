#pragma once
// The camera director of one player's battle view: each frame the current camera work places the
// camera, then the director layers its own effects on top: field-of-view animation, roll hold and
// easing, blends from the previous framing, one of shake, drift or sway, and mirroring for the other
// side of the field. Game thread only.

#include "engine/core/RandomGenerator.h"
#include "game/battle/CameraWork.h"
#include "game/resource/ViewportCamera.h"

#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class BattleCamera : public ViewportCamera {
public:
    static constexpr float kMaxFieldOfView = 175.0f; // degrees

    // Player view 0 or 1, or 2 for one view over two stacked halves; `aspect` of the render target.
    explicit BattleCamera(int32_t playerIndex, float aspect = 16.0f / 9.0f);
    ~BattleCamera() override;

    // One frame (see the director's order of steps).
    void Update() override;
    // Adds the sway's target offset while the sway runs, brings the camera up to date, hands it to the
    // game's camera slot of the player view, then restores the target.
    void Apply() override;
    void UpdateSway();

    // Takes ownership of the work (null leaves no work), attaches it, sets roll hold and clears the
    // keep flags.
    void SetWork(std::unique_ptr<CameraWork> work, int32_t rollHold);
    CameraWork* GetWork() const { return m_work; }

    // Degrees, capped at 175; 0 frames sets it at once, otherwise a linear animation.
    void SetFieldOfView(float degrees, int32_t frames);
    // A cubic curve to `end` degrees with control points at the two percentages of the way.
    void StartFieldOfViewCurve(float end, float firstPercent, float secondPercent, int32_t frames);
    // frames -1 shakes until cleared; mode 1 alternates up and down, other modes pick random angles.
    void StartShake(int32_t frames, int32_t mode, float amplitude, float decay);
    void StartSway(int32_t fullFrames, int32_t fadeFrames, float amplitude, float speed);
    // A spring offset of the view (null offset or stiffness <= 0 clears it).
    void SetDrift(const Vector4* offset, float stiffness, float damping);
    void SetEye(const Vector4& eye);
    void SetTarget(const Vector4& target);

    int32_t rollHold = 0;
    // Shake.
    int32_t shakeFrames = 0;
    int32_t shakeStep = 0;
    float shakeAmplitude = 0.0f;
    float shakeDecay = 0.0f;
    Vector4 savedEye;
    Vector4 savedTarget;
    int32_t shakePivotMode = 0;
    float shakePivotFraction = 0.0f;
    // Drift.
    float driftStiffness = 0.0f;
    float driftDamping = 0.0f;
    Vector4 driftOffset{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 driftAccumulated{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 driftVelocity{0.0f, 0.0f, 0.0f, 1.0f};
    // Sway.
    int32_t swayFullFrames = 0;
    int32_t swayFadeFrames = 0;
    int32_t swayFadeLength = 0;
    float swaySpeed = 0.0f;
    float swayPhaseB = 0.0f;
    float swayPhaseA = 0.0f;
    float swayAmplitude = 0.0f;
    Vector4 swayTargetOffset{0.0f, 0.0f, 0.0f, 1.0f};
    RandomGenerator random;
    // Roll easing (degrees).
    float rollCurrent = 0.0f;
    float rollStart = 0.0f;
    float rollEnd = 0.0f;
    float rollProgress = 0.0f;
    float rollSpeed = 0.0f;
    // Blends from the saved framing.
    int32_t eyeBlendFrames = 0;
    float eyeBlendWeight = 0.0f;
    float eyeBlendStep = 0.0f;
    int32_t targetBlendFrames = 0;
    float targetBlendWeight = 0.0f;
    float targetBlendStep = 0.0f;
    int32_t keepEye = 0;
    int32_t keepTarget = 0;
    int32_t mirrorX = 0;
    int32_t mirrorY = 0;
    int32_t mirrorZ = 0;
    // Field of view (degrees).
    float fovCurrent = 0.0f;
    float fovEnd = 0.0f;
    float fovStep = 0.0f;
    int32_t fovFrames = 0;
    float fovCurve[3] = {0.0f, 0.0f, 0.0f};
    float fovCurveProgress = 0.0f;
    float fovCurveStep = 0.0f;
    int32_t shakeVibration = 0;
    int32_t swayVibration = 0;

    // Arms both blends from the saved framing over `frames` frames (weight 1, step 1 / frames).
    void ArmBlends(int32_t frames);

private:
    void StepFieldOfView(Camera* camera);
    void StepBlend(Vector4* value, const Vector4& saved, int32_t* frames, float* weight, float* step);
    void StepShake(Camera* camera);
    void StepDrift();
    void StepRollEasing(Camera* camera);
    void ApplyMirror(Camera* camera);

    CameraWork* m_work = nullptr; // owned through the controller slot
};

} // namespace Vantor::Velk
