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

// Sets field from the text of node's first child element of that name (exactly, no trimming), when there
// is one; otherwise field is left as it is.
void ReadModelChildText(const XmlNode& node, const char* name, std::string& field);

// "Info" elements taken per group, and the switchable models by (group, pattern).
using ModelGroupCounts = std::map<std::string, int32_t>;
using ModelGroupEntries = std::map<std::pair<std::string, std::string>, BgModelEntry>;

// Appends one entry per "MainInfo" child of root (document order), and takes every "Info" child that has
// "Group", "Connect" and "Pattern": its group's count rises by 1 and the (group, pattern) entry is made or
// updated ("Model", "Material" and "Texture" only from the children present).
void ReadModelEntryElements(const XmlNode& root, std::vector<BgModelEntry>& mainEntries, ModelGroupCounts& counts,
                            ModelGroupEntries& entries);
// Entry `index` of the group's own entries (in pattern order), checked against the group's count: 0 with
// *out set, else -4 (out unchanged).
int32_t FindModelGroupEntry(const ModelGroupCounts& counts, const ModelGroupEntries& entries, const std::string& group,
                            int32_t index, BgModelEntry* out);
// The group's count; 0 for an unknown group.
int32_t ModelGroupCount(const ModelGroupCounts& counts, const std::string& group);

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
    ModelGroupCounts groupCounts;
    // Switchable models by (group, pattern).
    ModelGroupEntries groupEntries;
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
