#include "game/resource/ViewportCamera.h"

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderManager.h"

namespace Vantor::Velk {

void CameraControllerBase::Attach(const std::shared_ptr<CameraHolder>& holder, int32_t value) {
    m_holder = holder;
    m_value = value;
    Reset();
}

Camera* CameraControllerBase::GetCamera() const {
    const std::shared_ptr<CameraHolder> holder = m_holder.lock();
    // The holder is kept alive by its viewport camera; a controller only borrows it.
    return holder != nullptr ? &holder->camera : nullptr;
}

ViewportCamera::ViewportCamera(int32_t viewport, float aspect)
    : m_holder(std::make_shared<CameraHolder>()), m_viewportIndex(viewport == 2 ? 0 : viewport) {
    Camera& camera = m_holder->camera;
    camera.viewVolume.aspect = viewport == 2 ? aspect / 2.0f : aspect;
    camera.viewVolume.farDistance = 10000.0f;
    camera.dirty |= Camera::kDirtyProjection | Camera::kDirtyViewVolume;
}

void ViewportCamera::Update() {
    if (m_controller != nullptr) {
        m_controller->Update();
    }
}

void ViewportCamera::Apply() {
    Camera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    if (!camera->IsLocked()) {
        camera->Update();
    }
    RenderManager& renderer = RenderManager::GetInstance();
    const int32_t index = m_viewportIndex < renderer.GetViewCount() ? m_viewportIndex : 0;
    if (Kestra::EmDrawContext* view = renderer.GetView(index)) {
        ApplyTo(*view);
    }
}

void ViewportCamera::ApplyTo(Kestra::EmDrawContext& view) {
    Camera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    constexpr uint32_t kFrustumTest = 0x8;
    ViewSettings& settings = view.viewSettings;
    if (viewMode == 0) {
        settings.flags &= ~kFrustumTest;
    } else {
        settings.flags |= kFrustumTest;
        settings.frustum = camera->viewVolume;
        settings.matrix = camera->view;
    }
    ViewState& state = view.viewState;
    state.previousWorld = Matrix44::Identity();
    state.previousView = state.view;
    state.previousProjection = state.projection;
    state.world = Matrix44::Identity();
    state.view = camera->view;
    state.projection = camera->projection;
    state.matrixDirty |= 0x1 | 0x2 | 0x10;
}

void ViewportCamera::SetController(std::shared_ptr<CameraControllerBase> controller) {
    m_controller = std::move(controller);
    if (m_controller != nullptr) {
        m_controller->Attach(m_holder, m_viewportIndex);
    }
}

Vector4 ViewportCamera::GetEye() const {
    return m_holder != nullptr ? m_holder->camera.eye : Vector4{};
}

Vector4 ViewportCamera::GetTarget() const {
    return m_holder != nullptr ? m_holder->camera.target : Vector4{1.0f, 1.0f, 1.0f, 1.0f};
}

} // namespace Vantor::Velk
