#pragma once
// A camera work: one framing rule of the battle camera. Each frame the director runs its update,
// which writes eye, target and sometimes the lens straight into the attached camera. The director
// owns the work until the next one replaces it. Main thread only.

#include "engine/core/Matrix44.h"
#include "game/resource/ViewportCamera.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class CameraWork : public CameraControllerBase {
public:
    virtual void SetEye(const Vector4& eye) { m_eye = eye; }
    virtual void SetTarget(const Vector4& target) { m_target = target; }
    virtual Vector4 GetEye() const { return m_eye; }
    virtual Vector4 GetTarget() const { return m_target; }
    bool IsFinished() const { return m_finished; }
    // The player view the work was attached for.
    int32_t GetPlayerIndex() const { return GetValue(); }

protected:
    // Writes the eye / target into the camera and marks its view changed.
    static void WriteEye(Camera* camera, const Vector4& eye);
    static void WriteTarget(Camera* camera, const Vector4& target);
    // The moving-eye law of the dolly kinds: finished once the frames are used up; otherwise one frame
    // less, the eye moved by the velocity and written. True when the eye moved.
    static bool StepMovingEye(Camera* camera, int32_t* frames, Vector4* eye, const Vector4& velocity, bool* finished);

    Vector4 m_eye{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 m_target{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_finished = false;
};

// Writes the eye and target fields every frame.
class StaticCameraWork : public CameraWork {
public:
    Camera* Update() override;
};

// One of seven fixed framings (tables of eye and target).
class IndexedCameraWork : public CameraWork {
public:
    static constexpr int32_t kCount = 7;
    explicit IndexedCameraWork(int32_t index) : index(index) {}
    Camera* Update() override;
    int32_t index = 0;
};
// Index 0-6; null (logged) for any other index.
std::unique_ptr<CameraWork> CreateIndexedCameraWork(int32_t index);

// The fixed preset framing; the parameter is kept without effect.
class FixedCameraWork : public CameraWork {
public:
    Camera* Update() override;
    int32_t unused = 0;
    int32_t parameter = 0;
};
std::unique_ptr<CameraWork> CreateFixedCameraWork(int32_t parameter);

// Eye, target and a full lens (up, roll 0, near 0.1, far 10000, field of view in degrees).
class LensCameraWork : public CameraWork {
public:
    Camera* Update() override;
    void SetWidePreset();
    void SetSidePreset(bool flag);
    // One frame of the slow push-in.
    void Push();
    Vector4 up{0.0f, 1.0f, 0.0f, 0.0f};
    float fieldOfView = 0.0f;
};

// Moves the eye by a velocity for a number of frames, looking at a fixed target.
class DollyCameraWork : public CameraWork {
public:
    Camera* Update() override;
    Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 velocity{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 target{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t frames = 0;
};

// What a camera work needs of a posed model: a bone's world position and the model's rotation.
class CameraBoneSource {
public:
    virtual ~CameraBoneSource() = default;
    // The world position of the named bone (the model's own answer for a bone it lacks).
    virtual Vector4 GetBoneWorldPosition(const std::string& bone) const = 0;
    // The model's rotation angles (radians, X then Y then Z).
    virtual void GetRotationAngles(float* x, float* y, float* z) const = 0;
};

// As the dolly for the eye, looking at a bone of a model.
class DollyToBoneCameraWork : public CameraWork {
public:
    Camera* Update() override;
    Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 velocity{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<CameraBoneSource> model;
    std::string bone;
    int32_t frames = 0;
};

// Moves the eye, looking along an offset that can be turned.
class TruckCameraWork : public CameraWork {
public:
    Camera* Update() override;
    // lookOffset = lookOffset x Ry(yaw) x Rx(pitch), degrees.
    void TurnOffset(float pitchDegrees, float yawDegrees);
    Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 velocity{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 lookOffset{0.0f, 0.0f, -1.0f, 1.0f};
    int32_t frames = 0;
};

// Moves the eye while the look direction turns.
class PanCameraWork : public CameraWork {
public:
    Camera* Update() override;
    int32_t eyeFrames = 0;
    Vector4 velocity{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t angleFrames = 0;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float yawStep = 0.0f;
    float pitchStep = 0.0f;
};

// Looks at an effect while it plays, moving the eye for a number of frames.
class FollowEffectCameraWork : public CameraWork {
public:
    Camera* Update() override;
    Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 velocity{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 target{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t frames = 0;
    uint64_t effect = 0;
};

// Circles an effect at a height.
class OrbitEffectHeightCameraWork : public CameraWork {
public:
    Camera* Update() override;
    uint64_t effect = 0;
    float angle = 0.0f;
    float radius = 0.0f;
    float radiusStep = 0.0f;
    int32_t radiusFrames = 0;
    float height = 0.0f;
    float heightStep = 0.0f;
    float angleStep = 0.0f;
    int32_t angleFrames = 0;
};

// Circles an effect about two axes.
class OrbitEffectCameraWork : public CameraWork {
public:
    Camera* Update() override;
    uint64_t effect = 0;
    float angleX = 0.0f;
    float angleY = 0.0f;
    float radius = 0.0f;
    float radiusStep = 0.0f;
    int32_t radiusFrames = 0;
    float angleXStep = 0.0f;
    float angleYStep = 0.0f;
    int32_t angleFrames = 0;
};

// Circles a bone of a model.
class OrbitBoneCameraWork : public CameraWork {
public:
    Camera* Update() override;
    std::shared_ptr<CameraBoneSource> model;
    std::string bone;
    float angleX = 0.0f;
    float angleY = 0.0f;
    float distance = 0.0f;
    float distanceStep = 0.0f;
    int32_t distanceFrames = 0;
    float angleXStep = 0.0f;
    float angleYStep = 0.0f;
    int32_t angleFrames = 0;
};

// Swings the eye along an arc around a centre in a fixed number of steps (the end angle itself is
// never reached).
class ArcCameraWork : public CameraWork {
public:
    Camera* Update() override;
    float angle = 0.0f;
    Vector4 centre{0.0f, 0.0f, 0.0f, 1.0f};
    float radius = 0.0f;
    float pitch = 0.0f;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    int32_t frames = 0;
    int32_t stepCount = 0;
};

// A camera animation: advanced by its speed each frame, it tells which of eye, target and lens it
// drives.
class CameraMotionPlayer {
public:
    struct Output {
        uint32_t mask = 0; // bit 0 eye, bit 1 target, bit 2 roll and field of view
        Vector4 eye;
        Vector4 target;
        float roll = 0.0f;
        float fieldOfView = 0.0f;
    };
    virtual ~CameraMotionPlayer() = default;
    virtual float GetFrame() const = 0;
    // Moves to the frame and evaluates it; false when the player is not playing.
    virtual bool Evaluate(float frame, Output* output) = 0;
};

// Follows a camera animation; never finishes by itself.
class MotionCameraWork : public CameraWork {
public:
    Camera* Update() override;
    std::unique_ptr<CameraMotionPlayer> player;
    float speed = 1.0f;
};

// The long-lens framing of the two player views, with an optional close-up.
class TelephotoCameraWork : public CameraWork {
public:
    Camera* Update() override;
    int32_t mode = 0;
    Vector4 eyeOffset;
    Vector4 targetOffset;
    Vector4 closeUpEye;
    Vector4 closeUpTarget;
    Vector4 basePoint;
    uint8_t parity = 0;
    int32_t closeUpEnable = -1;
    int32_t unused = 0;
};

class BattleCamera;

// The wide overview; the first update after a start token arms the director's 240-frame blends.
class OverviewCameraWork : public CameraWork {
public:
    Camera* Update() override;
    bool startToken = false;
    int32_t unused = 120;
};

// Turns the framing about the vertical axis; see its states.
class TurntableCameraWork : public CameraWork {
public:
    Camera* Update() override;
    int32_t state = 0;
    Vector4 startEye;
    Vector4 startTarget;
    float turnAngle = 0.0f; // degrees
    int32_t autoTurn = 1;
    int32_t freeTurn = 0;
};

// Drifts sideways for ever.
class SideDriftCameraWork : public CameraWork {
public:
    // The high framing when bit 0 of the battle state's flag word is set.
    SideDriftCameraWork();
    Camera* Update() override;
    float x = 10.0f;
    float y = 2.3f;
    float z = 0.0f;
};

// The stage's reference points; the first one places the telephoto framing. (0, 0, 0, 1) when the
// stage has none.
class BattleStagePoints {
public:
    static void SetPoints(std::vector<Vector4> points);
    static Vector4 GetPoint(size_t index);
};

// The director of a player view (0 or 1) of the current battle, or null.
BattleCamera* GetBattleDirector(int32_t playerIndex);

} // namespace Vantor::Velk
