#include "game/resource/model/AttachedEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/effect/EmParticle.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/effect/EmpImage.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/SkeletonInstance.h"
#include "engine/graphics/TexturePack.h"
#include "game/battle/BattleContext.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/ResourcePath.h"
#include "game/resource/model/CharacterRig.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kAttachedLogChannel = "Effect";
constexpr int32_t kFileLoaded = 6;

// Finished: loaded, or failed (logged once with its path). A missing request counts as finished.
bool Finished(FileHandle* handle) {
    if (handle == nullptr) {
        return true;
    }
    const int32_t state = handle->GetState();
    if (state == kFileLoaded) {
        return true;
    }
    if (state == -1 || handle->IsFailed()) {
        return true;
    }
    return false;
}

const uint8_t* LoadedData(FileHandle* handle, size_t* size) {
    *size = 0;
    if (handle == nullptr || handle->GetState() != kFileLoaded || handle->GetSize() <= 0) {
        return nullptr;
    }
    *size = static_cast<size_t>(handle->GetSize());
    return static_cast<const uint8_t*>(handle->GetData());
}

MaterialSet* MaterialsFrom(FileHandle* handle) {
    size_t size = 0;
    const uint8_t* data = LoadedData(handle, &size);
    MaterialSet* set = MaterialSet::Create();
    if (set != nullptr && data != nullptr) {
        set->Load(data, size);
    }
    return set;
}

TexturePack* TexturesFrom(FileHandle* handle) {
    size_t size = 0;
    const uint8_t* data = LoadedData(handle, &size);
    TexturePack* pack = TexturePack::Create();
    if (pack != nullptr && data != nullptr && size >= 4 && std::memcmp(data, "#EMB", 4) == 0) {
        pack->Load(data, size);
    }
    return pack;
}

void ReleaseHandle(FileHandle*& handle) {
    if (handle != nullptr) {
        FileLoader::GetInstance().Release(handle);
        handle->Destroy();
        handle = nullptr;
    }
}

uint32_t ClampedTime(float frame, int32_t clipLength) {
    const float last = static_cast<float>(std::max(clipLength - 1, 0));
    const float clamped = std::clamp(frame, 0.0f, last);
    return static_cast<uint32_t>(clamped * 65536.0f);
}

void ApplyModelFrame(EffectSetModel& entry, float next) {
    const uint32_t time = ClampedTime(next, entry.animation->GetFrameCount());
    if (time != entry.animation->GetTime()) {
        entry.animation->SetTime(time);
    }
    entry.animation->Evaluate();
    if (entry.model != nullptr) {
        entry.model->ApplyAnimation(entry.animation);
    }
}

// RotationY(180 degrees) with the sine and cosine the effects were placed with, then the bone and
// the character.
Matrix44 TurnedPlacement(const Matrix44& bone, const Matrix44& character) {
    const float sine = -8.742278e-8f;
    const float cosine = -1.0f;
    Matrix44 turn = Matrix44::Identity();
    turn.m[0][0] = cosine;
    turn.m[0][2] = -sine;
    turn.m[2][0] = sine;
    turn.m[2][2] = cosine;
    return turn * bone * character;
}

float RowLength(const Matrix44& m, int row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

} // namespace

AttachedEffect::AttachedEffect() = default;

AttachedEffect::~AttachedEffect() {
    Release();
}

int32_t AttachedEffect::Init(const CharacterEffectEntry& binding, const SharedFile& package,
                             const std::string& packagePath, int32_t index) {
    if (!package) {
        return -1;
    }
    // The package's directory: the split understands '\' as the folder separator.
    std::string path = packagePath;
    std::replace(path.begin(), path.end(), '/', '\\');
    ResourcePath split;
    if (split.Split(path) == 0) {
        return -4;
    }
    std::string directory;
    split.GetDirectory(&directory);
    std::replace(directory.begin(), directory.end(), '\\', '/');
    m_directory = directory;
    m_effectId = binding.id;
    m_boneName = binding.middle;
    m_index = index;
    size_t size = 0;
    const uint8_t* data = SharedFileCache::GetData(package.get(), &size);
    m_set.BuildFromPackage(data, size, directory, m_effectId);
    return -1;
}

