#include "game/render/EffectManager.h"

#include "game/resource/form/FormDrawLayer.h"

#include "engine/graphics/Animation.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/Model.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

EffectManager::TableEffectFactory& TableEffectFactorySlot() {
    static EffectManager::TableEffectFactory factory;
    return factory;
}

EffectManager::CameraSource& EffectCameraSourceSlot() {
    static EffectManager::CameraSource source;
    return source;
}

EffectManager::PausedQuery& EffectPausedQuerySlot() {
    static EffectManager::PausedQuery query;
    return query;
}

// The single-precision sine of pi, and the half turn about Y of the camera-facing matrix.
constexpr float kEffectSinePi = -8.742278e-08f;
constexpr float kEffectHalfTurnSine = 2.4335929e-08f;

// Removes and releases the killed instances of a list, in list order.
void SweepKilledEffectInstances(std::vector<EffectInstance*>* list) {
    auto kept = list->begin();
    for (EffectInstance* instance : *list) {
        if ((instance->flags & kEffectKill) != 0) {
            instance->Release();
        } else {
            *kept++ = instance;
        }
    }
    list->erase(kept, list->end());
}

bool EffectInstanceHasFinishedPart(const EffectInstance& instance) {
    if (instance.effect != nullptr && instance.effect->IsFinished()) {
        return true;
    }
    if (instance.file != nullptr) {
        for (const EffectEmitterPart& part : instance.file->emitters) {
            if (part.effect != nullptr && part.effect->IsFinished()) {
                return true;
            }
        }
    }
    return false;
}

// Advances a model part's clip by `speed` frames in 16.16 fixed point, held at the start of its last
// frame, evaluates it and applies the result to the part's model, whose bones the pose left
// uncomputed are then computed.
void AdvanceEffectAnimation(EffectModelPart& part) {
    Animation& player = *part.animation;
    const int32_t count = player.GetFrameCount();
    if (count <= 0) {
        return;
    }
    const uint32_t time = player.GetTime();
    float t = static_cast<float>(time >> 16) + static_cast<float>(time & 0xFFFFu) / 65535.0f + part.speed;
    t = std::clamp(t, 0.0f, static_cast<float>(count));
    const uint32_t last = (static_cast<uint32_t>(count) << 16) - 0x10000u;
    player.SetTime(std::min(static_cast<uint32_t>(t * 65536.0f), last));
    if (player.GetChannels() == nullptr) {
        return; // no work block: nothing to evaluate into
    }
    player.Evaluate();
    if (part.model != nullptr) {
        part.model->ApplyAnimation(&player);
        if (part.model->HasPendingUpdates() != 0) {
            part.model->RunPendingUpdates();
        }
    }
}

} // namespace

void EffectInstance::Reset() {
    effect.reset();
    file.reset();
    path.clear();
    life = 0;
    flags = 0;
    category = 0;
    slot = 0;
    effectId = 0;
    drawLayer = 0;
    position = {};
    scale = {};
    rotation = Quaternion{};
    world = Matrix44::Identity();
    cameraOffset = {};
    turnAround = 0;
}

void EffectInstance::Release() {
    Reset();
}

void EffectManager::SetTableEffectFactory(TableEffectFactory factory) {
    TableEffectFactorySlot() = std::move(factory);
}

EffectInstance* EffectManager::Get(EffectHandle handle) {
    if (handle == 0) {
        return nullptr;
    }
    const uintptr_t address = ~static_cast<uintptr_t>(handle);
    const uintptr_t first = reinterpret_cast<uintptr_t>(&m_pool[0]);
    const uintptr_t last = reinterpret_cast<uintptr_t>(&m_pool[kPoolSize - 1]);
    // A value inside the pool that is not the start of a record names no record.
    if (address < first || address > last || (address - first) % sizeof(EffectInstance) != 0) {
        return nullptr;
    }
    EffectInstance* instance = &m_pool[(address - first) / sizeof(EffectInstance)];
    return instance->IsLive() ? instance : nullptr;
}

EffectInstance* EffectManager::AllocateRecord() {
    for (uint32_t i = 0; i < kPoolSize; ++i) {
        const uint32_t index = (m_cursor + i) % kPoolSize;
        if (!m_pool[index].IsLive()) {
            m_cursor = index;
            return &m_pool[index];
        }
    }
    return nullptr;
}

