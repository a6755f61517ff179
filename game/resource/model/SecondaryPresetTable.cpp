#include "game/resource/model/SecondaryPresetTable.h"

#include "engine/core/Log.h"
#include "game/resource/XmlElementReader.h"
#include "game/resource/model/CharacterResourceAdapter.h"

#include <rapidxml/rapidxml.hpp>

#include <map>

namespace Vantor::Velk {

SecondaryPresetTable::SecondaryPresetTable() = default;
SecondaryPresetTable::~SecondaryPresetTable() = default;

bool SecondaryPresetTable::Load(const std::string& path) {
    presets.clear();
    skeletons.clear();
    const int32_t result = LoadFile(path);
    if (result != 0) {
        LogPrint("Resource", "secondary presets %s could not be read (%d)", path.c_str(), result);
        presets.clear();
        skeletons.clear();
        return false;
    }
    return true;
}

int32_t SecondaryPresetTable::ReadDocument(XmlDocument& document) {
    const XmlNode* root = document.first_node("SecondaryPresetTable");
    if (root == nullptr) {
        return -4;
    }
    std::map<int32_t, int32_t> indexOfId;
    for (const XmlNode* preset = root->first_node("Preset"); preset != nullptr;
         preset = preset->next_sibling("Preset")) {
        int32_t id = -1;
        ReadXmlAttrInt(*preset, "Id", id, -1);
        auto record = std::make_unique<SecondaryPreset>();
        if (const XmlNode* secondary = FindXmlChild(*preset, "Secondary")) {
            ReadSecondaryElement(*secondary, *record);
        }
        indexOfId[id] = static_cast<int32_t>(presets.size());
        presets.push_back(std::move(record));
    }
    for (const XmlNode* skeleton = root->first_node("Skeleton"); skeleton != nullptr;
         skeleton = skeleton->next_sibling("Skeleton")) {
        std::string name;
        int32_t id = -1;
        ReadXmlAttrString(*skeleton, "Name", name, "");
        ReadXmlAttrInt(*skeleton, "Preset", id, -1);
        const auto found = indexOfId.find(id);
        skeletons.emplace_back(name, found != indexOfId.end() ? found->second : -1);
    }
    return 0;
}

std::string SkeletonPresetName(const std::string& path) {
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos) {
        cut = path.rfind('/');
    }
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return name;
}

} // namespace Vantor::Velk
