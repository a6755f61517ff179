#include "game/render/EffectFile.h"

#include "engine/core/Log.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/MeshInstance.h"
#include "engine/graphics/ModelData.h"
#include "engine/graphics/ModelGroupObject.h"
#include "engine/graphics/PoseBuffer.h"
#include "engine/graphics/TexturePack.h"

#include <new>

namespace Vantor::Velk {

namespace {

EffectFile::Loader& EffectFileLoaderSlot() {
    static EffectFile::Loader loader;
    return loader;
}

constexpr std::align_val_t kEffectModelAlignment{16};

} // namespace

void EffectMaterialSetRelease::operator()(MaterialSet* set) const {
    MaterialSet::Release(set);
}

void EffectTexturePackRelease::operator()(TexturePack* pack) const {
    TexturePack::Destroy(pack);
}

std::unique_ptr<EffectModel> EffectModel::Create(EffectPartFile image) {
    if (image == nullptr || image->empty()) {
        return nullptr;
    }
    const uint64_t size = ModelData::ComputeSize(image->data(), image->size());
    if (size == 0) {
        LogPrint("Effect", "effect model image refused (%zu bytes)", image->size());
        return nullptr;
    }
    std::unique_ptr<EffectModel> model(new EffectModel());
    model->m_image = std::move(image);
    model->m_memory = ::operator new(static_cast<size_t>(size), kEffectModelAlignment, std::nothrow);
    if (model->m_memory == nullptr) {
        return nullptr;
    }
    model->m_data = ModelData::Build(model->m_memory, model->m_image->data(), model->m_image->size());
    if (model->m_data == nullptr || !model->BuildInstance()) {
        return nullptr;
    }
    return model;
}

bool EffectModel::BuildInstance() {
    const int32_t groupCount = m_data->GetMeshGroupCount();
    for (int32_t index = 0; index < groupCount; ++index) {
        const ModelGroupObject* object = m_data->GetMeshGroup(index);
        void* block = ::operator new(static_cast<size_t>(MeshGroupInstance::ComputeSize(*object)), kEffectModelAlignment,
                                     std::nothrow);
        if (block == nullptr) {
            return false;
        }
        m_groupBlocks.push_back(block);
        m_groups.push_back(MeshGroupInstance::Construct(block, object, index));
    }
    const auto bones = static_cast<uint32_t>(m_data->boneCount);
    const auto groups = static_cast<uint32_t>(groupCount);
    m_current = PoseBuffer::Create(bones, groups, 0, nullptr);
    m_previous = PoseBuffer::Create(bones, groups, 0, nullptr);
    if (m_current == nullptr || m_previous == nullptr) {
        return false;
    }
    for (PoseBuffer* pose : {m_current, m_previous}) {
        pose->InstanceTransform() = Matrix44::Identity();
        pose->SecondTransform() = Matrix44::Identity();
        for (uint32_t bone = 0; bone < bones; ++bone) {
            pose->BoneMatrices()[bone] = m_data->worldMatrices[bone];
            pose->SkinningMatrices()[bone] = Matrix44::Identity();
        }
        for (uint32_t group = 0; group < groups; ++group) {
            pose->Selection()[group] = 0;
        }
    }
    return true;
}

EffectModel::~EffectModel() {
    for (MeshGroupInstance* group : m_groups) {
        if (group != nullptr) {
            group->ReleaseSamplers();
        }
    }
    for (void* block : m_groupBlocks) {
        ::operator delete(block, kEffectModelAlignment, std::nothrow);
    }
    PoseBuffer::Destroy(m_current);
    PoseBuffer::Destroy(m_previous);
    if (m_memory != nullptr) {
        ::operator delete(m_memory, kEffectModelAlignment, std::nothrow);
    }
}

void EffectModel::BindMaterials(MaterialSet* set) {
    for (MeshGroupInstance* group : m_groups) {
        if (group != nullptr) {
            group->BindMaterials(set);
        }
    }
}

void EffectModel::SetWorld(const Matrix44& world) {
    m_previous->CopyFrom(*m_current, PoseBuffer::kCopyInstanceTransform | PoseBuffer::kCopyBones |
                                         PoseBuffer::kCopySkinning | PoseBuffer::kCopySelection);
    m_current->InstanceTransform() = world;
}

const Matrix44& EffectModel::GetWorld() const {
    return m_current->InstanceTransform();
}

void EffectModel::Draw(Kestra::EmDrawContext* context) {
    if (context == nullptr) {
        return;
    }
    const PosePair poses{m_current, m_previous};
    for (MeshGroupInstance* group : m_groups) {
        if (group != nullptr) {
            group->Draw(context, &poses);
        }
    }
}

void EffectAnimationPlayer::SelectClip(int32_t index) {
    clip = index >= 0 && static_cast<size_t>(index) < clipFrameCounts.size() ? index : -1;
}

int32_t EffectAnimationPlayer::GetFrameCount() const {
    return clip >= 0 ? clipFrameCounts[static_cast<size_t>(clip)] : 0;
}

uint32_t EffectAnimationPlayer::GetLastFrame() const {
    const int32_t count = GetFrameCount();
    return count > 0 ? (static_cast<uint32_t>(count) << 16) - 0x10000u : 0u;
}

int32_t EffectFile::Load(const std::string& path, int32_t effectNumber) {
    const Loader& loader = EffectFileLoaderSlot();
    return loader ? loader(*this, path, effectNumber) : -1;
}

void EffectFile::SetLoader(Loader loader) {
    EffectFileLoaderSlot() = std::move(loader);
}

std::string GetDirectoryPart(const std::string& path) {
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos) {
        cut = path.rfind('/');
    }
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

} // namespace Vantor::Velk
