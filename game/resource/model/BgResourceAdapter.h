#pragma once
// Background model descriptions: the XML document "BgResourceAdapter" naming a background's skeleton,
// its always-present models ("MainInfo") and its switchable models ("Info", by switch group and pattern).
// The adapter reads the document into a BgResourceData and answers the background object's queries.
// Main thread only; no operation logs or throws.

#include "game/resource/XmlResource.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::Velk {

// One "MainInfo" or "Info" element.
struct BgModelEntry {
    std::string group;
    std::string connect; // bone the model is attached to (empty: skinned)
    std::string pattern; // the model's name
    std::string model;   // empty: not requested
    std::string material;
    std::string texture;
};

// The parsed description.
class BgResourceData {
public:
    BgResourceData();
    virtual ~BgResourceData() = default;
    BgResourceData(const BgResourceData&) = default;
    BgResourceData& operator=(const BgResourceData&) = default;

    std::string name;
    std::string skeleton;
    // Never set by the reader; copied with the description.
    std::array<std::array<float, 4>, 4> baseVectors;
    std::vector<BgModelEntry> mainEntries;
    // "Info" elements taken per group.
    std::map<std::string, int32_t> groupCounts;
    // Switchable models by (group, pattern).
    std::map<std::pair<std::string, std::string>, BgModelEntry> groupEntries;
};

// Reads the document's first top-level "BgResourceAdapter" element into data: 0, or -4 (data unchanged)
// when there is none.
int32_t ReadBgResourceDocument(BgResourceData& data, XmlDocument& document);

class BgResourceAdapter : public XmlResource {
public:
    BgResourceAdapter();
    ~BgResourceAdapter() override;

    // -5 without a description, else ReadBgResourceDocument's result.
    int32_t ReadDocument(XmlDocument& document) override;
    // -1 with a description, -5 without.
    int32_t CheckData() override;

    // The "Info" elements taken for the group; 0 without a description or for an unknown group.
    int32_t GetGroupEntryCount(const std::string& group) const;
    // Entry `index` of the group's own entries (in pattern order): 0 with *out set; -5 without a
    // description; -4 (out unchanged) for an index outside the group's count or not found.
    int32_t GetGroupEntry(const std::string& group, int32_t index, BgModelEntry* out) const;
    // Takes a deep copy of the other's description, then (unless other is this) its XML resource state.
    void Assign(const BgResourceAdapter& other);

    BgResourceData* GetData() { return m_data.get(); }
    const BgResourceData* GetData() const { return m_data.get(); }

private:
    std::unique_ptr<BgResourceData> m_data;
};

} // namespace Vantor::Velk
