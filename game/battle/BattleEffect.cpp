#include "game/battle/BattleEffect.h"

#include "game/battle/BattleCamera.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleParticleEffect.h"
#include "game/battle/CameraWork.h"
#include "game/battle/EffectPackage.h"

#include "engine/core/Log.h"
#include "engine/graphics/Animation.h"
#include "game/resource/FileHandle.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace Vantor::Velk {

namespace {

std::unique_ptr<EffectManager> g_effectManagers[2];

// Calls `action` with the instance of every manager (0 then 1) that knows the handle.
template <typename Action>
void ForEachEffectInstance(EffectHandle handle, Action action) {
    for (const auto& manager : g_effectManagers) {
        if (manager != nullptr) {
            if (EffectInstance* instance = manager->Get(handle)) {
                action(*instance);
            }
        }
    }
}

// The instance of the first manager that knows the handle, or null.
EffectInstance* FirstEffectInstance(EffectHandle handle) {
    for (const auto& manager : g_effectManagers) {
        if (manager != nullptr) {
            if (EffectInstance* instance = manager->Get(handle)) {
                return instance;
            }
        }
    }
    return nullptr;
}

template <typename Action>
void ForEachEffectModelPart(EffectHandle handle, Action action) {
    ForEachEffectInstance(handle, [&](EffectInstance& instance) {
        if (instance.file != nullptr) {
            for (EffectModelPart& part : instance.file->models) {
                action(part);
            }
        }
    });
}

void CreateEffectInManager(int32_t index, EffectHandle* slot, const std::string& path, int32_t effectNumber,
                           int32_t pass) {
    BattleEffect::Kill(slot);
    EffectManager* manager = g_effectManagers[index].get();
    EffectInstance* instance = manager != nullptr ? manager->CreateFromFile(path, effectNumber, pass) : nullptr;
    if (instance != nullptr) {
        manager->AddToSecondList(instance);
    }
    *slot = EffectManager::HandleOf(instance);
}

} // namespace