void EffectManager::SetDefaultTransform(EffectInstance* instance) {
    instance->position = {0.0f, 0.0f, 0.0f, 1.0f};
    instance->scale = {1.0f, 1.0f, 1.0f, 1.0f};
    instance->rotation = Quaternion{};
    instance->world = Matrix44::Identity();
}

EffectInstance* EffectManager::CreateFromTable(int32_t category, int32_t slot, int32_t effectId, int32_t layer,
                                               float scale) {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    EffectInstance* instance = AllocateRecord();
    if (instance == nullptr) {
        return nullptr;
    }
    instance->Reset();
    SetDefaultTransform(instance);
    instance->category = category;
    instance->slot = slot;
    instance->effectId = effectId;
    instance->drawLayer = layer;
    const TableEffectFactory& factory = TableEffectFactorySlot();
    if (category < 0 || category >= kCategoryCount || !factory) {
        return nullptr;
    }
    std::unique_ptr<EffectObject> effect = factory(category, slot, effectId, scale);
    if (effect == nullptr && category == 1) {
        effect = factory(category, 1, effectId, scale);
    }
    if (effect == nullptr) {
        // The record stays free: nothing lists it.
        return nullptr;
    }
    instance->effect = std::move(effect);
    return instance;
}

EffectHandle EffectManager::CreateScaled(int32_t category, int32_t slot, int32_t effectId, float scale) {
    EffectInstance* instance = CreateFromTable(category, slot, effectId, 1, scale);
    if (instance == nullptr) {
        return 0;
    }
    AddToFirstList(instance);
    return HandleOf(instance);
}

EffectHandle EffectManager::CreateWithMode(int32_t category, int32_t slot, int32_t effectId, int32_t layer) {
    EffectInstance* instance = CreateFromTable(category, slot, effectId, layer, 1.0f);
    if (instance == nullptr) {
        return 0;
    }
    AddToSecondList(instance);
    return HandleOf(instance);
}

EffectInstance* EffectManager::CreateFromFile(const std::string& path, int32_t variant, int32_t layer) {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    EffectInstance* instance = AllocateRecord();
    if (instance == nullptr) {
        return nullptr;
    }
    instance->Reset();
    auto file = std::make_unique<EffectFile>();
    if (file->Load(path, variant) != 0) {
        return nullptr;
    }
    instance->file = std::move(file);
    SetDefaultTransform(instance);
    instance->effectId = variant;
    instance->drawLayer = layer;
    instance->path = path;
    return instance;
}

void EffectManager::KillAll() {
    for (auto* list : {&m_secondList, &m_firstList}) {
        for (EffectInstance* instance : *list) {
            if ((instance->flags & kEffectKeep) == 0) {
                instance->flags |= kEffectKill;
            }
        }
    }
}

void EffectManager::SetCameraSource(CameraSource source) {
    EffectCameraSourceSlot() = std::move(source);
}

void EffectManager::SetPausedQuery(PausedQuery query) {
    EffectPausedQuerySlot() = std::move(query);
}

void EffectManager::PlaceFromCamera(EffectInstance* instance, Camera& camera) {
    Matrix44 pose = camera.GetViewMatrix();
    pose.InvertRigid();
    // Half a turn about Y: X' = -X - s Z, Z' = s X - Z.
    for (int column = 0; column < 3; ++column) {
        const float x = pose.m[0][column];
        const float z = pose.m[2][column];
        pose.m[0][column] = -x - kEffectSinePi * z;
        pose.m[2][column] = kEffectSinePi * x - z;
    }
    Quaternion rotation;
    Quaternion::FromMatrix(&rotation, pose);
    if (instance->turnAround != 0) {
        // The rotation of (0, pi, 0) from its half-angle sines and cosines.
        const float half = 3.1415927f * 0.5f;
        rotation.Multiply(Quaternion{0.0f, std::sin(half), 0.0f, std::cos(half)});
    }
    rotation.Normalize();
    instance->rotation = rotation;
    Matrix44 rows;
    rows.FromQuaternion(rotation);
    const Vector4& offset = instance->cameraOffset;
    Vector4 position = camera.eye;
    position.x += offset.x * rows.m[0][0] + offset.y * rows.m[1][0] + offset.z * rows.m[2][0] + rows.m[3][0];
    position.y += offset.x * rows.m[0][1] + offset.y * rows.m[1][1] + offset.z * rows.m[2][1] + rows.m[3][1];
    position.z += offset.x * rows.m[0][2] + offset.y * rows.m[1][2] + offset.z * rows.m[2][2] + rows.m[3][2];
    position.w += offset.x * rows.m[0][3] + offset.y * rows.m[1][3] + offset.z * rows.m[2][3] + rows.m[3][3];
    instance->position = position;
}

