#pragma once
// The live contents of one effect of an effect package: its emitter parts (each with its particle,
// material and texture files, a material set, a texture pack and a particle effect) and its model
// parts (model, material, texture and animation files, the model built from its image, a material
// set, a texture pack and an optional animation player). The package loader fills it; the effect
// manager owns one per path-created instance. Game thread only.

#include "game/render/EffectObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class MaterialSet;
class MeshGroupInstance;
class ModelData;
class PoseBuffer;
class TexturePack;
struct Matrix44;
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

// A model part's model: the shared model data built from the part's model image (which it keeps),
// one instance of each of its mesh groups, and a current and a previous pose (bones in their bind
// pose, variant 0 of every group shown) placed at the model's world matrix.
class EffectModel {
public:
    // The model of the image, or null (logged) when the image is not a valid model.
    static std::unique_ptr<EffectModel> Create(EffectPartFile image);
    ~EffectModel();
    EffectModel(const EffectModel&) = delete;
    EffectModel& operator=(const EffectModel&) = delete;

    ModelData* GetData() const { return m_data; }
    size_t GetGroupCount() const { return m_groups.size(); }
    // Binds every mesh to the material of the set with its material name (null: none).
    void BindMaterials(MaterialSet* set);
    // Opens a new frame at the world matrix: the current pose becomes the previous one.
    void SetWorld(const Matrix44& world);
    // The current pose's world matrix (identity before the first frame).
    const Matrix44& GetWorld() const;
    // Draws every mesh group with the context (nothing without a context).
    void Draw(Kestra::EmDrawContext* context);

private:
    EffectModel() = default;
    bool BuildInstance();

    EffectPartFile m_image;
    void* m_memory = nullptr; // 16-byte aligned block holding the model data
    ModelData* m_data = nullptr;
    std::vector<void*> m_groupBlocks; // 16-byte aligned blocks of the group instances
    std::vector<MeshGroupInstance*> m_groups;
    PoseBuffer* m_current = nullptr;
    PoseBuffer* m_previous = nullptr;
};

// Plays one clip of a model part's animation; the frame is 16.16 fixed point.
struct EffectAnimationPlayer {
    std::vector<int32_t> clipFrameCounts; // frame count per clip of the loaded animation
    int32_t clip = -1;                    // selected clip, -1 none
    uint32_t frame = 0;                   // 16.16 fixed point
    float frameTime = 0.0f;               // time within the frame, reset when the frame is set

    // Selects a clip; an index out of range selects none.
    void SelectClip(int32_t index);
    // The selected clip's frame count, 0 without a clip.
    int32_t GetFrameCount() const;
    // The start of the clip's last frame, (count << 16) - 0x10000; 0 for a clip without frames.
    uint32_t GetLastFrame() const;
};

struct EffectModelPart {
    EffectPartFile modelFile;     // ".emo"
    EffectPartFile materialFile;  // ".emm"
    EffectPartFile textureFile;   // ".emb"
    EffectPartFile animationFile; // ".ema", null when the part has none
    std::unique_ptr<EffectModel> model; // null until built, or when the model image was bad
    EffectMaterialSetPtr materials;
    EffectTexturePackPtr textures;
    std::unique_ptr<EffectAnimationPlayer> animation; // null without an animation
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
