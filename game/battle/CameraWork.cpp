#include "game/battle/CameraWork.h"

#include "engine/core/AngleMath.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleEffect.h"

#include <cmath>

namespace Vantor::Velk {

namespace {

constexpr Vector4 kIndexedWorkEyes[IndexedCameraWork::kCount] = {
    {0.0f, 7.0f, -17.0f, 1.0f},  {0.0f, 7.0f, -7.0f, 1.0f}, {24.16f, 8.0f, -17.0f, 1.0f}, {9.8f, 5.0f, -13.0f, 1.0f},
    {84.0f, 10.0f, 75.0f, 1.0f}, {0.0f, 5.0f, 9.0f, 1.0f},  {0.0f, 5.0f, -9.0f, 1.0f},
};
constexpr Vector4 kIndexedWorkTargets[IndexedCameraWork::kCount] = {
    {0.0f, 0.0f, -5.0f, 1.0f},  {0.0f, 0.0f, 5.0f, 1.0f}, {0.0f, 3.06f, -5.0f, 1.0f}, {1.5f, 0.0f, -2.5f, 1.0f},
    {0.0f, 42.0f, -35.0f, 1.0f}, {0.0f, 3.0f, -5.0f, 1.0f}, {0.0f, 3.0f, 5.0f, 1.0f},
};
constexpr float kTelephotoFov = 0.13962634f; // 8 degrees

Vector4 WorkAdd(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w};
}

// (x, y, z, 1) x m.
Vector4 WorkTransform(float x, float y, float z, const Matrix44& m) {
    Vector4 v{x, y, z, 1.0f};
    v.Transform(m);
    return v;
}

std::vector<Vector4>& StagePointList() {
    static std::vector<Vector4> points;
    return points;
}

// The orbit law shared by the effect and bone orbits: counts the angle frames down (advancing the
// angles while they ran) and reports whether the orbit is over.
bool StepOrbitAngles(int32_t* angleFrames, int32_t lengthFrames, float* a, float aStep, float* b, float bStep) {
    const int32_t before = *angleFrames;
    if (before > 0) {
        *a += aStep;
        *b += bStep;
    }
    --*angleFrames;
    return before <= 1 && lengthFrames <= 0;
}

// The rotation of the effect in the first manager that knows it (identity when none does).
Quaternion EffectRotationForWork(uint64_t effect) {
    for (int32_t index = 0; index < 2; ++index) {
        EffectManager* manager = BattleEffect::GetManager(index);
        if (const EffectInstance* instance = manager != nullptr ? manager->Get(effect) : nullptr) {
            return instance->rotation;
        }
    }
    return Quaternion{};
}

// The common start of the effect orbits: false (finished set) once the effect is gone; otherwise the
// effect's position, the radius stepped while its frames run, and the effect's rotation matrix.
bool StartEffectOrbit(uint64_t effect, bool* finished, Vector4* centre, float* radius, float radiusStep,
                      int32_t* radiusFrames, Matrix44* rotation) {
    if (*finished) {
        return false;
    }
    if (effect == 0 || BattleEffect::IsFinished(effect)) {
        *finished = true;
        return false;
    }
    *centre = {0.0f, 0.0f, 0.0f, 1.0f};
    BattleEffect::GetPosition(effect, centre);
    if (*radiusFrames > 0) {
        --*radiusFrames;
        *radius += radiusStep;
    }
    rotation->FromQuaternion(EffectRotationForWork(effect));
    return true;
}

} // namespace

void CameraWork::WriteEye(Camera* camera, const Vector4& eye) {
    camera->eye = eye;
    camera->dirty |= Camera::kDirtyView;
}

void CameraWork::WriteTarget(Camera* camera, const Vector4& target) {
    camera->target = target;
    camera->dirty |= Camera::kDirtyView;
}

Camera* StaticCameraWork::Update() {
    Camera* camera = GetCamera();
    if (camera != nullptr) {
        WriteEye(camera, m_eye);
        WriteTarget(camera, m_target);
    }
    return camera;
}

Camera* IndexedCameraWork::Update() {
    Camera* camera = GetCamera();
    if (camera != nullptr && index >= 0 && index < kCount) {
        WriteEye(camera, kIndexedWorkEyes[index]);
        WriteTarget(camera, kIndexedWorkTargets[index]);
    }
    return camera;
}

std::unique_ptr<CameraWork> CreateIndexedCameraWork(int32_t index) {
    if (index < 0 || index >= IndexedCameraWork::kCount) {
        LogPrint("Battle", "no indexed camera framing %d (0-6)", index);
        return nullptr;
    }
    return std::make_unique<IndexedCameraWork>(index);
}

