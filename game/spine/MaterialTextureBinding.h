#pragma once
// Binding of a model's material textures: the first drawable entry of a model whose material has a
// texture list gets its textures loaded through the game's 2D draw resource service, and a binding
// record goes to the caller's lists. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class DrawResourceServices;
struct Texture;
} // namespace Vantor

namespace Vantor::Velk {

// A loaded model data file as the binding sees it.
struct ModelFileHolder {
    static constexpr int32_t kLoaded = 6;
    int32_t state = 0;
    const uint8_t* data = nullptr;
    uint64_t size = 0;
};

// The inputs of a material of the second kind, kept for its builder.
struct SecondKindBinding {
    const uint8_t* material = nullptr;
    const uint8_t* subEntry = nullptr;
    uint32_t firstOffset = 0;  // material +40
    uint32_t secondOffset = 0; // material +44
    std::string prefix;
    int32_t language = 0;
};

struct TextureBinding {
    uint8_t entry[96] = {};
    uint32_t value = 0;
    std::shared_ptr<Texture> textures[4]; // by slot kind 0..3
    float weight = 1.0f;
};

struct BindingLists {
    std::vector<SecondKindBinding> secondKind;
    std::vector<TextureBinding> textures;
};

// The load callback: the texture of the path through the game root's 2D draw resource service (or
// the given one); null when there is none or the load fails.
std::shared_ptr<Texture> LoadTextureByName(const std::string& path, int32_t language,
                                           DrawResourceServices* service = nullptr);

// 0 done (also when nothing matched); -3 without lists or holder; -1 for a file not loaded or
// without data, a model index at or beyond the count, or a model table, record, entry table,
// material table or sub-entry that lies outside the file (logged).
int32_t BindMaterialTextures(BindingLists* lists, const ModelFileHolder* holder, const std::string& prefix,
                             int32_t language, int32_t modelIndex, DrawResourceServices* service = nullptr);

} // namespace Vantor::Velk