int32_t AttachedEffect::IsReady() {
    if (m_ready != 0) {
        return 1;
    }
    int32_t ready = 1;
    for (EffectSetModel& entry : m_set.models) {
        if (entry.modelFile == nullptr) {
            ready = 0;
        }
        for (FileHandle* handle : {entry.textureFile, entry.materialFile, entry.modelFile, entry.animationFile}) {
            if (!Finished(handle)) {
                ready = 0;
            }
        }
    }
    for (EffectSetEmitter& entry : m_set.emitters) {
        for (FileHandle* handle : {entry.textureFile, entry.materialFile, entry.particleFile}) {
            if (!Finished(handle)) {
                ready = 0;
            }
        }
    }
    if (ready == 1) {
        // Failed requests counted as finished: named once, as the effect becomes ready.
        auto logFailed = [this](FileHandle* handle) {
            if (handle != nullptr && handle->GetState() != kFileLoaded) {
                LogPrint(kAttachedLogChannel, "attached effect file %s could not be loaded",
                         m_set.PathOf(handle).c_str());
            }
        };
        for (EffectSetModel& entry : m_set.models) {
            for (FileHandle* handle : {entry.textureFile, entry.materialFile, entry.modelFile, entry.animationFile}) {
                logFailed(handle);
            }
        }
        for (EffectSetEmitter& entry : m_set.emitters) {
            for (FileHandle* handle : {entry.textureFile, entry.materialFile, entry.particleFile}) {
                logFailed(handle);
            }
        }
    }
    m_ready = ready;
    return ready;
}

int32_t AttachedEffect::Setup() {
    m_drawLayer = GetBattleContext() != nullptr ? 6 : 5;
    if (m_setUp) {
        return -1;
    }
    m_setUp = true;
    m_engine = Kestra::EmParticleEngineManager::GetInstance().FindEngine(kEngineName);
    for (EffectSetModel& entry : m_set.models) {
        size_t size = 0;
        const uint8_t* data = LoadedData(entry.modelFile, &size);
        if (data == nullptr || entry.model != nullptr) {
            if (entry.modelFile != nullptr && data == nullptr) {
                LogPrint(kAttachedLogChannel, "attached effect %d: a model file could not be loaded", m_effectId);
            }
            continue;
        }
        entry.model = Model::CreateFromEmo(data, size);
        entry.materials = MaterialsFrom(entry.materialFile);
        if (entry.model != nullptr) {
            entry.model->BindMaterials(entry.materials);
        }
        entry.textures = TexturesFrom(entry.textureFile);
        if (entry.animationFile != nullptr) {
            entry.animation = Animation::Create();
            const uint8_t* animation = LoadedData(entry.animationFile, &size);
            if (entry.animation != nullptr && animation != nullptr) {
                entry.animation->Load(animation, size);
                entry.animation->SelectClip(entry.clip);
            }
        }
    }
    for (EffectSetEmitter& entry : m_set.emitters) {
        size_t size = 0;
        const uint8_t* data = LoadedData(entry.particleFile, &size);
        if (data == nullptr || entry.data) {
            continue;
        }
        entry.materials = MaterialsFrom(entry.materialFile);
        entry.textures = TexturesFrom(entry.textureFile);
        entry.data = std::make_unique<Kestra::EmpImage>(const_cast<uint8_t*>(data), size);
        if (m_engine != nullptr) {
            m_engine->RegisterResource(1, entry.materials, entry.data.get());
        }
    }
    StartParticles();
    return 0;
}

void AttachedEffect::StartParticles() {
    if (m_engine == nullptr) {
        return;
    }
    for (EffectSetEmitter& entry : m_set.emitters) {
        if (entry.data && entry.instance == nullptr) {
            entry.instance = m_engine->CreateEffect(entry.data.get(), entry.materials, 0, 1.0f);
        }
    }
}

void AttachedEffect::StopParticles() {
    if (m_engine == nullptr) {
        return;
    }
    for (EffectSetModel& entry : m_set.models) {
        if (entry.animation != nullptr) {
            entry.animation->SetTime(0);
        }
        entry.done = 0;
    }
    for (EffectSetEmitter& entry : m_set.emitters) {
        if (entry.instance != nullptr) {
            m_engine->DestroyEffect(entry.instance);
            entry.instance = nullptr;
        }
    }
}

void AttachedEffect::Start() {
    if (m_ready != 0) {
        StartParticles();
    }
}

void AttachedEffect::Stop() {
    if (m_ready != 0) {
        StopParticles();
    }
}

