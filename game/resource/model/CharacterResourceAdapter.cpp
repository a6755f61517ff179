#include "game/resource/model/CharacterResourceAdapter.h"

#include "game/data/GameDataManager.h"
#include "game/resource/LanguageText.h"
#include "game/resource/MessageTable.h"
#include "game/resource/XmlElementReader.h"
#include "game/resource/model/CharacterDescriptionPath.h"

#include <boost/lexical_cast.hpp>
#include <rapidxml/rapidxml.hpp>

#include <cstdio>
#include <string_view>

namespace Vantor::Velk {

namespace {

constexpr int32_t kCharacterNoData = -5;
constexpr int32_t kCharacterNotFound = -4;
constexpr size_t kCharacterNameLength = 3;   // a character code: the tail of the "Sound" name
constexpr size_t kSpriteExtensionLength = 4; // ".emb" of the stored sprite names

std::string_view CharacterNodeText(const XmlNode& node) {
    return std::string_view(node.value(), node.value_size());
}

// The child's text converted as a 32-bit integer (an empty or malformed text throws); 0 without the child.
int32_t ReadCharacterChildInt(const XmlNode& element, const char* name) {
    const XmlNode* child = FindXmlChild(element, name);
    return child != nullptr ? boost::lexical_cast<int32_t>(CharacterNodeText(*child)) : 0;
}

// The child's text converted as a float (an empty or malformed text throws); 0 without the child.
float ReadCharacterChildFloat(const XmlNode& element, const char* name) {
    const XmlNode* child = FindXmlChild(element, name);
    return child != nullptr ? boost::lexical_cast<float>(CharacterNodeText(*child)) : 0.0f;
}

// (X, Y, Z, W) from the child's four children; (0, 0, 0, 0) without the child or any of the four.
SecondaryVector ReadCharacterChildVector(const XmlNode& element, const char* name) {
    const XmlNode* child = FindXmlChild(element, name);
    if (child == nullptr) {
        return {};
    }
    const XmlNode* x = FindXmlChild(*child, "X");
    const XmlNode* y = FindXmlChild(*child, "Y");
    const XmlNode* z = FindXmlChild(*child, "Z");
    const XmlNode* w = FindXmlChild(*child, "W");
    if (x == nullptr || y == nullptr || z == nullptr || w == nullptr) {
        return {};
    }
    return {boost::lexical_cast<float>(CharacterNodeText(*x)), boost::lexical_cast<float>(CharacterNodeText(*y)),
            boost::lexical_cast<float>(CharacterNodeText(*z)), boost::lexical_cast<float>(CharacterNodeText(*w))};
}

// Copies text into a NUL-terminated buffer of size bytes, cut to size - 1 characters.
void CopyCharacterName(std::string_view text, char* buffer, size_t size) {
    std::snprintf(buffer, size, "%.*s", static_cast<int>(text.size()), text.data());
}

// The "Name" child's text into the buffer; the buffer stays as it is without one.
void ReadCharacterChildName(const XmlNode& element, char* buffer, size_t size) {
    if (const XmlNode* child = FindXmlChild(element, "Name")) {
        CopyCharacterName(CharacterNodeText(*child), buffer, size);
    }
}

// Every "Collision" child (at most eight; later ones are ignored) into collisions, counted in count.
void ReadCharacterCollisions(const XmlNode& element, ChainCollision (&collisions)[kSecondaryCollisionSlots],
                             int16_t& count) {
    count = 0;
    for (const XmlNode* collision = element.first_node("Collision");
         collision != nullptr && static_cast<size_t>(count) < kSecondaryCollisionSlots;
         collision = collision->next_sibling("Collision")) {
        ChainCollision& slot = collisions[count];
        ReadCharacterChildName(*collision, slot.name, sizeof(slot.name));
        slot.offset = ReadCharacterChildVector(*collision, "Offset");
        ++count;
    }
}

void ReadSecondaryChain(const XmlNode& parts, SecondaryChain& chain) {
    ReadCharacterChildName(parts, chain.name, sizeof(chain.name));
    chain.flag = static_cast<uint32_t>(ReadCharacterChildInt(parts, "Flag"));
    chain.level = static_cast<int16_t>(ReadCharacterChildInt(parts, "Level"));
    chain.rotRate = ReadCharacterChildVector(parts, "RotRate");
    chain.cwLimit = ReadCharacterChildVector(parts, "CwLimit");
    chain.ccwLimit = ReadCharacterChildVector(parts, "CcwLimit");
    chain.work = {};
    chain.springRate = ReadCharacterChildFloat(parts, "SpringRate");
    chain.lerpRate = ReadCharacterChildFloat(parts, "LerpRate");
    chain.frictionRate = ReadCharacterChildFloat(parts, "FrictionRate");
    chain.weight = ReadCharacterChildFloat(parts, "Weight");
    ReadCharacterCollisions(parts, chain.collisions, chain.collisionCount);
    chain.effector = ReadCharacterChildVector(parts, "Effector");
}

void ReadMantle(const XmlNode& mantle, MantleData& data) {
    data.frontTexIndex = static_cast<int16_t>(ReadCharacterChildInt(mantle, "FrontTexIndex"));
    data.backTexIndex = static_cast<int16_t>(ReadCharacterChildInt(mantle, "BackTexIndex"));
    data.shaderFrontTexIndex = static_cast<int16_t>(ReadCharacterChildInt(mantle, "ShaderFrontTexIndex"));
    data.xPointNum = static_cast<int16_t>(ReadCharacterChildInt(mantle, "XPointNum"));
    data.zPointNum = ReadCharacterChildInt(mantle, "ZPointNum");
    data.repeatNum = ReadCharacterChildInt(mantle, "RepeatNum");
    data.weight = ReadCharacterChildFloat(mantle, "Weight");
    data.springRate = ReadCharacterChildFloat(mantle, "SpringRate");
    data.frictionMin = ReadCharacterChildFloat(mantle, "FrictionMin");
    data.frictionMax = ReadCharacterChildFloat(mantle, "FrictionMax");
    size_t index = 0;
    for (const XmlNode* length = mantle.first_node("PointLength"); length != nullptr && index < 8;
         length = length->next_sibling("PointLength"), ++index) {
        data.pointLengths[index] = boost::lexical_cast<float>(CharacterNodeText(*length));
    }
    index = 0;
    for (const XmlNode* connect = mantle.first_node("ConnectName"); connect != nullptr && index < 8;
         connect = connect->next_sibling("ConnectName"), ++index) {
        CopyCharacterName(CharacterNodeText(*connect), data.connectNames[index], sizeof(data.connectNames[index]));
    }
    ReadCharacterCollisions(mantle, data.collisions, data.collisionCount);
    data.wideVal = ReadCharacterChildFloat(mantle, "WideVal");
}

} // namespace

void ReadSecondaryElement(const XmlNode& secondary, SecondaryPreset& preset) {
    for (const XmlNode* parts = secondary.first_node("Parts");
         parts != nullptr && preset.chainCount < kSecondaryChainSlots; parts = parts->next_sibling("Parts")) {
        // The slot is set before reading: a conversion error leaves it set past chainCount.
        std::unique_ptr<SecondaryChain>& slot = preset.chains[preset.chainCount];
        slot = std::make_unique<SecondaryChain>();
        ReadSecondaryChain(*parts, *slot);
        ++preset.chainCount;
    }
    if (const XmlNode* mantle = FindXmlChild(secondary, "Mantle")) {
        preset.extra = std::make_unique<MantleData>();
        ReadMantle(*mantle, *preset.extra);
    }
}

namespace {

void ReadSecondary(const XmlNode& secondary, CharacterResourceData& data) {
    data.secondary = std::make_shared<SecondaryPreset>();
    ReadSecondaryElement(secondary, *data.secondary);
}

// The number of a "Kidan" text: its decimal digits in unsigned 32-bit arithmetic; 0 at any other character.
uint32_t KidanNumber(std::string_view text) {
    uint32_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10u + static_cast<uint32_t>(c - '0');
    }
    return number;
}

} // namespace

