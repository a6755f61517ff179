#include "game/spine/DefaultCameraHolder.h"

#include "engine/core/InstanceSlot.h"
#include "engine/graphics/Camera.h"

namespace Vantor::Velk {

DefaultCameraHolder::DefaultCameraHolder() {
    InstanceSlot<DefaultCameraHolder>::SetInstance(this);
}

DefaultCameraHolder::~DefaultCameraHolder() {
    InstanceSlot<DefaultCameraHolder>::ClearInstance(this);
}

DefaultCameraHolder* DefaultCameraHolder::GetInstance() {
    return InstanceSlot<DefaultCameraHolder>::GetInstance();
}

void DefaultCameraHolder::CreateCamera() {
    camera = std::make_unique<Vantor::Camera>();
    camera->eye = {0.0f, 0.0f, -5.0f, 1.0f};
    camera->target = {0.0f, 0.0f, 0.0f, 1.0f};
    camera->up = {0.0f, 1.0f, 0.0f, 1.0f};
    camera->SetFieldOfView(kFieldOfView);
    camera->dirty |= Vantor::Camera::kDirtyView | Vantor::Camera::kDirtyProjection;
}

void DefaultCameraHolder::CopyFrom(const Vantor::Camera* source) {
    if (!camera || source == nullptr) {
        return;
    }
    copiedFrom = source;
    camera->eye = source->eye;
    camera->target = source->target;
    camera->up = source->up;
    camera->roll = source->roll;
    camera->viewVolume.fieldOfView = source->viewVolume.fieldOfView;
    camera->viewVolume.nearDistance = source->viewVolume.nearDistance;
    camera->viewVolume.farDistance = source->viewVolume.farDistance;
    camera->dirty |= Vantor::Camera::kDirtyView | Vantor::Camera::kDirtyProjection;
}

} // namespace Vantor::Velk
