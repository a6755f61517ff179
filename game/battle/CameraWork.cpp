#include "game/battle/CameraWork.h"

namespace Vantor::Velk {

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

} // namespace Vantor::Velk