SecondaryPreset::SecondaryPreset(const SecondaryPreset& other) : chainCount(other.chainCount) {
    for (size_t index = 0; index < chains.size(); ++index) {
        if (other.chains[index] != nullptr) {
            chains[index] = std::make_unique<SecondaryChain>(*other.chains[index]);
        }
    }
    if (other.extra != nullptr) {
        extra = std::make_unique<MantleData>(*other.extra);
    }
}

SecondaryPreset& SecondaryPreset::operator=(const SecondaryPreset& other) {
    if (this != &other) {
        SecondaryPreset copy(other);
        *this = std::move(copy);
    }
    return *this;
}

int32_t ReadCharacterResourceDocument(CharacterResourceData& data, XmlDocument& document) {
    const XmlNode* root = FindXmlChild(document, "CharacterResourceAdapter");
    if (root == nullptr) {
        return kCharacterNotFound;
    }
    ReadModelChildText(*root, "Name", data.name);
    ReadModelChildText(*root, "Skeleton", data.skeleton);
    ReadModelChildText(*root, "Motion", data.motion);
    ReadModelChildText(*root, "FingerMotion", data.fingerMotion);
    ReadModelChildText(*root, "TailMotion", data.tailMotion);
    ReadModelChildText(*root, "WingMotion", data.wingMotion);
    ReadModelChildText(*root, "LipMotion", data.lipMotion);
    ReadModelChildText(*root, "Sprite", data.sprite);
    ReadModelChildText(*root, "MenuSprite", data.menuSprite);

    ReadModelChildText(*root, "Sound", data.sound);
    // A sound name shorter than a character code leaves the name empty.
    if (data.name.empty() && data.sound.size() >= kCharacterNameLength) {
        data.name = data.sound.substr(data.sound.size() - kCharacterNameLength);
    }

    if (const XmlNode* translate = FindXmlChild(*root, "Translate")) {
        const char* const components[3] = {"X", "Y", "Z"};
        for (size_t index = 0; index < 3; ++index) {
            if (const XmlNode* component = FindXmlChild(*translate, components[index])) {
                data.translate[index] = boost::lexical_cast<float>(CharacterNodeText(*component));
            }
        }
    }

    if (const XmlNode* kidan = FindXmlChild(*root, "Kidan")) {
        data.kidanText.assign(kidan->value(), kidan->value_size());
        data.kidanNumber = KidanNumber(data.kidanText);
    }

    const XmlNode* effect = FindXmlChild(*root, "Effect");
    if (effect != nullptr) {
        data.effect.assign(effect->value(), effect->value_size());
    }

    ReadModelEntryElements(*root, data.mainEntries, data.groupCounts, data.groupEntries);

    if (const XmlNode* secondary = FindXmlChild(*root, "Secondary")) {
        ReadSecondary(*secondary, data);
    }

    if (effect != nullptr) {
        for (const XmlNode* info = root->first_node("EffectInfo"); info != nullptr;
             info = info->next_sibling("EffectInfo")) {
            CharacterEffectEntry entry;
            ReadModelChildText(*info, "Group", entry.group);
            if (FindXmlChild(*info, "Id") != nullptr) {
                entry.id = ReadCharacterChildInt(*info, "Id");
            }
            ReadModelChildText(*info, "Middle", entry.middle);
            data.effectEntries.push_back(std::move(entry));
        }
    }
    return 0;
}