Camera* FixedCameraWork::Update() {
    Camera* camera = GetCamera();
    if (camera != nullptr) {
        WriteEye(camera, {0.05f, 6.432f, -18.846f, 1.0f});
        WriteTarget(camera, {0.05f, 0.0f, -5.22f, 1.0f});
    }
    return camera;
}

std::unique_ptr<CameraWork> CreateFixedCameraWork(int32_t parameter) {
    auto work = std::make_unique<FixedCameraWork>();
    work->parameter = parameter;
    return work;
}

Camera* LensCameraWork::Update() {
    Camera* camera = GetCamera();
    if (camera != nullptr) {
        camera->eye = m_eye;
        camera->target = m_target;
        camera->up = up;
        camera->roll = 0.0f;
        camera->viewVolume.nearDistance = 0.1f;
        camera->viewVolume.farDistance = 10000.0f;
        camera->viewVolume.fieldOfView = fieldOfView * kDegreesToRadians;
        camera->dirty |= Camera::kDirtyAll;
    }
    return camera;
}

void LensCameraWork::SetWidePreset() {
    m_eye = {0.0f, 2.0f, 36.0f, 0.0f};
    m_target = {0.0f, 0.0f, 0.0f, 0.0f};
    up = {0.0f, 1.0f, 0.0f, 0.0f};
    fieldOfView = 40.0f;
}

void LensCameraWork::SetSidePreset(bool flag) {
    const float side = flag ? -1.0f : 1.0f;
    m_eye = {3.0f * side, 5.05f, 25.5f, 0.0f};
    m_target = {2.0f * side, 5.05f, 30.0f, 0.0f};
    up = {0.0f, 1.0f, 0.0f, 0.0f};
    fieldOfView = 23.0f;
}

void LensCameraWork::Push() {
    m_eye.y += 0.000277777785f;
    m_eye.z -= 0.230555549f;
    m_target.y += 0.0330555551f;
    fieldOfView += 0.0666666701f;
}

Camera* DollyCameraWork::Update() {
    Camera* camera = GetCamera();
    if (StepMovingEye(camera, &frames, &eye, velocity, &m_finished)) {
        WriteTarget(camera, target);
    }
    return camera;
}

Camera* DollyToBoneCameraWork::Update() {
    Camera* camera = GetCamera();
    if (StepMovingEye(camera, &frames, &eye, velocity, &m_finished) && model != nullptr) {
        WriteTarget(camera, model->GetBoneWorldPosition(bone));
    }
    return camera;
}

Camera* TruckCameraWork::Update() {
    Camera* camera = GetCamera();
    if (StepMovingEye(camera, &frames, &eye, velocity, &m_finished)) {
        WriteTarget(camera, WorkAdd(eye, lookOffset));
    }
    return camera;
}

bool CameraWork::StepMovingEye(Camera* camera, int32_t* frames, Vector4* eye, const Vector4& velocity,
                               bool* finished) {
    if (*frames <= 0) {
        *finished = true;
    }
    if (*finished || camera == nullptr) {
        return false;
    }
    --*frames;
    *eye = WorkAdd(*eye, velocity);
    WriteEye(camera, *eye);
    return true;
}

void TruckCameraWork::TurnOffset(float pitchDegrees, float yawDegrees) {
    Matrix44 turn = Matrix44::Identity();
    turn.RotateYAngle(yawDegrees * kDegreesToRadians);
    turn.RotateXAngle(pitchDegrees * kDegreesToRadians);
    lookOffset.Transform(turn);
}

Camera* PanCameraWork::Update() {
    Camera* camera = GetCamera();
    if (m_finished) {
        return camera;
    }
    if (eyeFrames > 0) {
        --eyeFrames;
        eye = WorkAdd(eye, velocity);
        Matrix44 m = Matrix44::Identity();
        m.RotateXAngle(pitch);
        m.RotateYAngle(yaw);
        if (camera != nullptr) {
            WriteEye(camera, eye);
            WriteTarget(camera, {eye.x - m.m[2][0], eye.y - m.m[2][1], eye.z - m.m[2][2], eye.w});
        }
    }
    if (angleFrames > 0) {
        --angleFrames;
        yaw += yawStep;
        pitch += pitchStep;
    }
    m_finished = eyeFrames <= 0 && angleFrames <= 0;
    return camera;
}

