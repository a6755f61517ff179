#pragma once
// Writes skeleton images (".esk"): a 32-byte header whose u32 at 0x10 is the skeleton section, at
// 0x14 the part data (a model geometry block) and at 0x18 the locator table, each from the image
// start (0 = none). The section: node count (u16 at 0), a value (i16 at 2), offsets from the
// section of the hierarchy (8 bytes per node: parent, first child, next sibling, 2 bytes), the
// names, the rest transforms (48 bytes per node), the inverse bind matrices, the constraint list
// and a second table (4 to 24), then the two identifiers (28, 32). The locator table holds its
// count at 0x10 and the offset of its offset table at 0x14; each locator is a transform followed
// by the offsets of its node name (0x30) and a second name (0x34), from the record. Little-endian.

#include "tools/ModelGeometryWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velk::Tools {

struct SkeletonImageTransform {
    std::array<float, 4> translation = {0, 0, 0, 1};
    std::array<float, 4> rotation = {0, 0, 0, 1};
    std::array<float, 4> scale = {1, 1, 1, 1};
};

struct SkeletonImageNode {
    std::string name;
    int16_t parent = -1;
    SkeletonImageTransform rest;
};

// A blend constraint: flags bit 0 translation, 1 rotation, 2 scale.
struct SkeletonImageConstraint {
    uint8_t flags = 0;
    int16_t target = -1;
    int16_t sourceA = -1;
    int16_t sourceB = -1;
    std::array<float, 3> weights = {0, 0, 0};
};

struct SkeletonImageLocator {
    std::string node;   // empty: none
    std::string second; // empty: none
    SkeletonImageTransform transform;
};

struct SkeletonImageWriter {
    // Child and sibling links are filled from the parents (children in node order).
    std::vector<SkeletonImageNode> nodes;
    std::vector<std::array<float, 16>> inverseBind; // empty: none; else one per node
    std::vector<SkeletonImageConstraint> constraints;
    std::vector<SkeletonImageLocator> locators;
    std::optional<GeometrySpec> parts;
    std::array<int32_t, 2> identifiers = {0, 0};
    bool skeleton = true; // false: no skeleton section

    std::vector<uint8_t> Write() const;
};

} // namespace Velk::Tools
