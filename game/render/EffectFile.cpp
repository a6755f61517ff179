#include "game/render/EffectFile.h"

#include "engine/core/Log.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/TexturePack.h"

#include <new>

namespace Vantor::Velk {

namespace {

EffectFile::Loader& EffectFileLoaderSlot() {
    static EffectFile::Loader loader;
    return loader;
}

} // namespace

void EffectMaterialSetRelease::operator()(MaterialSet* set) const {
    MaterialSet::Release(set);
}

void EffectTexturePackRelease::operator()(TexturePack* pack) const {
    TexturePack::Destroy(pack);
}

void EffectModelRelease::operator()(Model* model) const {
    // At once, not through the deferred queue: the part frees the image the model's shared data
    // points into (and is keyed by) right after.
    Model::Destroy(model);
}

void EffectAnimationRelease::operator()(Animation* animation) const {
    delete animation;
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
