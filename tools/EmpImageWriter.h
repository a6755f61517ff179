#pragma once
// Writes effect data images (".emp") for tests and the sample data: a 20-byte header (bytes 0-7 and
// 12-15 zero, version at 8 and 10, first root at 16) and node records of every kind with their
// field tables, key tracks, particle texture tables and mesh sub-records. Offsets inside records
// are relative to the record that holds them; 0 means none.
//
// Key track (16 bytes): +0 target vector, +1 component (low 4 bits) and interpolation (high 4 bits:
// 0 step, 1 linear), +2 bit 0 loop, +4 float random range (fields draw it once at initialisation),
// +8 length in frames, +10 key count k, +12 offset of the key data: k int16 frames padded to an
// even count, k floats, one uint16 key index per frame of the length.

#include <cstdint>
#include <string>
#include <vector>

namespace Velk::Tools {

struct EmpTrack {
    uint8_t target = 0;
    uint8_t component = 0;
    uint8_t interpolation = 1;
    bool loop = false;
    float randomRange = 0.0f;
    uint16_t length = 0;
    std::vector<int16_t> frames;
    std::vector<float> values;
    // Key index per frame; empty = derived from the frames (the last key at or before each frame).
    std::vector<uint16_t> frameKeys;
};

struct EmpField {
    uint8_t type = 0;
    uint8_t flags = 0;
    std::vector<EmpTrack> tracks;
};

// A particle texture entry: mode 0 (fixed frame) or 1 (scroll).
struct EmpTextureEntry {
    int8_t textureIndex = 0;
    uint16_t flags = 0;
    int16_t mode = 0;
    float frame[4] = {0.0f, 0.0f, 1.0f, 1.0f}; // U offset, V offset, U scale, V scale
    float scroll[2] = {0.0f, 0.0f};
};

struct EmpMeshPart {
    uint16_t format = 0x47;
    uint16_t stride = 36;
    std::vector<float> vertexFloats; // stride / 4 floats per vertex
    uint16_t primitive = 0;
    std::vector<std::vector<uint16_t>> indexBlocks;
};

struct EmpNode {
    std::string name;
    uint32_t flags = 0;
    uint16_t kind = 0;
    int16_t maxInstances = 0;
    uint16_t lifeBase = 10;
    int16_t lifeRandom = 0;
    uint8_t delayBase = 0;
    uint8_t delayRandom = 0;
    uint8_t intervalBase = 0;
    uint8_t intervalRandom = 0;
    int16_t countBase = 1;
    int16_t countRandom = 0;
    float offset[3] = {};
    float offsetRandom[3] = {};
    float rotation[3] = {};
    float rotationRandom[3] = {};
    std::vector<EmpTrack> tracks; // the node's track block at 0x88
    std::vector<EmpField> fields;
    uint32_t drawGroup = 0;
    int16_t materialIndex = -1;
    std::vector<bool> textureUsed;         // one per texture position; false = empty position
    std::vector<EmpTextureEntry> textures; // the entries of the used positions, in order
    float upgradeSource = 0.0f;            // particle nodes, offset 188
    float upgradeTarget = 0.0f;            // particle nodes, offset 196
    // Emitters.
    float distanceBase = 0.0f;
    float distanceRandom = 0.0f;
    float speedBase = 0.0f;
    float speedRandom = 0.0f;
    float shapeParam = 0.0f;
    float shapeParamRandom = 0.0f;
    float radius = 0.0f;
    float radiusRandom = 0.0f;
    float depth = 0.0f;
    float depthRandom = 0.0f;
    int16_t shape = 0;
    float phaseStep = 0.0f;
    bool hasMesh = false;
    std::vector<EmpMeshPart> meshParts;
    std::vector<EmpNode> children;
};

class EmpImageWriter {
public:
    uint16_t versionWord = 0x8000 | 4800; // packed 2.11: no upgrade
    uint16_t minorWord = 0;
    std::vector<EmpNode> roots;

    // The image; nodes are laid out depth first, each followed by its sub-records.
    std::vector<uint8_t> Build() const;
    // Absolute offsets of the node records in the last Build, in layout order.
    const std::vector<uint32_t>& NodeOffsets() const { return m_nodeOffsets; }

    static size_t RecordSize(uint16_t kind);

private:
    uint32_t WriteNode(std::vector<uint8_t>& out, const EmpNode& node) const;
    mutable std::vector<uint32_t> m_nodeOffsets;
};

} // namespace Velk::Tools
