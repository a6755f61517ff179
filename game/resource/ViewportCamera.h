#pragma once
// A camera tied to one viewport: a shared holder owns the engine camera, an attached controller moves
// it each frame and Apply brings its matrices up to date for the viewport. Main thread only.

#include "engine/graphics/Camera.h"

#include <cstdint>
#include <memory>

namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

// Owns one engine camera; shared between a viewport camera and its controllers.
class CameraHolder {
public:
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

private:
    std::weak_ptr<CameraHolder> m_holder;
    int32_t m_value = 0;
};

class ViewportCamera {
public:
    // Viewport 2 is one view over two stacked halves: it uses viewport 0 and half the aspect.
    // `aspect` is the back buffer's width / height. Far plane 10000, projection marked changed.
    ViewportCamera(int32_t viewport, float aspect);
    virtual ~ViewportCamera() = default;

    // Forwards to the controller's update when there is one.
    virtual void Update();
    // Brings the camera's matrices up to date (dirty and not locked) and writes them into the render
    // manager's view of the viewport (the first view when the index is beyond the views).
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