void AttachedEffect::SetFrame(float frame) {
    if (frame >= 0.0f && frame >= m_currentFrame) {
        AdvanceFrames(frame - m_currentFrame);
    } else if (frame >= 0.0f) {
        StopParticles();
        StartParticles();
        AdvanceFrames(frame);
    } else {
        StopParticles();
        StartParticles();
    }
    m_currentFrame = frame;
}

void AttachedEffect::AdvanceFrames(float frames) {
    if (m_engine == nullptr) {
        return;
    }
    for (EffectSetModel& entry : m_set.models) {
        if (entry.animation == nullptr || static_cast<float>(entry.startFrame) > m_currentFrame) {
            continue;
        }
        const int32_t length = entry.animation->GetFrameCount();
        float next = static_cast<float>(entry.animation->GetTime()) / 65536.0f + frames;
        if ((entry.flags & 1u) == 0) {
            if (next >= static_cast<float>(length)) {
                next = static_cast<float>(length);
                entry.done = 1;
            }
        } else if (next >= static_cast<float>(entry.loopEnd)) {
            next = static_cast<float>(entry.loopStart);
        }
        ApplyModelFrame(entry, next);
    }
    for (EffectSetEmitter& entry : m_set.emitters) {
        if (entry.instance != nullptr) {
            entry.instance->Update(frames);
            m_engine->UpdateEffect(entry.instance);
        }
    }
}

void AttachedEffect::Update(CharacterRig* character, int32_t mode) {
    if (m_ready == 0 || m_engine == nullptr) {
        return;
    }
    UpdateBoneTransform(character);
    if (mode != 0) {
        return;
    }
    bool finished = false;
    for (EffectSetEmitter& entry : m_set.emitters) {
        if (entry.instance != nullptr) {
            entry.instance->Update(1.0f);
            m_engine->UpdateEffect(entry.instance);
            finished = finished || entry.instance->IsFinished();
        }
    }
    if (finished) {
        StopParticles();
    }
    for (EffectSetModel& entry : m_set.models) {
        if (entry.animation == nullptr || static_cast<float>(entry.startFrame) > m_currentFrame) {
            continue;
        }
        const float length = static_cast<float>(entry.animation->GetFrameCount());
        const float next = std::min(static_cast<float>(entry.animation->GetTime()) / 65536.0f + 1.0f, length);
        ApplyModelFrame(entry, next);
    }
}

void AttachedEffect::UpdateBoneTransform(CharacterRig* character) {
    if (m_ready == 0 || character == nullptr) {
        return;
    }
    uint16_t bone = 0xFFFFu;
    if (character->skeleton != nullptr) {
        bone = FindBoneBySuffix(*character->skeleton, m_boneName.c_str());
    }
    BoneTransform identity;
    const BoneTransform& pose = character->skeleton != nullptr ? character->skeleton->GetWorldPose(bone) : identity;
    Quaternion q;
    q.x = pose.rotation[0];
    q.y = pose.rotation[1];
    q.z = pose.rotation[2];
    q.w = pose.rotation[3];
    Matrix44 m = Matrix44::Identity();
    m.FromQuaternion(q);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            m.m[row][column] *= pose.scale[row];
        }
    }
    m.m[3][0] = pose.position[0];
    m.m[3][1] = pose.position[1];
    m.m[3][2] = pose.position[2];
    m.m[3][3] = 1.0f;
    m_boneTransform = m;
    m_characterTransform = character->drawMatrix;
}

void AttachedEffect::InstancePlacement(Matrix44* transform, float* scale, int32_t* flag) const {
    Matrix44 m = TurnedPlacement(m_boneTransform, m_characterTransform);
    const float sx = RowLength(m_characterTransform, 0);
    const float sy = RowLength(m_characterTransform, 1);
    const float sz = RowLength(m_characterTransform, 2);
    const float lengths[3] = {sx, sy, sz};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (lengths[row] != 0.0f) {
                m.m[row][column] /= lengths[row];
            }
        }
    }
    *transform = m;
    *scale = (sx + sy + sz) / 3.0f;
    *flag = 1;
}

