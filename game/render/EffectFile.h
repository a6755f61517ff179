#pragma once
// The live contents of one effect of an effect package: its emitter parts (each with its particle,
// material and texture files, a material set, a texture pack and a particle effect) and its model
// parts (model, material, texture and animation files, the model built from its image, a material
// set, a texture pack and an optional clip player). The package loader fills it; the effect
// manager owns one per path-created instance. Game thread only.

#include "game/render/EffectObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class Animation;
class MaterialSet;
class Model;
class TexturePack;
namespace Kestra {
class EmDrawContext;
}
} // namespace Vantor

namespace Vantor::Velk {

// A part file read whole; the part and whatever was built from its image share it.
using EffectPartFile = std::shared_ptr<std::vector<uint8_t>>;

struct EffectMaterialSetRelease {
    void operator()(MaterialSet* set) const;
};
struct EffectTexturePackRelease {
    void operator()(TexturePack* pack) const;
};
using EffectMaterialSetPtr = std::unique_ptr<MaterialSet, EffectMaterialSetRelease>;
using EffectTexturePackPtr = std::unique_ptr<TexturePack, EffectTexturePackRelease>;

struct EffectModelRelease {
    void operator()(Model* model) const;
};
struct EffectAnimationRelease {
    void operator()(Animation* animation) const;
};
// A model part's model instance (destroyed with the part) and its clip player, whose time is the
// part's frame in 16.16 fixed point.
using EffectModelPtr = std::unique_ptr<Model, EffectModelRelease>;
using EffectAnimationPtr = std::unique_ptr<Animation, EffectAnimationRelease>;

struct EffectModelPart {
    EffectPartFile modelFile;     // ".emo"
    EffectPartFile materialFile;  // ".emm"
    EffectPartFile textureFile;   // ".emb"
    EffectPartFile animationFile; // ".ema", null when the part has none
    EffectModelPtr model; // null until built, or when the model image was bad
    EffectMaterialSetPtr materials;
    EffectTexturePackPtr textures;
    EffectAnimationPtr animation; // null without an animation, or when its image was bad
    uint16_t clipIndex = 0;
    float speed = 1.0f; // frames per update
};

struct EffectEmitterPart {
    EffectEmitterPart() = default;
    // A part playing an effect made elsewhere (no files).
    EffectEmitterPart(std::unique_ptr<EffectObject> playing) : effect(std::move(playing)) {}

    EffectPartFile particleFile; // ".emp"
    EffectPartFile materialFile; // ".emm"
    EffectPartFile textureFile;  // ".emb"
    EffectMaterialSetPtr materials;
    EffectTexturePackPtr textures;
    // The particle file's image once taken as the effect's data (null until then).
    uint8_t* effectData = nullptr;
    // Destroyed first (declared last): the effect uses the data, materials and textures above.
    std::unique_ptr<EffectObject> effect; // null when the part's image was bad
};

class EffectFile {
public:
    // Loads effect `effectNumber` of the package at `path`: 0 on success, -1 (or the reader's own
    // negative code) on failure. Goes through the installed loader; without one every load fails.
    int32_t Load(const std::string& path, int32_t effectNumber);

    // The loader the battle installs (the package reader lives with it). Null removes it.
    using Loader = std::function<int32_t(EffectFile& file, const std::string& path, int32_t effectNumber)>;
    static void SetLoader(Loader loader);

    std::vector<EffectEmitterPart> emitters;
    std::vector<EffectModelPart> models;
};

// The path up to and including its last backslash; without one, up to and including its last slash;
// otherwise (or for an empty path) empty.
std::string GetDirectoryPart(const std::string& path);

} // namespace Vantor::Velk
