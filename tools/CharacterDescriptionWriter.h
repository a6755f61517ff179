#pragma once
// Writes character description documents (root "CharacterResourceAdapter"), the XML form that
// game/resource/model/CharacterResourceAdapter reads: the character's file names, voice sheet, offset,
// Kidan text, effect package and bindings, body models ("MainInfo"), part-group patterns ("Info") and the
// secondary motion settings (chains "Parts" and a "Mantle"). An element whose value is left unset is not
// written, so the reader's default applies. Texts are escaped; numbers are written so that they read back
// exactly.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Velk::Tools {

using CharacterDescriptionVector = std::array<float, 4>; // X, Y, Z, W

// One "MainInfo" or "Info" element; unset children are left out.
struct CharacterModelElement {
    std::optional<std::string> group;
    std::optional<std::string> connect;
    std::optional<std::string> pattern;
    std::optional<std::string> model;
    std::optional<std::string> material;
    std::optional<std::string> texture;
};

// One "Collision" element.
struct CharacterCollisionElement {
    std::string name;
    CharacterDescriptionVector offset = {};
};

// One "Parts" element (a swinging chain); every child is written.
struct CharacterChainElement {
    std::string name;
    uint32_t flag = 0;
    int32_t level = 0;
    CharacterDescriptionVector rotRate = {};
    CharacterDescriptionVector cwLimit = {};
    CharacterDescriptionVector ccwLimit = {};
    float springRate = 0.0f;
    float lerpRate = 0.0f;
    float frictionRate = 0.0f;
    float weight = 0.0f;
    std::vector<CharacterCollisionElement> collisions;
    CharacterDescriptionVector effector = {};
};

// The "Mantle" element; every child is written, the lists one element per item.
struct CharacterMantleElement {
    int32_t frontTexIndex = 0;
    int32_t backTexIndex = 0;
    int32_t shaderFrontTexIndex = 0;
    int32_t xPointNum = 0;
    int32_t zPointNum = 0;
    int32_t repeatNum = 0;
    float weight = 0.0f;
    float springRate = 0.0f;
    float frictionMin = 0.0f;
    float frictionMax = 0.0f;
    std::vector<float> pointLengths;
    std::vector<std::string> connectNames;
    std::vector<CharacterCollisionElement> collisions;
    float wideVal = 0.0f;
};

// The "Secondary" element.
struct CharacterSecondaryElement {
    std::vector<CharacterChainElement> chains;
    std::optional<CharacterMantleElement> mantle;
};

// One "EffectInfo" element; an unset id leaves "Id" out.
struct CharacterEffectElement {
    std::string group;
    std::optional<int32_t> id;
    std::string middle;
};

struct CharacterDescription {
    std::optional<std::string> name;
    std::optional<std::string> skeleton;
    std::optional<std::string> motion;
    std::optional<std::string> fingerMotion;
    std::optional<std::string> tailMotion;
    std::optional<std::string> wingMotion;
    std::optional<std::string> lipMotion;
    std::optional<std::string> sprite;
    std::optional<std::string> menuSprite;
    std::optional<std::string> sound;
    std::optional<std::array<float, 3>> translate; // X, Y, Z
    std::optional<std::string> kidan;
    std::optional<std::string> effect;
    std::vector<CharacterModelElement> mainInfos;
    std::vector<CharacterModelElement> infos;
    std::optional<CharacterSecondaryElement> secondary;
    std::vector<CharacterEffectElement> effectInfos; // read by the game only with an effect
};

// The document text.
std::string BuildCharacterDescription(const CharacterDescription& description);

// The built-in secondary presets of the skeletons: "SecondaryPresetTable" with "Preset" elements
// {"Id", "Secondary"} and "Skeleton" elements {"Name", "Preset"}, in the order given.
struct SecondaryPresetElement {
    int32_t id = 0;
    CharacterSecondaryElement secondary;
};
struct SkeletonPresetElement {
    std::string name;
    int32_t preset = 0;
};
std::string BuildSecondaryPresetTable(const std::vector<SecondaryPresetElement>& presets,
                                      const std::vector<SkeletonPresetElement>& skeletons);

// Writes the document to path (creating folders). False with *error on failure.
bool WriteCharacterDescription(const std::filesystem::path& path, const CharacterDescription& description,
                               std::string* error);

} // namespace Velk::Tools
