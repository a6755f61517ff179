#include "game/resource/ViewportCamera.h"

#include "engine/core/Application.h"
#include "engine/core/StepState.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderManager.h"
#include "game/battle/ViewportFrustum.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

float CameraFrameTime() {
    Application* application = Application::GetInstance();
    return application != nullptr ? application->GetGameClock().GetDelta() : 0.0f;
}

float CameraBackBufferAspect() {
    const RenderManager& manager = RenderManager::GetInstance();
    return manager.GetWidth() > 0 && manager.GetHeight() > 0
               ? static_cast<float>(manager.GetWidth()) / static_cast<float>(manager.GetHeight())
               : 16.0f / 9.0f;
}

Vector4 CameraVectorAdd(const Vector4& a, const Vector4& b, float k) {
    return {a.x + b.x * k, a.y + b.y * k, a.z + b.z * k, a.w + b.w * k};
}

} // namespace

// ---- CameraAnimator ----

Camera* CameraAnimator::Update() {
    return UpdateBy(CameraFrameTime());
}

Camera* CameraAnimator::UpdateBy(float dt) {
    eye.Step(dt);
    target.Step(dt);
    fieldOfView.Step(dt);
    Camera* camera = GetCamera();
    if (camera == nullptr) {
        return nullptr;
    }
    camera->eye = eye.current;
    camera->target = target.current;
    camera->viewVolume.fieldOfView = fieldOfView.current;
    camera->dirty |= Camera::kDirtyAll;
    return camera;
}

void CameraAnimator::Reset() {
    if (Camera* camera = GetCamera()) {
        eye.Start(eye.current, camera->eye, 0.0f);
        target.Start(target.current, camera->target, 0.0f);
        fieldOfView.Start(fieldOfView.current, camera->viewVolume.fieldOfView, 0.0f);
    }
}

float EasedVectorInterpolator::Progress(float t, float d) const {
    const float base = d > 0.0f ? t / d : 1.0f;
    return easeOut ? 2.0f - std::pow(2.0f, std::pow(1.0f - base, power)) : std::pow(2.0f, std::pow(base, power)) - 1.0f;
}

// ---- CameraController ----

CameraController::CameraController() : m_mode(StepState::Create()) {}

int32_t CameraController::GetMode() const {
    return m_mode != nullptr ? m_mode->currentStep : kIdle;
}

void CameraController::SetMode(int32_t mode) {
    if (m_mode != nullptr) {
        m_mode->SetStep(mode);
    }
}

void CameraController::Reset() {
    if (std::shared_ptr<CameraHolder> holder = LockHolder()) {
        m_animator.Attach(holder, GetValue());
    }
}

void CameraController::GlideTo(const Vector4& position, int32_t curve, float seconds, float power) {
    if (curve == 0) {
        m_activeGlide = &m_linearGlide;
    } else if (curve == 1 || curve == 2) {
        m_easedGlide.easeOut = curve == 2;
        m_easedGlide.power = power;
        m_activeGlide = &m_easedGlide;
    }
    m_activeGlide->Start(m_animator.target.current, position, seconds);
    SetMode(kGlide);
}

void CameraController::Coast(const Vector4& direction, float speed, float acceleration) {
    if ((direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f && direction.w == 0.0f) ||
        !(speed > 0.0f)) {
        SetMode(kIdle);
        return;
    }
    m_coastDirection = direction;
    m_coastSpeed = speed;
    m_coastAcceleration = acceleration;
    SetMode(kCoast);
}

void CameraController::BlendFrom(const std::shared_ptr<CameraHolder>& from) {
    Camera* camera = GetCamera();
    if (from == nullptr || camera == nullptr) {
        return;
    }
    m_blendFrom = std::make_shared<CameraHolder>(from->camera);
    m_blendTo = std::make_shared<CameraHolder>(*camera);
    m_blend.Start(0.0f, 1.0f, 0.5f);
    SetMode(kBlend);
}

