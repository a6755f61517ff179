#pragma once
// A camera work: one framing rule of the battle camera. Each frame the director runs its update,
// which writes eye, target and sometimes the lens straight into the attached camera. The director
// owns the work until the next one replaces it. Main thread only.

#include "engine/core/Matrix44.h"
#include "game/resource/ViewportCamera.h"

#include <cstdint>
#include <memory>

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

    Vector4 m_eye{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 m_target{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_finished = false;
};

// Writes the eye and target fields every frame.
class StaticCameraWork : public CameraWork {
public:
    Camera* Update() override;
};

} // namespace Vantor::Velk
