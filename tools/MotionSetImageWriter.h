#pragma once
// Writes motion-set images in the layout engine/graphics/MotionPlayer.h describes: a node block
// (names, rest pose, mirror table, identifiers) and motions of tracks of channels with key frames
// in the motion's key width and values in its value format. Little-endian; values 16-byte aligned.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velk::Tools {

struct MotionSetNode {
    std::string name; // empty: no name
    std::array<float, 12> rest = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1};
    uint32_t mirrorFlags = 0;
    int16_t mirrorTarget = -1;
};

struct MotionSetChannel {
    uint8_t type = 0;
    std::vector<int32_t> frames;             // written in the motion's key width
    std::vector<std::array<float, 4>> values; // format 2
    std::vector<std::array<uint16_t, 4>> halves; // format 1
    std::vector<std::array<uint8_t, 4>> bytes;   // format 0
};

struct MotionSetTrack {
    uint16_t node = 0;
    std::vector<MotionSetChannel> channels;
};

struct MotionSetMotion {
    uint16_t tag = 0;
    uint8_t keyWidth = 1; // 0 u8, 1 u16, 2 i32
    uint8_t format = 2;   // 0 bytes, 1 halves, 2 floats
    uint32_t frameCount = 0;
    std::vector<MotionSetTrack> tracks;
};

struct MotionSetImageWriter {
    uint8_t kind = 0;
    uint8_t vectorsPerNode = 0;
    int16_t tag = 0;
    std::array<uint32_t, 2> identifiers = {0, 0};
    bool restPose = true;
    bool mirrorTable = false;
    std::vector<MotionSetNode> nodes;
    std::vector<std::optional<MotionSetMotion>> motions; // nullopt: table entry 0

    std::vector<uint8_t> Write() const;
};

} // namespace Velk::Tools