Camera* FollowEffectCameraWork::Update() {
    Camera* camera = GetCamera();
    if (m_finished) {
        return camera;
    }
    bool done = true;
    if (effect != 0 && !BattleEffect::IsFinished(effect)) {
        BattleEffect::GetPosition(effect, &target);
        done = false;
    }
    if (camera != nullptr) {
        WriteTarget(camera, target);
    }
    if (frames > 0) {
        --frames;
        eye = WorkAdd(eye, velocity);
        done = false;
    }
    if (camera != nullptr) {
        WriteEye(camera, eye);
    }
    m_finished = done;
    return camera;
}

Camera* OrbitEffectHeightCameraWork::Update() {
    Camera* camera = GetCamera();
    Vector4 centre;
    Matrix44 m;
    if (!StartEffectOrbit(effect, &m_finished, &centre, &radius, radiusStep, &radiusFrames, &m)) {
        return camera;
    }
    m.RotateYAngle(angle);
    Vector4 eye = WorkAdd(centre, WorkTransform(0.0f, 0.0f, radius, m));
    eye.y = height;
    if (camera != nullptr) {
        WriteTarget(camera, centre);
        WriteEye(camera, eye);
    }
    m_finished = StepOrbitAngles(&angleFrames, radiusFrames, &height, heightStep, &angle, angleStep);
    return camera;
}

Camera* OrbitEffectCameraWork::Update() {
    Camera* camera = GetCamera();
    Vector4 centre;
    Matrix44 m;
    if (!StartEffectOrbit(effect, &m_finished, &centre, &radius, radiusStep, &radiusFrames, &m)) {
        return camera;
    }
    m.RotateXAngle(angleX);
    m.RotateYAngle(angleY);
    if (camera != nullptr) {
        WriteTarget(camera, centre);
        WriteEye(camera, WorkAdd(centre, WorkTransform(0.0f, 0.0f, radius, m)));
    }
    m_finished = StepOrbitAngles(&angleFrames, radiusFrames, &angleX, angleXStep, &angleY, angleYStep);
    return camera;
}

Camera* OrbitBoneCameraWork::Update() {
    Camera* camera = GetCamera();
    if (m_finished || model == nullptr) {
        return camera;
    }
    const Vector4 point = model->GetBoneWorldPosition(bone);
    if (distanceFrames > 0) {
        --distanceFrames;
        distance += distanceStep;
    }
    float ax = 0.0f;
    float ay = 0.0f;
    float az = 0.0f;
    model->GetRotationAngles(&ax, &ay, &az);
    Matrix44 m;
    m.FromEulerAngles(ax, ay, az);
    m.RotateYAngle(angleY);
    m.RotateXAngle(angleX);
    if (camera != nullptr) {
        WriteTarget(camera, point);
        WriteEye(camera, WorkAdd(point, WorkTransform(0.0f, 0.0f, distance, m)));
    }
    m_finished = StepOrbitAngles(&angleFrames, distanceFrames, &angleX, angleXStep, &angleY, angleYStep);
    return camera;
}

Camera* ArcCameraWork::Update() {
    Camera* camera = GetCamera();
    if (frames <= 0) {
        m_finished = true;
    }
    if (stepCount < frames) {
        angle = startAngle + (endAngle - startAngle) * static_cast<float>(stepCount) / static_cast<float>(frames);
        Matrix44 m = Matrix44::Identity();
        m.RotateYAngle(angle);
        m.RotateXAngle(pitch);
        if (camera != nullptr) {
            WriteEye(camera, WorkAdd(WorkTransform(0.0f, 0.0f, radius, m), {centre.x, centre.y, centre.z, 0.0f}));
            WriteTarget(camera, centre);
        }
        ++stepCount;
    } else if (frames > 0) {
        m_finished = true;
    }
    return camera;
}

Camera* MotionCameraWork::Update() {
    Camera* camera = GetCamera();
    if (m_finished || player == nullptr) {
        return camera;
    }
    CameraMotionPlayer::Output output;
    if (player->Evaluate(player->GetFrame() + speed, &output) && camera != nullptr) {
        if ((output.mask & 0x1) != 0) {
            WriteEye(camera, output.eye);
        }
        if ((output.mask & 0x2) != 0) {
            WriteTarget(camera, output.target);
        }
        if ((output.mask & 0x4) != 0) {
            camera->roll = output.roll;
            camera->SetFieldOfView(output.fieldOfView);
            camera->dirty |= Camera::kDirtyView;
        }
    }
    return camera;
}

