#pragma once
// The shared default camera of the game root: made once the game shader pack is built, copied from by
// the model helpers and the form camera track. Created empty by GameRoot::CreateManagers; one
// process-wide instance. Main thread only.

#include <memory>

namespace Vantor {
class Camera;
}

namespace Vantor::Velk {

class DefaultCameraHolder {
public:
    static constexpr float kFieldOfView = 0.47123888f;

    DefaultCameraHolder();
    ~DefaultCameraHolder();
    DefaultCameraHolder(const DefaultCameraHolder&) = delete;
    DefaultCameraHolder& operator=(const DefaultCameraHolder&) = delete;

    static DefaultCameraHolder* GetInstance();

    // Makes the camera: eye (0, 0, -5), target the origin, up +y, vertical field of view kFieldOfView;
    // view and projection marked changed.
    void CreateCamera();
    // Nothing without a camera or a source; else remembers the source and copies its eye, target, up,
    // roll, field of view and its near and far distances, marking view and projection changed.
    void CopyFrom(const Vantor::Camera* source);

    Vantor::Camera* GetCamera() const { return camera.get(); }
    const Vantor::Camera* GetCopiedFrom() const { return copiedFrom; }

private:
    std::unique_ptr<Vantor::Camera> camera;
    const Vantor::Camera* copiedFrom = nullptr;
};

} // namespace Vantor::Velk
