#include "game/battle/ChargeImpactEffect.h"

#include "game/battle/BattleParticleEffect.h"
#include "game/battle/EffectPackage.h"
#include "game/battle/BattleSession.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/effect/EmParticle.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/effect/EmpImage.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawContext.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kImpactEngineName = "ParticleEngine";
// The overlay camera and the draw state the effect is drawn with.
constexpr Vector4 kOverlayEye{0.0f, 0.0f, -6.0f, 1.0f};
constexpr Vector4 kOverlayTarget{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Vector4 kOverlayUp{0.0f, 1.0f, 0.0f, 0.0f};
constexpr float kOverlayFieldOfView = 0.7853982f;
constexpr int32_t kOverlayRenderMode = 8;
constexpr uint32_t kOverlayDrawFlags = ModelDrawFlag::kBindTextures | ModelDrawFlag::kExternalMaterials;
constexpr Vector4 kRecordPosition{-1.9f, -0.9f, 0.0f, 1.0f};

Camera* DefaultSceneCamera() {
    const BattleSession* session = BattleSession::GetInstance();
    return session != nullptr ? session->GetSceneCamera() : nullptr;
}

ChargeImpactEffect::CameraSource g_cameraSource = &DefaultSceneCamera;

Kestra::EmParticleEngine* ImpactEngine() {
    return Kestra::EmParticleEngineManager::GetInstance().FindEngine(kImpactEngineName);
}

// Rebuilds the camera's view unless it is locked and hands view and projection to the context.
void ApplyCamera(Camera& camera, Kestra::EmDrawContext* context) {
    camera.dirty |= Camera::kDirtyAll;
    if (!camera.IsLocked()) {
        camera.UpdateView();
    }
    context->viewState.view = camera.GetViewMatrix();
    context->viewState.projection = camera.GetProjectionMatrix();
    context->viewState.matrixDirty |= ViewDirty::kAllMatrices;
}

} // namespace

ChargeImpactEffect* ChargeImpactEffect::GetInstance() {
    return InstanceSlot<ChargeImpactEffect>::GetInstance();
}

std::unique_ptr<ChargeImpactEffect> ChargeImpactEffect::CreateInstance() {
    if (GetInstance() != nullptr) {
        return nullptr;
    }
    auto effect = std::make_unique<ChargeImpactEffect>();
    InstanceSlot<ChargeImpactEffect>::SetInstance(effect.get());
    return effect;
}

void ChargeImpactEffect::SetCameraSource(CameraSource source) {
    g_cameraSource = source != nullptr ? source : &DefaultSceneCamera;
}

ChargeImpactEffect::ChargeImpactEffect() : m_perfect(std::make_unique<EffectInstance>()) {
    Load(m_normal, kNormalPackagePath, Vector4{2.0f, 2.0f, 2.0f, 1.0f}, &m_normalData);
    Load(*m_perfect, kPerfectPackagePath, Vector4{1.0f, 1.0f, 1.0f, 1.0f}, &m_perfectData);
    BindMaterials(m_normal, true);
    BindMaterials(*m_perfect, true);
}

ChargeImpactEffect::~ChargeImpactEffect() {
    Destroy();
    InstanceSlot<ChargeImpactEffect>::ClearInstance(this);
}

void ChargeImpactEffect::Load(EffectInstance& record, const char* path, const Vector4& scale,
                              std::unique_ptr<Kestra::EmpImage>* data) {
    record.Reset();
    record.position = kRecordPosition;
    record.scale = scale;
    record.rotation = Quaternion();
    record.world = Matrix44::Identity();
    record.category = 0;
    record.slot = 0;
    record.effectId = 0;
    record.drawLayer = 0;
    record.path = path;
    record.file = std::make_unique<EffectFile>();
    EffectEmitterPart part;
    uint8_t* image = EffectPackage::LoadParticlePackage(path, &part);
    if (image == nullptr) {
        LogPrint("Effect", "charge impact %s: no effect", path);
        return;
    }
    auto loaded = std::make_unique<Kestra::EmpImage>(image, part.particleFile->size());
    if (!loaded->IsValid()) {
        LogPrint("Effect", "charge impact %s: particle image refused", path);
        return;
    }
    record.file->emitters.push_back(std::move(part));
    *data = std::move(loaded);
}

void ChargeImpactEffect::BindMaterials(EffectInstance& record, bool bind) {
    Kestra::EmParticleEngine* engine = ImpactEngine();
    if (engine == nullptr || record.file == nullptr || record.file->emitters.empty()) {
        return;
    }
    MaterialSet* materials = record.file->emitters.front().materials.get();
    if (materials == nullptr) {
        return;
    }
    for (const Kestra::EmpImage* data : {m_normalData.get(), m_perfectData.get()}) {
        if (data == nullptr) {
            continue;
        }
        if (bind) {
            engine->RegisterResource(1, materials, data);
        } else {
            engine->UnregisterResource(materials, data);
        }
    }
}