namespace BattleEffect {

void CreateManagers() {
    for (auto& manager : g_effectManagers) {
        if (manager == nullptr) {
            manager = std::make_unique<EffectManager>();
        }
    }
    EffectFile::SetLoader([](EffectFile& file, const std::string& path, int32_t effectNumber) {
        return LoadEffectFile(&file, path, effectNumber);
    });
    EffectManager::SetTableEffectFactory(&BattleParticleEffect::CreateFromTable);
    // Camera-locked effects follow the camera of player view 0; nothing advances while paused.
    EffectManager::SetCameraSource([]() -> Camera* {
        BattleCamera* director = GetBattleDirector(0);
        return director != nullptr ? director->GetCamera() : nullptr;
    });
    EffectManager::SetPausedQuery([] {
        const BattleManager* manager = GetBattleManager();
        return manager != nullptr && const_cast<BattleManager*>(manager)->GetState().paused == 1;
    });
}

void ReleaseManagers() {
    for (auto& manager : g_effectManagers) {
        manager.reset();
    }
}

EffectManager* GetManager(int32_t index) {
    return index == 0 || index == 1 ? g_effectManagers[index].get() : nullptr;
}

void RunManagers(Kestra::EmDrawContext* context, uint32_t index, int32_t pass) {
    for (uint32_t which = 0; which < 2; ++which) {
        if ((index == which || index == 2) && g_effectManagers[which] != nullptr) {
            g_effectManagers[which]->Draw(context, pass);
        }
    }
}

void UpdateManagers() {
    for (const auto& manager : g_effectManagers) {
        if (manager != nullptr) {
            manager->Update();
        }
    }
}

void Create(EffectHandle* slot, const std::string& path, int32_t effectNumber, int32_t pass) {
    CreateEffectInManager(0, slot, path, effectNumber, pass);
}

void CreateSecondary(EffectHandle* slot, const std::string& path, int32_t effectNumber, int32_t pass) {
    CreateEffectInManager(1, slot, path, effectNumber, pass);
}

void CreateFromPackage(EffectHandle* slot, int32_t package, int32_t effectNumber) {
    Kill(slot);
    EffectManager* manager = g_effectManagers[0].get();
    *slot = manager != nullptr ? manager->CreateWithMode(0, package, effectNumber, 1) : 0;
}

void Kill(EffectHandle* slot) {
    if (*slot == 0) {
        return;
    }
    MarkKill(*slot);
    *slot = 0;
}

void MarkKill(EffectHandle handle) {
    ForEachEffectInstance(handle, [](EffectInstance& instance) { instance.flags |= kEffectKill; });
}

bool IsFinished(EffectHandle handle) {
    bool running = false;
    ForEachEffectInstance(handle, [&](EffectInstance& instance) {
        if (instance.effect != nullptr && !instance.effect->IsFinished()) {
            running = true;
        }
        if (instance.file != nullptr) {
            for (const EffectEmitterPart& part : instance.file->emitters) {
                if (part.effect != nullptr && !part.effect->IsFinished()) {
                    running = true;
                }
            }
        }
    });
    return !running;
}

void GetPosition(EffectHandle handle, Vector4* out) {
    if (const EffectInstance* instance = FirstEffectInstance(handle)) {
        *out = instance->position;
    }
}

void SetPosition(EffectHandle handle, const Vector4& position) {
    ForEachEffectInstance(handle, [&](EffectInstance& instance) { instance.position = position; });
}

void SetRotation(EffectHandle handle, const Quaternion& rotation) {
    ForEachEffectInstance(handle, [&](EffectInstance& instance) { instance.rotation = rotation; });
}

void SetScale(EffectHandle handle, const Vector4& scale) {
    if (EffectInstance* instance = FirstEffectInstance(handle)) {
        instance->scale = scale;
    }
}

void SetUniformScale(EffectHandle handle, float scale) {
    SetScale(handle, {scale, scale, scale, 1.0f});
}

void GetScale(EffectHandle handle, Vector4* out) {
    if (const EffectInstance* instance = FirstEffectInstance(handle)) {
        *out = instance->scale;
    }
}

void Hide(EffectHandle handle) {
    ForEachEffectInstance(handle, [](EffectInstance& instance) { instance.flags |= kEffectHidden; });
}

void Show(EffectHandle handle) {
    ForEachEffectInstance(handle, [](EffectInstance& instance) { instance.flags &= ~kEffectHidden; });
}

void SelectClip(EffectHandle handle, int32_t clip) {
    ForEachEffectModelPart(handle, [&](EffectModelPart& part) {
        if (part.animation != nullptr) {
            part.animation->SelectClip(clip);
        }
    });
}

void SetSpeed(EffectHandle handle, float speed) {
    ForEachEffectInstance(handle, [&](EffectInstance& instance) {
        if (instance.effect != nullptr) {
            instance.effect->SetSpeed(speed);
        }
        if (instance.file == nullptr) {
            return;
        }
        for (EffectEmitterPart& part : instance.file->emitters) {
            if (part.effect != nullptr) {
                part.effect->SetSpeed(speed);
            }
        }
        for (EffectModelPart& part : instance.file->models) {
            part.speed = speed;
        }
    });
}

void SetModelFrame(EffectHandle handle, uint16_t frame) {
    ForEachEffectModelPart(handle, [&](EffectModelPart& part) {
        // A clip without frames has no last frame to hold (the count - 1 would wrap).
        if (part.animation == nullptr || part.animation->GetFrameCount() <= 0) {
            return;
        }
        const uint32_t last = (static_cast<uint32_t>(part.animation->GetFrameCount()) << 16) - 0x10000u;
        part.animation->SetTime(std::min(static_cast<uint32_t>(frame) << 16, last));
    });
}

void AttachModel(std::shared_ptr<EffectDrawableGroup> group, std::shared_ptr<EffectPoseSource> poseSource,
                 uint32_t index) {
    int32_t flag = 0;
    for (const auto& manager : g_effectManagers) {
        if (manager != nullptr && manager->FindAttachment(group.get())) {
            flag = 1;
        }
    }
    if (index == 2) {
        if (g_effectManagers[0] != nullptr) {
            g_effectManagers[0]->AddAttachment(group, poseSource, flag);
        }
        if (g_effectManagers[1] != nullptr) {
            g_effectManagers[1]->AddAttachment(std::move(group), std::move(poseSource), 1);
        }
    } else if (index < 2 && g_effectManagers[index] != nullptr) {
        g_effectManagers[index]->AddAttachment(std::move(group), std::move(poseSource), flag);
    }
}

void DrawAttachedModel(Kestra::EmDrawContext* context, const EffectPoseSource* poseSource) {
    if (g_effectManagers[0] != nullptr) {
        g_effectManagers[0]->DrawAttachmentsOf(context, poseSource);
    }
}

} // namespace BattleEffect

int32_t LoadEffectFile(EffectFile* file, const std::string& path, int32_t effectNumber) {
    FileHandle* package = FileHandle::Create();
    if (package == nullptr) {
        return -1;
    }
    int32_t result = -1;
    if (package->OpenSync(path.c_str(), 0, nullptr, 0) == 1 && package->GetState() == 6 &&
        package->GetData() != nullptr && package->GetSize() > 0) {
        result = EffectPackage::Parse(file, static_cast<const uint8_t*>(package->GetData()),
                                      static_cast<size_t>(package->GetSize()), GetDirectoryPart(path), 1,
                                      effectNumber);
    }
    package->Destroy();
    if (result == 0) {
        EffectPackage::BuildParts(file);
    }
    return result;
}

void DebugPrintf(const char* format, ...) {
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    LogPrint("Debug", "%s", buffer);
}

} // namespace Vantor::Velk