void EffectManager::UpdateInstance(EffectInstance* instance) {
    if ((instance->flags & kEffectCameraLocked) != 0 && EffectCameraSourceSlot()) {
        if (Camera* camera = EffectCameraSourceSlot()()) {
            PlaceFromCamera(instance, *camera);
        }
    }
    // Nothing advances while the battle is paused.
    if (EffectPausedQuerySlot() && EffectPausedQuerySlot()()) {
        return;
    }
    if (instance->effect != nullptr) {
        instance->effect->Update();
    }
    if (instance->file == nullptr) {
        return;
    }
    for (EffectEmitterPart& part : instance->file->emitters) {
        if (part.effect != nullptr) {
            part.effect->Update();
        }
    }
    for (EffectModelPart& part : instance->file->models) {
        if (part.animation != nullptr) {
            AdvanceEffectAnimation(part);
        }
    }
}

void EffectManager::Update() {
    for (auto* list : {&m_firstList, &m_secondList}) {
        for (EffectInstance* instance : *list) {
            if ((instance->flags & kEffectKill) == 0) {
                UpdateInstance(instance);
            }
        }
    }
    // Only first-list instances end by themselves.
    for (EffectInstance* instance : m_firstList) {
        if (EffectInstanceHasFinishedPart(*instance)) {
            instance->flags |= kEffectKill;
        }
        if (instance->life > 0 && --instance->life == 0) {
            instance->flags |= kEffectKill;
        }
    }
    SweepKilledEffectInstances(&m_firstList);
    SweepKilledEffectInstances(&m_secondList);
    ClearAttachments();
}

void EffectManager::ApplyTransform(EffectInstance* instance) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    instance->rotation.ToEulerAngles(&a, &b, &c);
    Matrix44 world = Matrix44::Identity();
    world.RotateXAngle(a);
    world.RotateYAngle(b);
    world.RotateZAngle(c);
    Matrix44::Translate(&world, world, instance->position.x, instance->position.y, instance->position.z);
    instance->world = world;
    const int moveSubtree = (instance->flags & kEffectKeepSubtree) != 0 ? 0 : 1;
    auto place = [&](EffectObject* effect) {
        effect->SetScale(instance->scale.x);
        effect->SetMatrix(world, moveSubtree);
    };
    if (instance->effect != nullptr) {
        place(instance->effect.get());
    }
    if (instance->file != nullptr) {
        for (EffectEmitterPart& part : instance->file->emitters) {
            if (part.effect != nullptr) {
                place(part.effect.get());
            }
        }
        // Models take the scale first, then the same rotations and translation, as a new frame.
        if (!instance->file->models.empty()) {
            Matrix44 model = Matrix44::Identity();
            model.m[0][0] = instance->scale.x;
            model.m[1][1] = instance->scale.y;
            model.m[2][2] = instance->scale.z;
            model.RotateXAngle(a);
            model.RotateYAngle(b);
            model.RotateZAngle(c);
            Matrix44::Translate(&model, model, instance->position.x, instance->position.y, instance->position.z);
            for (EffectModelPart& part : instance->file->models) {
                if (part.model != nullptr) {
                    part.model->BeginFrame(ModelKeep::kBeforeWorld);
                    part.model->World() = model;
                    Matrix44::Inverse(part.model->InverseWorld(), model);
                }
            }
        }
    }
}