void CameraController::Restart() {
    switch (GetMode()) {
    case kGlide:
        m_activeGlide->Start(m_activeGlide->current, m_activeGlide->end, m_activeGlide->duration);
        break;
    case kCoast:
        SetMode(kIdle);
        break;
    case kBlend:
        m_blend.Start(m_blend.current, m_blend.end, m_blend.duration);
        break;
    default:
        break;
    }
}

Camera* CameraController::Update() {
    return UpdateBy(CameraFrameTime());
}

Camera* CameraController::UpdateBy(float dt) {
    Camera* camera = GetCamera();
    if (camera == nullptr) {
        return nullptr; // the holder is gone: nothing is written
    }
    bool done = false;
    switch (GetMode()) {
    case kGlide:
        m_activeGlide->Step(dt);
        m_animator.target.Retarget(m_activeGlide->current, 0.0f);
        done = m_activeGlide->progress >= 1.0f;
        break;
    case kCoast:
        m_coastSpeed += dt * m_coastAcceleration;
        if (!(m_coastSpeed > 0.0f)) {
            done = true;
        } else {
            m_animator.target.Retarget(CameraVectorAdd(m_animator.target.current, m_coastDirection, m_coastSpeed),
                                       0.0f);
        }
        break;
    case kBlend:
        m_blend.Step(dt);
        if (m_blendFrom != nullptr && m_blendTo != nullptr) {
            camera->Interpolate(m_blendFrom->camera, m_blendTo->camera, m_blend.current);
            m_animator.fieldOfView.Retarget(camera->viewVolume.fieldOfView, 0.0f);
            m_animator.target.Retarget(camera->target, 0.0f);
            m_animator.eye.Retarget(camera->eye, 0.0f);
        }
        done = m_blend.progress >= 1.0f;
        break;
    default:
        break;
    }
    if (done) {
        SetMode(kIdle);
    }
    if (boundsOn) {
        Vector4& t = m_animator.target.current;
        float* components[3] = {&t.x, &t.y, &t.z};
        const float minimum[3] = {boundsMinimum.x, boundsMinimum.y, boundsMinimum.z};
        const float maximum[3] = {boundsMaximum.x, boundsMaximum.y, boundsMaximum.z};
        float* normalised[3] = {&normalisedPosition.x, &normalisedPosition.y, &normalisedPosition.z};
        for (int i = 0; i < 3; ++i) {
            *components[i] = std::clamp(*components[i], std::min(minimum[i], maximum[i]), std::max(minimum[i], maximum[i]));
            *normalised[i] = minimum[i] != maximum[i] ? (*components[i] - minimum[i]) / (maximum[i] - minimum[i]) : 1.0f;
        }
        m_animator.target.end = t;
    }
    if (GetMode() == kBlend) {
        return camera; // the camera already holds the blended state
    }
    m_animator.eye.Retarget(CameraVectorAdd(m_animator.target.current, eyeOffset, 1.0f), 0.0f);
    return m_animator.UpdateBy(dt);
}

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

ViewportCamera::ViewportCamera(int32_t viewport) : ViewportCamera(viewport, CameraBackBufferAspect()) {}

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
    const RenderManager& manager = RenderManager::GetInstance();
    Kestra::EmDrawContext* view = manager.GetView(m_viewportIndex);
    if (view == nullptr) {
        view = manager.GetView(0); // an index outside the views uses the first one
    }
    if (view != nullptr) {
        ApplyTo(*view); // without views nothing is written
    }
}

void ViewportCamera::ApplyTo(Kestra::EmDrawContext& view) {
    Camera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    SetViewportFrustum(view.viewSettings, viewMode, camera->GetFrustum(), camera->view);
    ViewState& state = view.viewState;
    state.previousWorld = Matrix44::Identity();
    state.previousView = state.view;
    state.previousProjection = state.projection;
    state.world = Matrix44::Identity();
    state.view = camera->view;
    state.projection = camera->projection;
    state.matrixDirty |= 0x1u | 0x2u | 0x10u;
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
