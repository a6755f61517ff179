#pragma once
// The built-in secondary-motion presets of the skeletons, read from an XML file: root
// "SecondaryPresetTable", "Preset" elements {"Id", a "Secondary" element as a character description
// holds it} and "Skeleton" elements {"Name", "Preset" (an Id)} in table order. A missing or bad
// file gives no presets (logged). Main thread only.

#include "game/resource/XmlResource.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::Velk {

struct SecondaryPreset;

class SecondaryPresetTable : public XmlResource {
public:
    SecondaryPresetTable();
    ~SecondaryPresetTable() override;

    // Reads the file at once: true when it was read.
    bool Load(const std::string& path);
    int32_t ReadDocument(XmlDocument& document) override;

    // The presets, and the skeleton pairs in table order (name, index into presets; -1 for an Id
    // the table does not hold).
    std::vector<std::unique_ptr<SecondaryPreset>> presets;
    std::vector<std::pair<std::string, int32_t>> skeletons;
};

// The preset key of a skeleton path: the text after the last '\' (else after the last '/'), cut
// before its last '.', with a-z upper-cased.
std::string SkeletonPresetName(const std::string& path);

} // namespace Vantor::Velk