void AttachedEffect::Draw(Kestra::EmDrawContext* context) {
    if (m_ready == 0 || context == nullptr) {
        return;
    }
    const Matrix44 savedWorld = context->viewState.world;
    RenderCommandContext& commands = context->commandContext;
    commands.PushState();
    // The layer of the current pass, as the pass left it in the state.
    const uint32_t layer = (commands.GetState().layer + static_cast<uint32_t>(LayerOffset())) & 0x3Fu;
    commands.SetLayer(layer);
    if (SetsGroupField()) {
        commands.SetGroup(static_cast<uint32_t>(m_drawLayer) & 0xFu);
    }
    commands.ApplyState();
    const uint32_t savedFlags = context->modelDrawFlags;
    MaterialSet* savedMaterials = context->currentMaterialSet;
    TexturePack* savedTextures = context->currentTexturePack;
    context->modelDrawFlags |= ModelDrawFlag::kBindTextures | ModelDrawFlag::kExternalMaterials;
    context->viewState.world = Matrix44::Identity();
    context->viewState.matrixDirty |= ViewDirty::kWorldView | ViewDirty::kWorldViewProjection;
    if (m_engine != nullptr) {
        for (EffectSetEmitter& entry : m_set.emitters) {
            if (entry.instance == nullptr) {
                continue;
            }
            Matrix44 transform;
            float scale = 1.0f;
            int32_t flag = 1;
            InstancePlacement(&transform, &scale, &flag);
            entry.instance->SetMatrix(transform, flag);
            if (scale > 0.0f) {
                entry.instance->SetScale(scale);
            }
            context->currentTexturePack = entry.textures;
            context->currentMaterialSet = entry.materials;
            m_engine->DrawEffect(entry.instance, context);
        }
    }
    for (EffectSetModel& entry : m_set.models) {
        if (entry.model == nullptr || entry.done != 0 || static_cast<float>(entry.startFrame) > m_currentFrame) {
            continue;
        }
        context->currentTexturePack = entry.textures;
        context->currentMaterialSet = entry.materials;
        entry.model->BeginFrame(252);
        entry.model->World() = m_boneTransform;
        Matrix44::Inverse(entry.model->InverseWorld(), m_boneTransform);
        entry.model->Draw(context);
    }
    commands.PopState();
    context->modelDrawFlags = savedFlags;
    context->currentMaterialSet = savedMaterials;
    context->currentTexturePack = savedTextures;
    context->viewState.world = savedWorld;
    context->viewState.matrixDirty |= ViewDirty::kWorldView | ViewDirty::kWorldViewProjection;
}

void AttachedEffect::Release() {
    StopParticles();
    for (EffectSetModel& entry : m_set.models) {
        if (entry.model != nullptr) {
            entry.model->Release();
            entry.model = nullptr;
        }
        MaterialSet::Release(entry.materials);
        entry.materials = nullptr;
        TexturePack::Destroy(entry.textures);
        entry.textures = nullptr;
        delete entry.animation;
        entry.animation = nullptr;
        ReleaseHandle(entry.modelFile);
        ReleaseHandle(entry.materialFile);
        ReleaseHandle(entry.textureFile);
        ReleaseHandle(entry.animationFile);
    }
    m_set.models.clear();
    for (EffectSetEmitter& entry : m_set.emitters) {
        if (m_engine != nullptr && entry.data) {
            m_engine->UnregisterResource(entry.materials, entry.data.get());
        }
        entry.data.reset();
        TexturePack::Destroy(entry.textures);
        entry.textures = nullptr;
        MaterialSet::Release(entry.materials);
        entry.materials = nullptr;
        ReleaseHandle(entry.particleFile);
        ReleaseHandle(entry.materialFile);
        ReleaseHandle(entry.textureFile);
    }
    m_set.emitters.clear();
    m_set.ReleaseRequests();
    m_engine = nullptr;
    m_effectId = -1;
    m_ready = 0;
    m_currentFrame = 0.0f;
    m_index = -1;
    m_boneTransform = Matrix44::Identity();
    m_characterTransform = Matrix44::Identity();
    m_setUp = false;
}

ShinyEyeEffect::~ShinyEyeEffect() = default;

void ShinyEyeEffect::Draw(Kestra::EmDrawContext* context) {
    AttachedEffect::Draw(context);
}

void ShinyEyeEffect::InstancePlacement(Matrix44* transform, float* scale, int32_t* flag) const {
    *transform = TurnedPlacement(m_boneTransform, m_characterTransform);
    *scale = 0.0f; // the instance keeps its scale
    *flag = m_effectId == 0 ? 1 : 0;
}

} // namespace Vantor::Velk