CharacterResourceAdapter::CharacterResourceAdapter() : m_data(std::make_unique<CharacterResourceData>()) {}

CharacterResourceAdapter::~CharacterResourceAdapter() = default;

int32_t CharacterResourceAdapter::ReadDocument(XmlDocument& document) {
    return m_data != nullptr ? ReadCharacterResourceDocument(*m_data, document) : kCharacterNoData;
}

int32_t CharacterResourceAdapter::CheckData() {
    return m_data != nullptr ? -1 : kCharacterNoData;
}

int32_t CharacterResourceAdapter::GetSpriteFileName(std::string& out, int32_t kind, int32_t keepName) const {
    if (m_data == nullptr) {
        return kCharacterNoData;
    }
    std::string name = kind == 1 ? m_data->sprite : m_data->menuSprite;
    if (kind == 1 && keepName == 0) {
        const GameDataManager* manager = GameDataManager::GetInstance();
        const int32_t mode = manager != nullptr ? manager->GetPlayMode() : 0;
        if (mode == 0 || mode == 3 || mode == 6) {
            for (const SpriteCodePair& pair : SpriteCodePairs()) {
                if (ModelCodeCase(pair.modelCode, true) != m_data->name) {
                    continue;
                }
                // Without the hero-switch code in the game data the name would lose its code: keep it.
                if (!pair.characterCode.empty()) {
                    ReplaceAll(name, "bc" + pair.modelCode, "bc" + pair.characterCode);
                    ReplaceAll(name, "BC" + ModelCodeCase(pair.modelCode, true),
                               "BC" + ModelCodeCase(pair.characterCode, true));
                }
                break;
            }
        }
    }
    if (!name.empty()) {
        if (name.size() >= kSpriteExtensionLength) {
            name.resize(name.size() - kSpriteExtensionLength);
        }
        name += LanguageSuffix(MessageTable::GetInstance().language);
        name += ".emb";
    }
    out = std::move(name);
    return 0;
}

int32_t CharacterResourceAdapter::GetGroupEntryCount(const std::string& group) const {
    return m_data != nullptr ? ModelGroupCount(m_data->groupCounts, group) : 0;
}

int32_t CharacterResourceAdapter::GetGroupEntry(const std::string& group, int32_t index, BgModelEntry* out) const {
    return m_data != nullptr ? FindModelGroupEntry(m_data->groupCounts, m_data->groupEntries, group, index, out)
                             : kCharacterNoData;
}

int32_t CharacterResourceAdapter::GetSecondary(std::shared_ptr<SecondaryPreset>& out) const {
    if (m_data == nullptr) {
        return kCharacterNoData;
    }
    out = m_data->secondary;
    return 0;
}

int32_t CharacterResourceAdapter::SetSecondary(const SecondaryPreset& preset) {
    if (m_data == nullptr) {
        return kCharacterNoData;
    }
    m_data->secondary = std::make_shared<SecondaryPreset>(preset);
    return 0;
}

void CharacterResourceAdapter::Assign(const CharacterResourceAdapter& other) {
    auto copy = other.m_data != nullptr ? std::make_unique<CharacterResourceData>(*other.m_data) : nullptr;
    m_data = std::move(copy);
    if (&other != this) {
        XmlResource::Assign(other);
    }
}

} // namespace Vantor::Velk
