#include "game/resource/model/BgResourceAdapter.h"

#include "game/resource/XmlElementReader.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

constexpr int32_t kBgNoData = -5;
constexpr int32_t kBgNotFound = -4;

} // namespace

void ReadModelChildText(const XmlNode& node, const char* name, std::string& field) {
    if (const XmlNode* child = FindXmlChild(node, name)) {
        field.assign(child->value(), child->value_size());
    }
}

BgResourceData::BgResourceData() {
    for (std::array<float, 4>& vector : baseVectors) {
        vector = {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

void ReadModelEntryElements(const XmlNode& root, std::vector<BgModelEntry>& mainEntries, ModelGroupCounts& counts,
                            ModelGroupEntries& entries) {
    for (const XmlNode* main = root.first_node("MainInfo"); main != nullptr; main = main->next_sibling("MainInfo")) {
        BgModelEntry& entry = mainEntries.emplace_back();
        ReadModelChildText(*main, "Group", entry.group);
        ReadModelChildText(*main, "Connect", entry.connect);
        ReadModelChildText(*main, "Pattern", entry.pattern);
        ReadModelChildText(*main, "Model", entry.model);
        ReadModelChildText(*main, "Material", entry.material);
        ReadModelChildText(*main, "Texture", entry.texture);
    }
    for (const XmlNode* info = root.first_node("Info"); info != nullptr; info = info->next_sibling("Info")) {
        const XmlNode* group = FindXmlChild(*info, "Group");
        const XmlNode* connect = FindXmlChild(*info, "Connect");
        const XmlNode* pattern = FindXmlChild(*info, "Pattern");
        if (group == nullptr || connect == nullptr || pattern == nullptr) {
            continue;
        }
        std::string groupText(group->value(), group->value_size());
        std::string patternText(pattern->value(), pattern->value_size());
        ++counts[groupText];
        BgModelEntry& entry = entries[{groupText, patternText}];
        entry.group = std::move(groupText);
        entry.connect.assign(connect->value(), connect->value_size());
        entry.pattern = std::move(patternText);
        ReadModelChildText(*info, "Model", entry.model);
        ReadModelChildText(*info, "Material", entry.material);
        ReadModelChildText(*info, "Texture", entry.texture);
    }
}

int32_t ModelGroupCount(const ModelGroupCounts& counts, const std::string& group) {
    const auto found = counts.find(group);
    return found != counts.end() ? found->second : 0;
}

int32_t FindModelGroupEntry(const ModelGroupCounts& counts, const ModelGroupEntries& entries, const std::string& group,
                            int32_t index, BgModelEntry* out) {
    if (index < 0 || index >= ModelGroupCount(counts, group)) {
        return kBgNotFound;
    }
    // The group's own entries, in pattern order.
    int32_t number = 0;
    for (auto it = entries.lower_bound({group, std::string()}); it != entries.end() && it->first.first == group;
         ++it, ++number) {
        if (number == index) {
            if (out != nullptr) {
                *out = it->second;
            }
            return 0;
        }
    }
    return kBgNotFound;
}

int32_t ReadBgResourceDocument(BgResourceData& data, XmlDocument& document) {
    const XmlNode* root = FindXmlChild(document, "BgResourceAdapter");
    if (root == nullptr) {
        return kBgNotFound;
    }
    ReadModelChildText(*root, "Name", data.name);
    ReadModelChildText(*root, "Skeleton", data.skeleton);
    ReadModelEntryElements(*root, data.mainEntries, data.groupCounts, data.groupEntries);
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
    return m_data != nullptr ? ModelGroupCount(m_data->groupCounts, group) : 0;
}

int32_t BgResourceAdapter::GetGroupEntry(const std::string& group, int32_t index, BgModelEntry* out) const {
    return m_data != nullptr ? FindModelGroupEntry(m_data->groupCounts, m_data->groupEntries, group, index, out)
                             : kBgNoData;
}

void BgResourceAdapter::Assign(const BgResourceAdapter& other) {
    auto copy = other.m_data != nullptr ? std::make_unique<BgResourceData>(*other.m_data) : nullptr;
    m_data = std::move(copy);
    if (&other != this) {
        XmlResource::Assign(other);
    }
}

} // namespace Vantor::Velk