void ChargeImpactEffect::DestroyRecord(EffectInstance& record) {
    record.effect.reset();
    BindMaterials(record, false);
    record.Release();
}

void ChargeImpactEffect::Destroy() {
    if (m_perfect != nullptr) {
        DestroyRecord(*m_perfect);
    }
    DestroyRecord(m_normal);
    m_normalData.reset();
    m_perfectData.reset();
}

void ChargeImpactEffect::PlayNormal() {
    Play(kNormal);
}

void ChargeImpactEffect::PlayPerfect() {
    Play(kPerfect);
}

void ChargeImpactEffect::Play(int32_t variant) {
    m_variant = variant;
    Kestra::EmpImage* data = (variant == kPerfect ? m_perfectData : m_normalData).get();
    EffectInstance& record = GetRecord(variant);
    if (data == nullptr || record.effect != nullptr || record.file == nullptr || record.file->emitters.empty()) {
        return;
    }
    EffectEmitterPart& part = record.file->emitters.front();
    record.effect = BattleParticleEffect::CreateOnImage(ImpactEngine(), data, part.materials.get(), 1.0f);
    record.flags = 0;
}

void ChargeImpactEffect::UpdateMatrix(EffectInstance& record) {
    if (!record.world.Equals(Matrix44::Identity())) {
        record.effect->SetMatrix(record.world, 1);
        return;
    }
    Matrix44 world = Matrix44::Identity();
    world.m[0][0] = record.scale.x;
    world.m[1][1] = record.scale.y;
    world.m[2][2] = record.scale.z;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    record.rotation.ToEulerAngles(&a, &b, &c);
    world.RotateXAngle(a);
    world.RotateYAngle(b);
    world.RotateZAngle(c);
    Matrix44::Translate(&world, world, record.position.x, record.position.y, record.position.z);
    record.effect->SetMatrix(world, 1);
}

void ChargeImpactEffect::Update() {
    if (m_variant == kNone) {
        return;
    }
    EffectInstance& record = GetRecord(m_variant);
    if (record.effect == nullptr) {
        return;
    }
    UpdateMatrix(record);
    record.effect->Update();
    if (record.effect->IsFinished()) {
        record.flags |= kRecordFinished;
    }
    if (record.life > 0 && --record.life == 0) {
        record.flags |= kRecordFinished;
    }
    if ((record.flags & kRecordFinished) != 0) {
        record.effect.reset();
    }
}

void ChargeImpactEffect::Draw(Kestra::EmDrawContext* context) {
    if (context == nullptr || m_variant == kNone) {
        return;
    }
    EffectInstance& record = GetRecord(m_variant);
    if (record.effect == nullptr) {
        return;
    }
    const uint32_t savedFlags = context->modelDrawFlags & kOverlayDrawFlags;
    context->modelDrawFlags |= kOverlayDrawFlags;
    if (record.file != nullptr && !record.file->emitters.empty()) {
        context->currentTexturePack = record.file->emitters.front().textures.get();
        context->currentMaterialSet = record.file->emitters.front().materials.get();
    }
    Camera* camera = g_cameraSource();
    Vector4 savedEye;
    Vector4 savedTarget;
    Vector4 savedUp;
    float savedRoll = 0.0f;
    float savedFieldOfView = 0.0f;
    if (camera != nullptr) {
        savedEye = camera->eye;
        savedTarget = camera->target;
        savedFieldOfView = camera->GetFieldOfView();
        // Up and roll too: a rolled battle camera would otherwise turn the overlay with it.
        savedUp = camera->up;
        savedRoll = camera->roll;
        camera->eye = kOverlayEye;
        camera->target = kOverlayTarget;
        camera->up = kOverlayUp;
        camera->roll = 0.0f;
        camera->SetFieldOfView(kOverlayFieldOfView);
        context->viewState.world = Matrix44::Identity();
        ApplyCamera(*camera, context);
    }
    const int32_t savedMode = context->viewSettings.value;
    context->viewSettings.value = kOverlayRenderMode;
    if (!record.effect->IsFinished() && (record.flags & kRecordFinished) == 0) {
        record.effect->Draw(context);
    }
    context->viewSettings.value = savedMode;
    if (camera != nullptr) {
        camera->SetFieldOfView(savedFieldOfView);
        camera->eye = savedEye;
        camera->target = savedTarget;
        camera->up = savedUp;
        camera->roll = savedRoll;
        ApplyCamera(*camera, context);
    }
    context->modelDrawFlags = (context->modelDrawFlags & ~kOverlayDrawFlags) | savedFlags;
}

} // namespace Vantor::Velk
