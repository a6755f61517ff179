#include "game/resource/model/BgResourceAdapter.h"

#include "game/resource/XmlElementReader.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

constexpr int32_t kBgNoData = -5;
constexpr int32_t kBgNotFound = -4;

// Sets field from the text of node's first child element of that name, when there is one.
void ReadBgText(const XmlNode& node, const char* name, std::string& field) {
    if (const XmlNode* child = FindXmlChild(node, name)) {
        field.assign(child->value(), child->value_size());
    }
}

} // namespace

BgResourceData::BgResourceData() {
    for (std::array<float, 4>& vector : baseVectors) {
        vector = {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

int32_t ReadBgResourceDocument(BgResourceData& data, XmlDocument& document) {
    const XmlNode* root = FindXmlChild(document, "BgResourceAdapter");
    if (root == nullptr) {
        return kBgNotFound;
    }
    ReadBgText(*root, "Name", data.name);
    ReadBgText(*root, "Skeleton", data.skeleton);
    for (const XmlNode* main = root->first_node("MainInfo"); main != nullptr; main = main->next_sibling("MainInfo")) {
        BgModelEntry& entry = data.mainEntries.emplace_back();
        ReadBgText(*main, "Group", entry.group);
        ReadBgText(*main, "Connect", entry.connect);
        ReadBgText(*main, "Pattern", entry.pattern);
        ReadBgText(*main, "Model", entry.model);
        ReadBgText(*main, "Material", entry.material);
        ReadBgText(*main, "Texture", entry.texture);
    }
    for (const XmlNode* info = root->first_node("Info"); info != nullptr; info = info->next_sibling("Info")) {
        const XmlNode* group = FindXmlChild(*info, "Group");
        const XmlNode* connect = FindXmlChild(*info, "Connect");
        const XmlNode* pattern = FindXmlChild(*info, "Pattern");
        if (group == nullptr || connect == nullptr || pattern == nullptr) {
            continue;
        }
        std::string groupText(group->value(), group->value_size());
        std::string patternText(pattern->value(), pattern->value_size());
        ++data.groupCounts[groupText];
        BgModelEntry& entry = data.groupEntries[{groupText, patternText}];
        entry.group = std::move(groupText);
        entry.connect.assign(connect->value(), connect->value_size());
        entry.pattern = std::move(patternText);
        ReadBgText(*info, "Model", entry.model);
        ReadBgText(*info, "Material", entry.material);
        ReadBgText(*info, "Texture", entry.texture);
    }
    return 0;
}

BgResourceAdapter::BgResourceAdapter() : m_data(std::make_unique<BgResourceData>()) {}

BgResourceAdapter::~BgResourceAdapter() = default;

int32_t BgResourceAdapter::ReadDocument(XmlDocument& document) {
    return m_data != nullptr ? ReadBgResourceDocument(*m_data, document) : kBgNoData;
}

int32_t BgResourceAdapter::CheckData() {
    return m_data != nullptr ? -1 : kBgNoData;
}

int32_t BgResourceAdapter::GetGroupEntryCount(const std::string& group) const {
    if (m_data == nullptr) {
        return 0;
    }
    const auto found = m_data->groupCounts.find(group);
    return found != m_data->groupCounts.end() ? found->second : 0;
}

int32_t BgResourceAdapter::GetGroupEntry(const std::string& group, int32_t index, BgModelEntry* out) const {
    if (m_data == nullptr) {
        return kBgNoData;
    }
    if (index < 0 || index >= GetGroupEntryCount(group)) {
        return kBgNotFound;
    }
    // The group's own entries, in pattern order.
    int32_t number = 0;
    for (auto it = m_data->groupEntries.lower_bound({group, std::string()});
         it != m_data->groupEntries.end() && it->first.first == group; ++it, ++number) {
        if (number == index) {
            if (out != nullptr) {
                *out = it->second;
            }
            return 0;
        }
    }
    return kBgNotFound;
}

void BgResourceAdapter::Assign(const BgResourceAdapter& other) {
    auto copy = other.m_data != nullptr ? std::make_unique<BgResourceData>(*other.m_data) : nullptr;
    m_data = std::move(copy);
    if (&other != this) {
        XmlResource::Assign(other);
    }
}

} // namespace Vantor::Velk
