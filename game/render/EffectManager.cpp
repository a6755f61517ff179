#include "game/render/EffectManager.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

EffectManager::TableEffectFactory& TableEffectFactorySlot() {
    static EffectManager::TableEffectFactory factory;
    return factory;
}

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

// Advances an animation player by `speed` frames in 16.16 fixed point, held at its last frame.
void AdvanceEffectAnimation(EffectAnimationPlayer* player, float speed) {
    const int32_t count = player->GetFrameCount();
    if (count <= 0) {
        return;
    }
    float t = static_cast<float>(player->frame >> 16) + static_cast<float>(player->frame & 0xFFFFu) / 65535.0f + speed;
    t = std::clamp(t, 0.0f, static_cast<float>(count));
    const uint32_t next = std::min(static_cast<uint32_t>(t * 65536.0f), player->GetLastFrame());
    if (next != player->frame) {
        player->frame = next;
        player->frameTime = 0.0f;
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

void EffectManager::UpdateInstance(EffectInstance* instance) {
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
            AdvanceEffectAnimation(part.animation.get(), part.speed);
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
    }
}

void EffectManager::DrawInstance(EffectInstance* instance, Kestra::EmDrawContext* context) {
    ApplyTransform(instance);
    if (instance->effect != nullptr) {
        instance->effect->Draw(context);
    }
    if (instance->file != nullptr) {
        for (EffectEmitterPart& part : instance->file->emitters) {
            if (part.effect != nullptr) {
                part.effect->Draw(context);
            }
        }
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
