#include "game/render/EffectFile.h"

#include "engine/core/Log.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/ModelData.h"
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
    return model->m_data != nullptr ? std::move(model) : nullptr;
}

EffectModel::~EffectModel() {
    if (m_memory != nullptr) {
        ::operator delete(m_memory, kEffectModelAlignment, std::nothrow);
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
