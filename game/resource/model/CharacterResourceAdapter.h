#pragma once
// Character descriptions: the XML document "CharacterResourceAdapter" naming a character's skeleton, motion
// packages, sprite packages, voice cue sheet, effect package and bindings, body models ("MainInfo"),
// switchable part groups ("Info") and secondary motion settings (swinging chains and a mantle). The adapter
// reads the document into a CharacterResourceData and answers the queries with which the character rig and
// the scenes request the character's files. Main thread only.

#include "game/resource/XmlResource.h"
#include "game/resource/model/BgResourceAdapter.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::Velk {

using SecondaryVector = std::array<float, 4>;

// One "EffectInfo" element: an effect attached to the character.
struct CharacterEffectEntry {
    std::string group;  // effect kind ("SHINYEYE": glowing eyes)
    int32_t id = -1;    // effect within the character's package
    std::string middle; // bone the effect follows
};

// One "Collision" element of a chain or the mantle.
struct ChainCollision {
    char name[16] = {};
    SecondaryVector offset = {};
};

// One "Parts" element: a swinging chain.
struct SecondaryChain {
    char name[24] = {};
    uint32_t flag = 0;
    int16_t level = 0;
    int16_t collisionCount = 0;
    SecondaryVector rotRate = {};
    SecondaryVector cwLimit = {};
    SecondaryVector ccwLimit = {};
    SecondaryVector work = {}; // working vector, zero when read
    float springRate = 0.0f;
    float lerpRate = 0.0f;
    float frictionRate = 0.0f;
    float weight = 0.0f;
    ChainCollision collisions[8] = {};
    SecondaryVector effector = {};
};

// The "Mantle" element: cloth settings.
struct MantleData {
    int16_t frontTexIndex = 0;
    int16_t backTexIndex = 0;
    int16_t shaderFrontTexIndex = 0;
    int16_t collisionCount = 0;
    int16_t xPointNum = 0;
    int32_t zPointNum = 0;
    int32_t repeatNum = 0;
    float weight = 0.0f;
    float springRate = 0.0f;
    float frictionMin = 0.0f;
    float frictionMax = 0.0f;
    float pointLengths[8] = {};
    char connectNames[8][16] = {};
    ChainCollision collisions[8] = {};
    float wideVal = 0.0f;
};

constexpr size_t kSecondaryChainSlots = 10;
constexpr size_t kSecondaryCollisionSlots = 8;

// The "Secondary" element, or a built-in preset of the same shape. Copies are deep; destruction frees
// every chain slot that is set (a read that stopped inside a chain leaves one set past chainCount).
struct SecondaryPreset {
    SecondaryPreset() = default;
    SecondaryPreset(const SecondaryPreset& other);
    SecondaryPreset& operator=(const SecondaryPreset& other);
    SecondaryPreset(SecondaryPreset&&) noexcept = default;
    SecondaryPreset& operator=(SecondaryPreset&&) noexcept = default;
    ~SecondaryPreset() = default;

    uint8_t chainCount = 0; // 0 to 10
    std::array<std::unique_ptr<SecondaryChain>, kSecondaryChainSlots> chains;
    std::unique_ptr<MantleData> extra; // null without a mantle
};

// The parsed description. Copies are deep except for the secondary data, which a copy shares.
class CharacterResourceData {
public:
    CharacterResourceData() = default;
    virtual ~CharacterResourceData() = default;
    CharacterResourceData(const CharacterResourceData&) = default;
    CharacterResourceData& operator=(const CharacterResourceData&) = default;

    std::string name;
    std::string skeleton;
    std::string motion;
    std::string fingerMotion;
    std::string tailMotion;
    std::string wingMotion;
    std::string lipMotion;
    std::string sprite;
    std::string menuSprite;
    std::string sound;
    std::string kidanText = "0";
    uint32_t kidanNumber = 0;
    std::string effect;
    SecondaryVector translate = {0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<BgModelEntry> mainEntries;
    // "Info" elements taken per group.
    ModelGroupCounts groupCounts;
    // Switchable models by (group, pattern).
    ModelGroupEntries groupEntries;
    std::shared_ptr<SecondaryPreset> secondary; // empty without "Secondary"
    std::vector<CharacterEffectEntry> effectEntries;
};

// Reads the document's first top-level "CharacterResourceAdapter" element into data: 0, or -4 (data
// unchanged) when there is none. A number element whose text does not convert (an empty text included)
// throws boost::bad_lexical_cast and ends the read there; what was read before stays in data
// (XmlResource::Parse turns it into -1 and a log line).
int32_t ReadCharacterResourceDocument(CharacterResourceData& data, XmlDocument& document);
// Reads a "Secondary" element (chains, then the mantle) into preset, as a description holds it.
void ReadSecondaryElement(const XmlNode& secondary, SecondaryPreset& preset);

class CharacterResourceAdapter : public XmlResource {
public:
    CharacterResourceAdapter();
    ~CharacterResourceAdapter() override;

    // -5 without a description, else ReadCharacterResourceDocument's result.
    int32_t ReadDocument(XmlDocument& document) override;
    // -1 with a description, -5 without.
    int32_t CheckData() override;

    // The battle sprite package's file name (kind 1) or the menu sprite package's (other kinds): the
    // stored name with its last four characters replaced by the language suffix and ".emb" (empty stays
    // empty). In play modes 0, 3 and 6 with keepName 0 the battle sprite of an avatar model is that of
    // its hero-switch character. 0, or -5 without a description (out unchanged).
    int32_t GetSpriteFileName(std::string& out, int32_t kind, int32_t keepName) const;
    // The "Info" elements taken for the group; 0 without a description or for an unknown group.
    int32_t GetGroupEntryCount(const std::string& group) const;
    // Entry `index` of the group's own entries (in pattern order): 0 with *out set; -5 without a
    // description; -4 (out unchanged) for an index outside the group's count or not found.
    int32_t GetGroupEntry(const std::string& group, int32_t index, BgModelEntry* out) const;
    // 0 with out sharing the description's secondary data (empty when there is none); -5 without a
    // description.
    int32_t GetSecondary(std::shared_ptr<SecondaryPreset>& out) const;
    // Replaces the description's secondary data with a deep copy of preset (earlier holders keep the old
    // one): 0, or -5 without a description.
    int32_t SetSecondary(const SecondaryPreset& preset);
    // Takes a copy of the other's description (sharing its secondary data), then (unless other is this)
    // its XML resource state.
    void Assign(const CharacterResourceAdapter& other);

    CharacterResourceData* GetData() { return m_data.get(); }
    const CharacterResourceData* GetData() const { return m_data.get(); }

private:
    std::unique_ptr<CharacterResourceData> m_data;
};

} // namespace Vantor::Velk
