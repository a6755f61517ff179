#pragma once
// A camera tied to one viewport: a shared holder owns the engine camera, an attached controller moves
// it each frame and Apply brings its matrices up to date for the viewport. Main thread only.

#include "engine/graphics/Camera.h"
#include "game/battle/Interpolator.h"

#include <cstdint>
#include <memory>

namespace Vantor {
struct StepState;
} // namespace Vantor
namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

// Owns one engine camera; shared between a viewport camera and its controllers.
class CameraHolder {
public:
    CameraHolder() = default;
    // A copy of the given camera (blended in with factor 1).
    explicit CameraHolder(const Camera& from) { camera.Interpolate(from, from, 1.0f); }

    Camera camera;
};

// Moves the camera of the holder it is attached to. Controllers keep only a weak reference: once
// the holder is gone they write nothing.
class CameraControllerBase {
public:
    virtual ~CameraControllerBase() = default;
    // One frame; the camera written, or null.
    virtual Camera* Update() = 0;
    // Called by Attach; nothing in the base.
    virtual void Reset() {}

    // Keeps a weak reference to the holder and the value, then Reset.
    void Attach(const std::shared_ptr<CameraHolder>& holder, int32_t value);
    // The camera while its holder lives, else null.
    Camera* GetCamera() const;
    int32_t GetValue() const { return m_value; }

protected:
    std::shared_ptr<CameraHolder> LockHolder() const { return m_holder.lock(); }

private:
    std::weak_ptr<CameraHolder> m_holder;
    int32_t m_value = 0;
};

// Moves eye, target and field of view of the camera along three interpolators.
class CameraAnimator : public CameraControllerBase {
public:
    // Steps by the game clock's frame time.
    Camera* Update() override;
    // Steps the three interpolators by dt and writes them into the camera (view and projection
    // marked changed); null, writing nothing, when the camera is gone.
    Camera* UpdateBy(float dt);
    // Each interpolator reaches the camera's present value at once.
    void Reset() override;

    VectorInterpolator eye;
    VectorInterpolator target;
    ScalarInterpolator fieldOfView;
};

// A vector glide along an ease curve: ease-in 2^(base^power) - 1, ease-out 2 - 2^((1 - base)^power),
// base = time / duration (1 when the duration is not above 0).
class EasedVectorInterpolator : public VectorInterpolator {
public:
    float Progress(float time, float duration) const override;

    float power = 1.0f;
    bool easeOut = false;
};

// Glides the camera's target to a point, lets it coast and slow down, keeps it inside a box, or
// blends in from another camera; the eye follows the target at an offset.
class CameraController : public CameraControllerBase {
public:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kGlide = 1;
    static constexpr int32_t kCoast = 2;
    static constexpr int32_t kBlend = 3;

    CameraController();

    Camera* Update() override;
    // One frame of dt seconds.
    Camera* UpdateBy(float dt);
    // Attaches the animator to this controller's camera, which resets it.
    void Reset() override;

    // Curve 0 linear, 1 eased in, 2 eased out (with `power`); other curves keep the active glide.
    void GlideTo(const Vector4& position, int32_t curve, float seconds, float power);
    // A zero direction or a speed not above 0 stops instead.
    void Coast(const Vector4& direction, float speed, float acceleration);
    // Blends from a copy of `from` to the camera's present state over 0.5 s; null is ignored.
    void BlendFrom(const std::shared_ptr<CameraHolder>& from);
    void Stop() { SetMode(kIdle); }
    void Restart();

    int32_t GetMode() const;
    // The mode's step state; a parent linked to it is reset whenever the mode changes.
    const std::shared_ptr<StepState>& GetModeState() const { return m_mode; }
    CameraAnimator& GetAnimator() { return m_animator; }
    VectorInterpolator* GetActiveGlide() const { return m_activeGlide; }
    const ScalarInterpolator& GetBlend() const { return m_blend; }

    Vector4 eyeOffset{0.0f, 0.0f, 1.0f, 0.0f};
    Vector4 boundsMinimum{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    Vector4 boundsMaximum{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    Vector4 normalisedPosition{1.0f, 1.0f, 1.0f, 1.0f};
    bool boundsOn = false;

private:
    void SetMode(int32_t mode);

    std::shared_ptr<StepState> m_mode;
    CameraAnimator m_animator;
    VectorInterpolator m_linearGlide;
    EasedVectorInterpolator m_easedGlide;
    VectorInterpolator* m_activeGlide = &m_linearGlide;
    Vector4 m_coastDirection;
    float m_coastSpeed = 0.0f;
    float m_coastAcceleration = 0.0f;
    std::shared_ptr<CameraHolder> m_blendFrom;
    std::shared_ptr<CameraHolder> m_blendTo;
    ScalarInterpolator m_blend;
};

class ViewportCamera {
public:
    // The aspect from the render manager's back buffer (16:9 without one).
    explicit ViewportCamera(int32_t viewport);
    // Viewport 2 is one view over two stacked halves: it uses viewport 0 and half the aspect.
    // `aspect` is the back buffer's width / height. Far plane 10000, projection marked changed.
    ViewportCamera(int32_t viewport, float aspect);
    virtual ~ViewportCamera() = default;

    // Forwards to the controller's update when there is one.
    virtual void Update();
    // Brings the camera's matrices up to date (dirty and not locked) and writes them into the render
    // manager's view of the viewport (the first view for an index outside the views; nothing
    // without views): frustum test by view mode, previous matrices saved, world identity, view and
    // projection copied and marked changed.
    virtual void Apply();
    // Writes the camera into a view: the frustum test by the view mode, the previous matrices, an
    // identity world, the camera's view and projection, and their changed marks.
    void ApplyTo(Kestra::EmDrawContext& view);

    // Stores the controller and, when not empty, attaches it with the viewport index as its value.
    void SetController(std::shared_ptr<CameraControllerBase> controller);
    CameraControllerBase* GetController() const { return m_controller.get(); }

    Camera* GetCamera() const { return m_holder != nullptr ? &m_holder->camera : nullptr; }
    const std::shared_ptr<CameraHolder>& GetHolder() const { return m_holder; }
    int32_t GetViewportIndex() const { return m_viewportIndex; }
    // The camera's eye, or (0, 0, 0, 0) without a camera; the target, or (1, 1, 1, 1).
    Vector4 GetEye() const;
    Vector4 GetTarget() const;

    int32_t viewMode = 0; // 0 switches the view's frustum test off

protected:
    std::shared_ptr<CameraHolder> m_holder;
    std::shared_ptr<CameraControllerBase> m_controller;
    int32_t m_viewportIndex = 0;
};

} // namespace Vantor::Velk
