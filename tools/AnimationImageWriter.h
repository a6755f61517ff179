#pragma once
// Writes animation images in the layout engine/graphics/AnimationImage.h describes: clips of
// tracks with key frames, key index entries and a value pool of floats or halves, and an optional
// skeleton block (the model image's).

#include "tools/ModelImageWriter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Velk::Tools {

struct AnimationImageTrack {
    int16_t bone = 0;
    uint8_t component = 0;
    uint8_t flags = 0; // key frames and key indices are written 16- or 32-bit per bits 5 and 6
    std::vector<uint16_t> frames;
    std::vector<uint32_t> keyIndices; // value index | distance << 30 (<< 14 for 16-bit entries)
};

struct AnimationImageClip {
    uint16_t frameCount = 0;
    uint8_t kind = 0;
    bool halves = false;              // the pool holds `halfValues`, else `values`
    std::vector<float> values;
    std::vector<uint16_t> halfValues;
    std::vector<AnimationImageTrack> tracks;
};

class AnimationImageWriter {
public:
    std::optional<ModelSkeletonDescription> skeleton;
    uint16_t components = 3;
    std::vector<AnimationImageClip> clips;

    std::vector<uint8_t> Write() const;
};

} // namespace Velk::Tools
