#pragma once
// Writer of 2D layout files (".ems"): scenes with child links and drawable nodes whose tracks hold
// keys and 32-byte values. Tests and the sample data build their layouts with it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velk::Tools {

struct LayoutTrackSpec {
    int16_t length = 0;
    bool loop = false;
    struct Key {
        int16_t frame = 0;
        uint16_t interpolation = 0; // 0 step, 1 linear
        std::array<float, 8> value{};
    };
    std::vector<Key> keys;
};

struct LayoutNodeSpec {
    uint32_t flags = 0;
    int32_t length = 0;
    std::array<float, 4> rect{}; // left, top, right, bottom
    std::string name;
    std::optional<LayoutTrackSpec> position; // track 0: x, y, z, w
    std::optional<LayoutTrackSpec> scale;    // track 1: position scale x, y, size scale x, y, angle
    std::optional<LayoutTrackSpec> colour;   // track 2
    std::optional<LayoutTrackSpec> pattern;  // track 3
};

struct LayoutSceneSpec {
    std::string name;
    uint32_t flags = 0;
    int32_t node = -1; // index into LayoutFileSpec::nodes, -1 = no drawable
    std::vector<int32_t> children;
};

struct LayoutFileSpec {
    uint16_t version = 0x0002; // major 2, minor from minorVersion (old file: no corner colours)
    uint16_t minorVersion = 0;
    std::vector<LayoutSceneSpec> scenes;
    std::vector<LayoutNodeSpec> nodes;
};

std::vector<uint8_t> WriteLayoutFile(const LayoutFileSpec& spec);

// A track with keys at the given frames (step interpolation), each value's first float = the key's
// position in the list (or the given x values).
LayoutTrackSpec MakeLayoutTrack(int16_t length, bool loop, const std::vector<int16_t>& frames);

// A layout of `names.size()` top scenes, each with a drawable node of the given length (frames) with
// a position track from frame 0 to length, and a 10-key pattern track.
LayoutFileSpec MakeSimpleLayout(const std::vector<std::string>& names, int16_t length);

} // namespace Velk::Tools