Camera* TelephotoCameraWork::Update() {
    Camera* camera = GetCamera();
    if (camera == nullptr) {
        return nullptr;
    }
    const bool odd = (parity & 1) != 0;
    if (mode == 0) {
        if (GetPlayerIndex() == 1) {
            targetOffset = {0.0f, -0.6f, 0.0f, 1.0f};
            eyeOffset = {0.0f, -0.6f, odd ? 45.0f : 50.0f, 1.0f};
            basePoint = {0.0f, -100.0f, 0.0f, 1.0f};
            mode = 1;
        } else {
            eyeOffset = {0.0f, 0.0f, 12.0f, 1.0f};
            targetOffset = {0.0f, 0.0f, 0.0f, 1.0f};
            basePoint = BattleStagePoints::GetPoint(0);
            mode = 2;
        }
        camera->SetFieldOfView(kTelephotoFov);
        WriteEye(camera, WorkAdd(eyeOffset, basePoint));
        WriteTarget(camera, WorkAdd(targetOffset, basePoint));
    } else if (mode == 2 && closeUpEnable != -1) {
        closeUpTarget = {10.0f, 7.0f, 0.0f, 1.0f};
        closeUpEye = {10.0f, 7.0f, odd ? 22.0f : 27.0f, 0.0f};
        WriteEye(camera, closeUpEye);
        WriteTarget(camera, closeUpTarget);
        camera->SetFieldOfView(kTelephotoFov);
    }
    return camera;
}

Camera* OverviewCameraWork::Update() {
    Camera* camera = GetCamera();
    if (BattleCamera* director = GetBattleDirector(GetPlayerIndex())) {
        director->fovFrames = 0;
        director->fovStep = 0.0f;
        director->SetFieldOfView(45.0f, 0);
        if (startToken) {
            startToken = false;
            director->eyeBlendFrames = director->targetBlendFrames = 240;
            director->eyeBlendWeight = director->targetBlendWeight = 1.0f;
            director->eyeBlendStep = director->targetBlendStep = 0.004166667f;
        }
    }
    if (camera != nullptr) {
        WriteTarget(camera, {0.0f, 0.0f, -3.0f, 1.0f});
        WriteEye(camera, {0.0f, 8.0f, -14.0f, 1.0f});
    }
    return camera;
}

Camera* TurntableCameraWork::Update() {
    Camera* camera = GetCamera();
    BattleCamera* director = GetBattleDirector(0);
    switch (state) {
    case 0:
        startEye = m_eye;
        startTarget = m_target;
        state = GetPlayerIndex() == 1 ? 3 : 1;
        return camera;
    case 1:
        if (camera == nullptr) {
            return nullptr;
        }
        if (director != nullptr && director->eyeBlendFrames != 0 && freeTurn != 1) {
            WriteEye(camera, startEye);
            WriteTarget(camera, startTarget);
        } else {
            if (autoTurn == 1) {
                turnAngle -= 0.01f;
            }
            const float t = turnAngle * kDegreesToRadians;
            WriteEye(camera, {m_eye.z * std::sin(t), m_eye.y, m_eye.z * std::cos(t), 1.0f});
            WriteTarget(camera, {m_target.z * std::sin(t), m_target.y, m_target.z * std::cos(t), 1.0f});
        }
        return camera;
    case 2:
        if (director != nullptr && director->eyeBlendFrames == 0) {
            director->ArmBlends(60);
            m_eye = startEye;
            m_target = startTarget;
            turnAngle = 0.0f;
            state = 1;
        } else if (camera != nullptr) {
            WriteEye(camera, m_eye);
            WriteTarget(camera, m_target);
        }
        return camera;
    default:
        if (camera != nullptr) {
            WriteEye(camera, m_eye);
            WriteTarget(camera, m_target);
        }
        return camera;
    }
}

SideDriftCameraWork::SideDriftCameraWork() {
    BattleManager* manager = GetBattleManager();
    if (manager != nullptr && (manager->GetState().flags & 0x1) != 0) {
        y = 30.3f;
        z = -23.0f;
    }
}

Camera* SideDriftCameraWork::Update() {
    Camera* camera = GetCamera();
    if (camera != nullptr) {
        WriteEye(camera, {x, y, z, 1.0f});
        WriteTarget(camera, {0.0f, y, z, 1.0f});
    }
    x += 0.015f;
    return camera;
}

void BattleStagePoints::SetPoints(std::vector<Vector4> points) {
    StagePointList() = std::move(points);
}

Vector4 BattleStagePoints::GetPoint(size_t index) {
    const std::vector<Vector4>& points = StagePointList();
    return index < points.size() ? points[index] : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

BattleCamera* GetBattleDirector(int32_t playerIndex) {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr || (playerIndex != 0 && playerIndex != 1)) {
        return nullptr;
    }
    return manager->GetState().directors[static_cast<size_t>(playerIndex)].get();
}

} // namespace Vantor::Velk
