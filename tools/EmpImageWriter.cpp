#include "tools/EmpImageWriter.h"

#include <algorithm>
#include <cstring>

namespace Velk::Tools {

namespace {

template <typename T> void EmpPut(std::vector<uint8_t>& out, size_t at, T value) {
    std::memcpy(out.data() + at, &value, sizeof(T));
}

size_t EmpAppend(std::vector<uint8_t>& out, size_t bytes) {
    const size_t at = out.size();
    out.resize(out.size() + bytes, 0);
    return at;
}

void EmpAlign(std::vector<uint8_t>& out) {
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

// Writes tracks (16 bytes each) and their key data; returns the table's absolute offset.
size_t EmpWriteTracks(std::vector<uint8_t>& out, const std::vector<EmpTrack>& tracks) {
    EmpAlign(out);
    const size_t table = EmpAppend(out, 16 * tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        const EmpTrack& track = tracks[i];
        const size_t at = table + 16 * i;
        const uint16_t keys = static_cast<uint16_t>(std::min(track.frames.size(), track.values.size()));
        out[at + 0] = track.target;
        out[at + 1] = static_cast<uint8_t>((track.component & 0x0F) | (track.interpolation << 4));
        out[at + 2] = track.loop ? 1 : 0;
        EmpPut<float>(out, at + 4, track.randomRange);
        EmpPut<uint16_t>(out, at + 8, track.length);
        EmpPut<uint16_t>(out, at + 10, keys);
        if (keys == 0) {
            continue;
        }
        EmpAlign(out);
        const size_t data = out.size();
        EmpPut<uint32_t>(out, at + 12, static_cast<uint32_t>(data - at));
        const size_t framesAt = EmpAppend(out, 2 * (keys + (keys & 1u)));
        for (uint16_t k = 0; k < keys; ++k) {
            EmpPut<int16_t>(out, framesAt + 2 * k, track.frames[k]);
        }
        const size_t valuesAt = EmpAppend(out, 4 * keys);
        for (uint16_t k = 0; k < keys; ++k) {
            EmpPut<float>(out, valuesAt + 4 * k, track.values[k]);
        }
        const size_t indexAt = EmpAppend(out, 2 * track.length);
        for (uint16_t frame = 0; frame < track.length; ++frame) {
            uint16_t key = 0;
            if (frame < track.frameKeys.size()) {
                key = track.frameKeys[frame];
            } else {
                for (uint16_t k = 0; k < keys; ++k) {
                    if (track.frames[k] <= frame) {
                        key = k;
                    }
                }
            }
            EmpPut<uint16_t>(out, indexAt + 2 * frame, key);
        }
        EmpAlign(out);
    }
    return table;
}

} // namespace

size_t EmpImageWriter::RecordSize(uint16_t kind) {
    if ((kind & 0x200) != 0) {
        return 200;
    }
    if (kind >= 256 && kind <= 260) {
        return 208;
    }
    return 184;
}

std::vector<uint8_t> EmpImageWriter::Build() const {
    m_nodeOffsets.clear();
    std::vector<uint8_t> out(20, 0);
    EmpPut<uint16_t>(out, 8, versionWord);
    EmpPut<uint16_t>(out, 10, minorWord);
    uint32_t previous = 0;
    for (const EmpNode& root : roots) {
        const uint32_t at = WriteNode(out, root);
        if (previous == 0) {
            EmpPut<uint32_t>(out, 16, at);
        } else {
            EmpPut<uint32_t>(out, previous + 152, at - previous);
        }
        previous = at;
    }
    return out;
}

uint32_t EmpImageWriter::WriteNode(std::vector<uint8_t>& out, const EmpNode& node) const {
    EmpAlign(out);
    const size_t at = EmpAppend(out, RecordSize(node.kind));
    m_nodeOffsets.push_back(static_cast<uint32_t>(at));
    std::memcpy(out.data() + at, node.name.data(), std::min<size_t>(node.name.size(), 31));
    EmpPut<uint32_t>(out, at + 32, node.flags);
    EmpPut<uint16_t>(out, at + 36, node.kind);
    EmpPut<int16_t>(out, at + 38, node.maxInstances);
    EmpPut<uint16_t>(out, at + 40, node.lifeBase);
    EmpPut<int16_t>(out, at + 42, node.lifeRandom);
    out[at + 44] = node.delayBase;
    out[at + 45] = node.delayRandom;
    out[at + 46] = node.intervalBase;
    out[at + 47] = node.intervalRandom;
    EmpPut<int16_t>(out, at + 52, node.countBase);
    EmpPut<int16_t>(out, at + 54, node.countRandom);
    for (int i = 0; i < 3; ++i) {
        EmpPut<float>(out, at + 0x40 + 4 * i, node.offset[i]);
        EmpPut<float>(out, at + 0x50 + 4 * i, node.offsetRandom[i]);
        EmpPut<float>(out, at + 0x60 + 4 * i, node.rotation[i]);
        EmpPut<float>(out, at + 0x70 + 4 * i, node.rotationRandom[i]);
    }
    EmpPut<int16_t>(out, at + 144, static_cast<int16_t>(node.fields.size()));
    EmpPut<int16_t>(out, at + 146, static_cast<int16_t>(node.children.size()));
    EmpPut<uint32_t>(out, at + 160, node.drawGroup);
    const bool particle = (node.kind & 0x200) != 0;
    const bool emitter = node.kind >= 256 && node.kind <= 260;
    if (particle) {
        EmpPut<int16_t>(out, at + 176, node.materialIndex);
        EmpPut<int16_t>(out, at + 178, static_cast<int16_t>(node.textureUsed.size()));
        EmpPut<float>(out, at + 188, node.upgradeSource);
        EmpPut<float>(out, at + 196, node.upgradeTarget);
    }
    if (emitter) {
        const float values[] = {node.distanceBase, node.distanceRandom,   node.speedBase, node.speedRandom,
                                node.shapeParam,   node.shapeParamRandom, node.radius,    node.radiusRandom,
                                node.depth,        node.depthRandom};
        for (size_t i = 0; i < std::size(values); ++i) {
            EmpPut<float>(out, at + 0xA0 + 4 * i, values[i]);
        }
        EmpPut<int16_t>(out, at + 0xC8, node.shape);
        EmpPut<float>(out, at + 0xCC, node.phaseStep);
    }
    // Fields.
    if (!node.fields.empty()) {
        EmpAlign(out);
        const size_t table = EmpAppend(out, 8 * node.fields.size());
        EmpPut<uint32_t>(out, at + 148, static_cast<uint32_t>(table - at));
        for (size_t i = 0; i < node.fields.size(); ++i) {
            const size_t field = table + 8 * i;
            out[field + 0] = node.fields[i].type;
            out[field + 1] = node.fields[i].flags;
            EmpPut<uint16_t>(out, field + 2, static_cast<uint16_t>(node.fields[i].tracks.size()));
            if (!node.fields[i].tracks.empty()) {
                const size_t tracks = EmpWriteTracks(out, node.fields[i].tracks);
                EmpPut<uint32_t>(out, field + 4, static_cast<uint32_t>(tracks - field));
            }
        }
    }
    // The node's own tracks.
    if (!node.tracks.empty() && !particle) {
        EmpPut<uint16_t>(out, at + 0x8A, static_cast<uint16_t>(node.tracks.size()));
        const size_t tracks = EmpWriteTracks(out, node.tracks);
        EmpPut<uint32_t>(out, at + 0x8C, static_cast<uint32_t>(tracks - (at + 0x88)));
    }
    // Particle texture table.
    if (particle && !node.textureUsed.empty()) {
        EmpAlign(out);
        const size_t table = EmpAppend(out, 4 * node.textureUsed.size());
        EmpPut<uint32_t>(out, at + 180, static_cast<uint32_t>(table - at));
        size_t next = 0;
        for (size_t j = 0; j < node.textureUsed.size(); ++j) {
            if (!node.textureUsed[j] || next >= node.textures.size()) {
                continue;
            }
            const EmpTextureEntry& entry = node.textures[next++];
            EmpAlign(out);
            const size_t e = EmpAppend(out, 12 + 24);
            EmpPut<uint32_t>(out, table + 4 * j, static_cast<uint32_t>(e - at));
            out[e + 1] = static_cast<uint8_t>(entry.textureIndex);
            EmpPut<uint16_t>(out, e + 2, entry.flags);
            out[e + 4] = 1;
            out[e + 5] = 1;
            out[e + 6] = 1;
            out[e + 7] = 1;
            EmpPut<int16_t>(out, e + 10, entry.mode);
            if (entry.mode == 1) {
                EmpPut<float>(out, e + 12, entry.scroll[0]);
                EmpPut<float>(out, e + 16, entry.scroll[1]);
            } else {
                for (int i = 0; i < 4; ++i) {
                    EmpPut<float>(out, e + 12 + 4 * i, entry.frame[i]);
                }
            }
        }
    }
    // Mesh sub-record.
    if (node.kind == 260 && node.hasMesh) {
        EmpAlign(out);
        const size_t mesh = EmpAppend(out, 8 + 4 * node.meshParts.size());
        EmpPut<uint32_t>(out, at + 0xBC, static_cast<uint32_t>(mesh - at));
        EmpPut<uint16_t>(out, mesh + 6, static_cast<uint16_t>(node.meshParts.size()));
        for (size_t p = 0; p < node.meshParts.size(); ++p) {
            const EmpMeshPart& part = node.meshParts[p];
            EmpAlign(out);
            const size_t partAt = EmpAppend(out, 32);
            EmpPut<uint32_t>(out, mesh + 8 + 4 * p, static_cast<uint32_t>(partAt - mesh));
            const size_t perVertex = part.stride / 4;
            const uint16_t vertices = perVertex == 0 ? 0 : static_cast<uint16_t>(part.vertexFloats.size() / perVertex);
            EmpPut<uint16_t>(out, partAt + 0, part.format);
            EmpPut<uint16_t>(out, partAt + 16, vertices);
            EmpPut<uint16_t>(out, partAt + 18, part.stride);
            EmpPut<uint16_t>(out, partAt + 24, part.primitive);
            EmpPut<uint16_t>(out, partAt + 26, static_cast<uint16_t>(part.indexBlocks.size()));
            const size_t vertexAt = EmpAppend(out, static_cast<size_t>(vertices) * part.stride);
            EmpPut<uint32_t>(out, partAt + 20, static_cast<uint32_t>(vertexAt - partAt));
            for (size_t f = 0; f < static_cast<size_t>(vertices) * perVertex; ++f) {
                EmpPut<float>(out, vertexAt + 4 * f, part.vertexFloats[f]);
            }
            if (!part.indexBlocks.empty()) {
                EmpAlign(out);
                const size_t blockTable = EmpAppend(out, 4 * part.indexBlocks.size());
                EmpPut<uint32_t>(out, partAt + 28, static_cast<uint32_t>(blockTable - partAt));
                for (size_t b = 0; b < part.indexBlocks.size(); ++b) {
                    EmpAlign(out);
                    const size_t block = EmpAppend(out, 54 + 2 * part.indexBlocks[b].size());
                    EmpPut<uint32_t>(out, blockTable + 4 * b, static_cast<uint32_t>(block - partAt));
                    EmpPut<uint16_t>(out, block + 18, static_cast<uint16_t>(part.indexBlocks[b].size()));
                    for (size_t i = 0; i < part.indexBlocks[b].size(); ++i) {
                        EmpPut<uint16_t>(out, block + 54 + 2 * i, part.indexBlocks[b][i]);
                    }
                }
            }
        }
    }
    // Children, linked through their sibling offsets.
    size_t previous = 0;
    for (const EmpNode& child : node.children) {
        const size_t childAt = WriteNode(out, child);
        if (previous == 0) {
            EmpPut<uint32_t>(out, at + 156, static_cast<uint32_t>(childAt - at));
        } else {
            EmpPut<uint32_t>(out, previous + 152, static_cast<uint32_t>(childAt - previous));
        }
        previous = childAt;
    }
    return static_cast<uint32_t>(at);
}

} // namespace Velk::Tools