void EffectManager::DrawInstance(EffectInstance* instance, Kestra::EmDrawContext* context) {
    const Matrix44 savedWorld = context != nullptr ? context->viewState.world : Matrix44::Identity();
    ApplyTransform(instance);
    if (context != nullptr) {
        // Effects sort into the Effect line's layer, depth mode 6, by the depth of their origin.
        context->commandContext.PushState();
        context->commandContext.SetLayer(static_cast<uint32_t>(FormDrawLayer::DefaultLayerOf(FormDrawLayer::kLineEffect)));
        context->commandContext.SetGroup(static_cast<uint32_t>(FormDrawLayer::DepthModeOf(FormDrawLayer::kLineEffect)));
        context->commandContext.ApplyState();
        FormDrawLayer::SetDepthKey(context, instance->world, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
        if ((instance->flags & kEffectCameraSpace) != 0) {
            const float distance = instance->cameraOffset.x;
            Matrix44::Translate(&context->viewState.world, m_cameraFacing, m_cameraForward.x * distance,
                                m_cameraForward.y * distance, m_cameraForward.z * distance);
            context->viewState.matrixDirty |= ViewDirty::kAllMatrices;
        }
    }
    if (instance->effect != nullptr) {
        if (context != nullptr) {
            // A table effect's record holds no texture pack or material set of its own.
            context->currentTexturePack = nullptr;
            context->currentMaterialSet = nullptr;
        }
        instance->effect->Draw(context);
    }
    if (instance->file != nullptr) {
        for (EffectEmitterPart& part : instance->file->emitters) {
            if (part.effect != nullptr) {
                if (context != nullptr) {
                    context->currentTexturePack = part.textures.get();
                    context->currentMaterialSet = part.materials.get();
                }
                part.effect->Draw(context);
            }
        }
        for (EffectModelPart& part : instance->file->models) {
            if (part.model != nullptr && context != nullptr) {
                context->currentTexturePack = part.textures.get();
                context->currentMaterialSet = part.materials.get();
                part.model->Draw(context);
            }
        }
    }
    if (context != nullptr) {
        context->commandContext.PopState();
        context->viewState.world = savedWorld;
        context->viewState.matrixDirty |= ViewDirty::kAllMatrices;
    }
}

void EffectManager::DrawAttachment(const EffectAttachment& attachment, Kestra::EmDrawContext* context) {
    if (attachment.poseSource != nullptr) {
        attachment.poseSource->ApplyPose(attachment.flag);
    }
    if (attachment.group != nullptr) {
        attachment.group->Draw(context);
    }
}

void EffectManager::Draw(Kestra::EmDrawContext* context, int32_t layer) {
    if (context != nullptr) {
        const Matrix44& view = context->viewState.view;
        m_cameraForward = Vector4{view.m[0][2], view.m[1][2], view.m[2][2], 1.0f};
        Matrix44 inverse = view;
        inverse.InvertRigid();
        Matrix44 halfTurn = Matrix44::Identity();
        halfTurn.m[0][0] = -1.0f;
        halfTurn.m[0][2] = -kEffectHalfTurnSine;
        halfTurn.m[2][0] = kEffectHalfTurnSine;
        halfTurn.m[2][2] = -1.0f;
        m_cameraFacing = halfTurn * inverse;
    }
    for (auto* list : {&m_firstList, &m_secondList}) {
        for (EffectInstance* instance : *list) {
            if (instance->drawLayer == layer && (instance->flags & kEffectHidden) == 0) {
                DrawInstance(instance, context);
            }
        }
    }
    if (layer == 1) {
        for (const EffectAttachment& attachment : m_attachments) {
            DrawAttachment(attachment, context);
        }
    }
}

void EffectManager::AddAttachment(std::shared_ptr<EffectDrawableGroup> group,
                                  std::shared_ptr<EffectPoseSource> poseSource, int32_t flag) {
    m_attachments.push_back({std::move(group), std::move(poseSource), flag});
}

bool EffectManager::FindAttachment(const EffectDrawableGroup* group) const {
    return std::any_of(m_attachments.begin(), m_attachments.end(),
                       [group](const EffectAttachment& attachment) { return attachment.group.get() == group; });
}

void EffectManager::DrawAttachmentsOf(Kestra::EmDrawContext* context, const EffectPoseSource* poseSource) {
    for (const EffectAttachment& attachment : m_attachments) {
        if (attachment.poseSource.get() == poseSource) {
            DrawAttachment(attachment, context);
        }
    }
}

} // namespace Vantor::Velk
