#include "game/battle/BattleCamera.h"

#include "engine/core/AngleMath.h"
#include "engine/core/Quaternion.h"
#include "game/battle/BattleSession.h"
#include "game/resource/ControllerVibration.h"

#include <cmath>

namespace Vantor::Velk {

namespace {

constexpr float kDirectorTiny = 1.1920929e-7f;
constexpr float kDirectorRadiansToDegrees = 57.295776f;
constexpr float kShakeScale = 0.001953125f; // 2^-9

Vector4 DirectorSub(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w};
}

float DirectorLength(const Vector4& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// v turned by the unit quaternion q (q v q*).
Vector4 DirectorRotate(const Quaternion& q, const Vector4& v) {
    // t = 2 (u x v); v' = v + w t + u x t
    const float tx = 2.0f * (q.y * v.z - q.z * v.y);
    const float ty = 2.0f * (q.z * v.x - q.x * v.z);
    const float tz = 2.0f * (q.x * v.y - q.y * v.x);
    return {v.x + q.w * tx + (q.y * tz - q.z * ty), v.y + q.w * ty + (q.z * tx - q.x * tz),
            v.z + q.w * tz + (q.x * ty - q.y * tx), v.w};
}

// The rotation Rx(a) x Ry(b) x Rz(c) as a quaternion.
Quaternion DirectorEulerQuaternion(float a, float b, float c) {
    Matrix44 m;
    m.FromEulerAngles(a, b, c);
    Quaternion q;
    Quaternion::FromMatrix(&q, {{{m.m[0][0], m.m[0][1], m.m[0][2]},
                                 {m.m[1][0], m.m[1][1], m.m[1][2]},
                                 {m.m[2][0], m.m[2][1], m.m[2][2]}}});
    return q;
}

void StopDirectorVibration(int32_t* id) {
    if (*id != 0) {
        if (VibrationManager* vibration = VibrationManager::GetInstance()) {
            vibration->Stop(*id);
        }
        *id = 0;
    }
}

int32_t StartDirectorVibration(float strength, int32_t frames) {
    VibrationManager* vibration = VibrationManager::GetInstance();
    if (vibration == nullptr) {
        return 0;
    }
    const float seconds = frames < 0 ? 10.0f : static_cast<float>(frames) / 60.0f;
    return vibration->Start(strength, seconds);
}

} // namespace

BattleCamera::BattleCamera(int32_t playerIndex, float aspect) : ViewportCamera(playerIndex, aspect) {
    random.SetSeed(MakeClockSeed());
    Camera* camera = GetCamera();
    savedEye = camera->eye;
    savedTarget = camera->target;
    // The director starts from the camera's own lens, so that its per-frame write keeps it.
    fovCurrent = camera->GetFieldOfView() * kDirectorRadiansToDegrees;
    fovEnd = fovCurrent;
    SetWork(std::make_unique<StaticCameraWork>(), 0);
}

BattleCamera::~BattleCamera() {
    StopDirectorVibration(&shakeVibration);
    StopDirectorVibration(&swayVibration);
}

void BattleCamera::SetWork(std::unique_ptr<CameraWork> work, int32_t hold) {
    m_work = work.get();
    SetController(std::shared_ptr<CameraWork>(std::move(work)));
    rollHold = hold;
    keepEye = 0;
    keepTarget = 0;
}

void BattleCamera::SetEye(const Vector4& eye) {
    GetCamera()->eye = eye;
    GetCamera()->dirty |= Camera::kDirtyView;
}

void BattleCamera::SetTarget(const Vector4& target) {
    GetCamera()->target = target;
    GetCamera()->dirty |= Camera::kDirtyView;
}

void BattleCamera::ArmBlends(int32_t frames) {
    if (frames <= 0) {
        return;
    }
    eyeBlendFrames = targetBlendFrames = frames;
    eyeBlendWeight = targetBlendWeight = 1.0f;
    eyeBlendStep = targetBlendStep = 1.0f / static_cast<float>(frames);
}

void BattleCamera::StepFieldOfView(Camera* camera) {
    if (fovFrames > 0) {
        --fovFrames;
        if (fovStep != 0.0f) {
            fovCurrent += fovStep;
        } else {
            fovCurrent = CubicBezier(fovCurve[0], fovCurve[1], fovCurve[2], fovEnd, fovCurveProgress);
            fovCurveProgress += fovCurveStep;
        }
        if (fovFrames == 0) {
            fovCurrent = fovEnd;
            fovStep = 0.0f;
            fovCurve[0] = fovCurve[1] = fovCurve[2] = 0.0f;
            fovCurveProgress = 0.0f;
            fovCurveStep = 0.0f;
        }
    }
    camera->SetFieldOfView(fovCurrent * kDegreesToRadians);
}

void BattleCamera::StepBlend(Vector4* value, const Vector4& saved, int32_t* frames, float* weight, float* step) {
    if (*frames == 0) {
        return;
    }
    const float w = *weight;
    *value = {saved.x * w + value->x * (1.0f - w), saved.y * w + value->y * (1.0f - w),
              saved.z * w + value->z * (1.0f - w), saved.w * w + value->w * (1.0f - w)};
    *weight -= *step;
    if (*weight <= 0.0f) {
        *frames = 0;
        *weight = 0.0f;
    } else if (--*frames == 0) {
        *weight = 0.0f;
        *step = 0.0f;
    }
}

void BattleCamera::StepShake(Camera* camera) {
    float dx = 0.0f;
    float dy = 0.0f;
    if (shakeStep != 0) {
        dy = static_cast<float>(shakeStep);
        shakeStep = -shakeStep;
    } else {
        const float angle = random.NextFloat(); // radians as drawn
        dx = std::sin(angle);
        dy = std::cos(angle);
    }
    Vector4 offset{dx * shakeAmplitude, dy * shakeAmplitude, 0.0f, 0.0f};
    const Vector4 eye = camera->eye;
    Vector4 focus = camera->target;
    if (shakePivotMode == 1) {
        focus = {eye.x + (focus.x - eye.x) * shakePivotFraction, eye.y + (focus.y - eye.y) * shakePivotFraction,
                 eye.z + (focus.z - eye.z) * shakePivotFraction, focus.w};
    }
    const Vector4& r = ReferenceForward;
    const Vector4 d = DirectorSub(focus, eye);
    Vector4 h{r.x + d.x, r.y + d.y, r.z + d.z, 0.0f};
    const float hLength = DirectorLength(h);
    Quaternion q; // identity when r + d has no length (d straight against the reference)
    if (hLength > 0.0f) {
        h = {h.x / hLength, h.y / hLength, h.z / hLength, 0.0f};
        q = {r.y * h.z - r.z * h.y, r.z * h.x - r.x * h.z, r.x * h.y - r.y * h.x, r.x * h.x + r.y * h.y + r.z * h.z};
        q.Normalize();
    }
    offset = DirectorRotate(q, offset);
    const float scale = DirectorLength(DirectorSub(focus, savedEye)) * kShakeScale;
    offset = {offset.x * scale, offset.y * scale, offset.z * scale, 0.0f};
    camera->target = {focus.x + offset.x, focus.y + offset.y, focus.z + offset.z, focus.w};
    camera->eye = {eye.x + offset.x, eye.y + offset.y, eye.z + offset.z, eye.w};
    camera->dirty |= Camera::kDirtyView;

    shakeAmplitude -= shakeDecay;
    if (shakeAmplitude < 0.0f) {
        shakeAmplitude = 0.0f;
        shakeFrames = 0;
    }
    if (shakeFrames > 0 && --shakeFrames == 0) {
        shakeStep = 0;
        shakeAmplitude = 0.0f;
        shakeDecay = 0.0f;
    }
}

void BattleCamera::StepDrift() {
    const Vector4 x{(driftOffset.x - driftVelocity.x * driftStiffness) * driftDamping,
                    (driftOffset.y - driftVelocity.y * driftStiffness) * driftDamping,
                    (driftOffset.z - driftVelocity.z * driftStiffness) * driftDamping, driftOffset.w};
    driftOffset = x;
    driftVelocity = {x.x + driftVelocity.x, x.y + driftVelocity.y, x.z + driftVelocity.z, driftVelocity.w};
    driftAccumulated = {driftAccumulated.x + driftVelocity.x, driftAccumulated.y + driftVelocity.y,
                        driftAccumulated.z + driftVelocity.z, driftAccumulated.w};
    const auto squared = [](const Vector4& v) { return v.x * v.x + v.y * v.y + v.z * v.z; };
    if (squared(driftOffset) <= 1e-6f && squared(driftVelocity) <= 1e-6f) {
        driftStiffness = 0.0f;
        driftDamping = 0.0f;
    }
}

void BattleCamera::UpdateSway() {
    Camera* camera = GetCamera();
    float a = swayAmplitude;
    if (swayFullFrames == 0 && swayFadeLength > 0) {
        a = swayAmplitude * static_cast<float>(swayFadeFrames) / static_cast<float>(swayFadeLength);
    }
    a *= 0.5f;
    const Vector4 d = DirectorSub(camera->target, camera->eye);
    const float yaw = std::atan2(-d.x, -d.z);
    const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
    Quaternion view = DirectorEulerQuaternion(pitch, yaw, 0.0f);
    const uint32_t n = random.NextUInt();
    swayPhaseA += static_cast<float>(135u + n % 45u) / (swaySpeed + 1.0f);
    swayPhaseB += 60.0f / (swaySpeed * 0.1f + 1.0f);
    if (swayPhaseA > 360.0f) {
        swayPhaseA -= 360.0f;
    }
    if (swayPhaseB > 360.0f) {
        swayPhaseB -= 360.0f;
    }
    const float phaseA = swayPhaseA * kDegreesToRadians;
    const float phaseB = swayPhaseB * kDegreesToRadians;
    const Quaternion sway =
        DirectorEulerQuaternion(a * std::sin(phaseA) * std::sin(phaseB), a * std::cos(phaseA) * std::sin(phaseB), 0.0f);
    view.Multiply(sway);
    const Vector4 direction = DirectorRotate(view, {0.0f, 0.0f, -1.0f, 0.0f});
    const float length = DirectorLength(d);
    swayTargetOffset = {camera->eye.x + length * direction.x - camera->target.x,
                        camera->eye.y + length * direction.y - camera->target.y,
                        camera->eye.z + length * direction.z - camera->target.z, 1.0f};
    if (swayFullFrames > 0) {
        --swayFullFrames;
    } else if (swayFadeFrames > 0) {
        --swayFadeFrames;
    }
    if (swayFullFrames == 0 && swayFadeFrames == 0) {
        swayTargetOffset = {0.0f, 0.0f, 0.0f, 1.0f};
        swayAmplitude = 0.0f;
    }
}

void BattleCamera::StepRollEasing(Camera* camera) {
    if (rollSpeed <= 0.0f) {
        return;
    }
    rollCurrent = std::fabs(rollStart - rollEnd) < kDirectorTiny
                      ? rollEnd
                      : QuadraticBezier(rollStart, (rollStart + rollEnd) / 2.0f, rollEnd, rollProgress);
    rollProgress = std::min(rollProgress + rollSpeed, 1.0f);
    camera->roll = rollCurrent * kDegreesToRadians;
    camera->dirty |= Camera::kDirtyView;
    camera->Update();
}

void BattleCamera::ApplyMirror(Camera* camera) {
    if (mirrorX == 0 && mirrorY == 0 && mirrorZ == 0) {
        return;
    }
    Vector4 eye = camera->eye;
    Vector4 target = camera->target;
    float roll = rollCurrent;
    for (const auto& [flag, axis] : {std::pair{mirrorX, 0}, std::pair{mirrorY, 1}, std::pair{mirrorZ, 2}}) {
        if (flag == 0) {
            continue;
        }
        float* eyeValues[3] = {&eye.x, &eye.y, &eye.z};
        float* targetValues[3] = {&target.x, &target.y, &target.z};
        *eyeValues[axis] = -*eyeValues[axis];
        *targetValues[axis] = -*targetValues[axis];
        roll = -roll;
    }
    camera->eye = eye;
    camera->target = target;
    camera->roll = roll * kDegreesToRadians;
    camera->dirty |= Camera::kDirtyView;
    camera->Update();
}

void BattleCamera::Update() {
    Camera* camera = GetCamera();
    camera->eye = savedEye;
    camera->target = savedTarget;
    camera->dirty |= Camera::kDirtyView;

    StepFieldOfView(camera);

    if (m_work != nullptr) {
        const bool wasRunning = !m_work->IsFinished();
        m_work->Update();
        if (wasRunning && m_work->IsFinished()) {
            rollHold = 0;
        }
    }
    if (rollHold == 1) {
        rollStart = rollEnd = camera->roll * kDirectorRadiansToDegrees;
        rollProgress = 0.0f;
        rollSpeed = 1.0f;
    }
    if (keepEye != 0) {
        camera->eye = savedEye;
    }
    if (keepTarget != 0) {
        camera->target = savedTarget;
    }
    StepBlend(&camera->eye, savedEye, &eyeBlendFrames, &eyeBlendWeight, &eyeBlendStep);
    StepBlend(&camera->target, savedTarget, &targetBlendFrames, &targetBlendWeight, &targetBlendStep);
    camera->dirty |= Camera::kDirtyView;
    savedEye = camera->eye;
    savedTarget = camera->target;

    if (shakeFrames != 0) {
        StepShake(camera);
    } else if (driftStiffness > 0.0f) {
        StepDrift();
    } else if (swayFullFrames != 0 || swayFadeFrames != 0) {
        UpdateSway();
    }
    StepRollEasing(camera);
    ApplyMirror(camera);
}

void BattleCamera::Apply() {
    Camera* camera = GetCamera();
    const Vector4 target = camera->target;
    const bool swaying = swayFullFrames != 0 || swayFadeFrames != 0;
    if (swaying) {
        camera->target = {target.x + swayTargetOffset.x, target.y + swayTargetOffset.y,
                          target.z + swayTargetOffset.z, target.w};
        camera->dirty |= Camera::kDirtyView;
    }
    ViewportCamera::Apply();
    if (BattleSession* session = BattleSession::GetInstance(); session != nullptr && m_viewportIndex < 2) {
        session->SetBattleCamera(m_viewportIndex, camera);
    }
    if (swaying) {
        camera->target = target;
        camera->dirty |= Camera::kDirtyView;
    }
}

void BattleCamera::SetFieldOfView(float degrees, int32_t frames) {
    if (std::fabs(degrees * kDegreesToRadians - GetCamera()->GetFieldOfView()) < kDirectorTiny) {
        return;
    }
    degrees = std::min(degrees, kMaxFieldOfView);
    if (frames == 0) {
        fovCurrent = fovEnd = degrees;
        fovStep = 0.0f;
        fovFrames = 0;
        GetCamera()->SetFieldOfView(degrees * kDegreesToRadians);
        return;
    }
    fovStep = (degrees - fovEnd) / static_cast<float>(frames);
    fovEnd = degrees;
    fovFrames = frames;
}

void BattleCamera::StartFieldOfViewCurve(float end, float firstPercent, float secondPercent, int32_t frames) {
    if (frames == 0) {
        fovEnd = end;
        GetCamera()->SetFieldOfView(fovCurrent * kDegreesToRadians);
        return;
    }
    fovCurve[0] = fovCurrent;
    fovCurve[1] = fovCurrent + (end - fovCurrent) * firstPercent * 0.01f;
    fovCurve[2] = fovCurrent + (end - fovCurrent) * secondPercent * 0.01f;
    fovEnd = end;
    fovStep = 0.0f;
    fovCurveProgress = 0.0f;
    fovCurveStep = 1.0f / static_cast<float>(frames);
    fovFrames = frames;
}

void BattleCamera::StartShake(int32_t frames, int32_t mode, float amplitude, float decay) {
    shakeFrames = frames;
    shakeStep = mode == 1 ? 1 : 0;
    shakeAmplitude = amplitude;
    shakeDecay = decay;
    StopDirectorVibration(&shakeVibration);
    if (amplitude > 0.0f) {
        shakeVibration = StartDirectorVibration(amplitude / 30.0f, frames);
    }
}

void BattleCamera::StartSway(int32_t fullFrames, int32_t fadeFrames, float amplitude, float speed) {
    if ((fullFrames > 0 || fadeFrames > 0) && amplitude > 0.0f) {
        swayPhaseB = 0.0f;
        swaySpeed = speed;
        swayFullFrames = fullFrames;
        swayFadeFrames = fadeFrames;
        swayFadeLength = fadeFrames;
        swayAmplitude = amplitude;
        swayPhaseA = static_cast<float>(random.NextUInt() % 360u);
        swayTargetOffset = {0.0f, 0.0f, 0.0f, 1.0f};
        StopDirectorVibration(&swayVibration);
        swayVibration = StartDirectorVibration(amplitude * 20.0f, fullFrames);
        return;
    }
    swayFullFrames = swayFadeFrames = swayFadeLength = 0;
    swaySpeed = swayPhaseA = swayPhaseB = swayAmplitude = 0.0f;
    swayTargetOffset = {0.0f, 0.0f, 0.0f, 1.0f};
}

void BattleCamera::SetDrift(const Vector4* offset, float stiffness, float damping) {
    if (offset != nullptr && stiffness > 0.0f) {
        driftOffset = {offset->x, offset->y, offset->z, 1.0f};
        driftStiffness = stiffness;
        driftDamping = std::max(damping, 0.0f);
        driftVelocity = {0.0f, 0.0f, 0.0f, 1.0f};
        driftAccumulated = {-driftOffset.x / stiffness, -driftOffset.y / stiffness, -driftOffset.z / stiffness, 1.0f};
        return;
    }
    driftStiffness = driftDamping = 0.0f;
    driftOffset = driftAccumulated = driftVelocity = {0.0f, 0.0f, 0.0f, 1.0f};
}

} // namespace Vantor::Velk
