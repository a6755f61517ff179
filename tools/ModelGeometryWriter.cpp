#include "tools/ModelGeometryWriter.h"

#include <cstring>

namespace Velk::Tools {

namespace {

class GeometryBytes {
public:
    size_t Append(size_t bytes, size_t alignment = 4) {
        while (m_out.size() % alignment != 0) {
            m_out.push_back(0);
        }
        const size_t at = m_out.size();
        m_out.resize(at + bytes, 0);
        return at;
    }
    void Put8(size_t at, uint8_t value) { m_out[at] = value; }
    void Put16(size_t at, uint32_t value) {
        m_out[at] = static_cast<uint8_t>(value);
        m_out[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    void Put32(size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        }
    }
    void PutBytes(size_t at, const void* data, size_t bytes) {
        if (bytes != 0) {
            std::memcpy(m_out.data() + at, data, bytes);
        }
    }
    // Appends the name and returns its offset from `record`.
    uint32_t Name(size_t record, const std::string& name) {
        const size_t at = Append(name.size() + 1, 1);
        PutBytes(at, name.data(), name.size());
        return static_cast<uint32_t>(at - record);
    }
    std::vector<uint8_t> Take() { return std::move(m_out); }

private:
    std::vector<uint8_t> m_out;
};

void WriteGeometryIndexList(GeometryBytes& out, size_t list, const GeometryIndexListSpec& spec, bool newer) {
    const uint32_t count = static_cast<uint32_t>(spec.indices.size());
    const bool wide = count > 65535;
    const size_t indices = out.Append(count * (wide ? 4u : 2u));
    for (uint32_t i = 0; i < count; ++i) {
        if (wide) {
            out.Put32(indices + 4u * i, spec.indices[i]);
        } else {
            out.Put16(indices + 2u * i, spec.indices[i]);
        }
    }
    const size_t names = out.Append(spec.names.size() * 4);
    for (size_t n = 0; n < spec.names.size(); ++n) {
        out.Put32(names + 4 * n, out.Name(list, spec.names[n]));
    }
    if (newer) {
        out.Put32(list + 0, count);
        out.Put32(list + 4, static_cast<uint32_t>(spec.names.size()));
        out.Put32(list + 8, count != 0 ? static_cast<uint32_t>(indices - list) : 0);
        out.Put32(list + 12, static_cast<uint32_t>(names - list));
    } else {
        out.Put16(list + 0, count);
        out.Put16(list + 2, static_cast<uint32_t>(spec.names.size()));
        out.Put32(list + 4, count != 0 ? static_cast<uint32_t>(indices - list) : 0);
        out.Put32(list + 8, static_cast<uint32_t>(names - list));
    }
}

void WriteGeometryPart(GeometryBytes& out, size_t part, const GeometryPartSpec& spec, bool newer) {
    out.PutBytes(part, spec.data.data(), 48);
    out.Put32(part + 48, spec.formatId);
    const size_t vertices = spec.vertices.empty() ? 0 : out.Append(spec.vertices.size(), 16);
    out.PutBytes(vertices, spec.vertices.data(), spec.vertices.size());
    const uint32_t name = spec.name.empty() ? 0 : out.Name(part, spec.name);
    const size_t entries = spec.entries.empty() ? 0 : out.Append(spec.entries.size() * 12);
    for (size_t e = 0; e < spec.entries.size(); ++e) {
        out.PutBytes(entries + 12 * e, spec.entries[e].data(), 12);
    }
    const size_t table = out.Append(spec.indexLists.size() * 4);
    const size_t listBytes = newer ? 16 : 12;
    for (size_t i = 0; i < spec.indexLists.size(); ++i) {
        const size_t list = out.Append(listBytes);
        out.Put32(table + 4 * i, static_cast<uint32_t>(list - part));
        WriteGeometryIndexList(out, list, spec.indexLists[i], newer);
    }
    const uint32_t vertexOffset = vertices != 0 ? static_cast<uint32_t>(vertices - part) : 0;
    const uint32_t entriesOffset = entries != 0 ? static_cast<uint32_t>(entries - part) : 0;
    const uint32_t tableOffset = static_cast<uint32_t>(table - part);
    if (newer) {
        out.Put32(part + 52, spec.stride);
        out.Put32(part + 56, spec.vertexCount);
        out.Put32(part + 60, vertexOffset);
        out.Put32(part + 64, name);
        out.Put8(part + 68, spec.byteA);
        out.Put8(part + 69, static_cast<uint8_t>(spec.entries.size()));
        out.Put16(part + 70, static_cast<uint32_t>(spec.indexLists.size()));
        out.Put32(part + 72, entriesOffset);
        out.Put32(part + 76, tableOffset);
    } else {
        out.Put16(part + 52, spec.stride);
        out.Put16(part + 54, spec.vertexCount);
        out.Put32(part + 56, vertexOffset);
        out.Put32(part + 60, name);
        out.Put8(part + 64, spec.byteA);
        out.Put8(part + 65, static_cast<uint8_t>(spec.entries.size()));
        out.Put16(part + 66, static_cast<uint32_t>(spec.indexLists.size()));
        out.Put32(part + 68, entriesOffset);
        out.Put32(part + 72, tableOffset);
    }
}

} // namespace

std::vector<uint8_t> WriteModelGeometry(const GeometrySpec& spec) {
    const bool newer = spec.major > 1 || (spec.major == 1 && spec.minor == 1);
    GeometryBytes out;
    const size_t header = out.Append(32);
    out.Put16(header + 8, spec.major);
    out.Put16(header + 10, spec.minor);
    out.Put16(header + 18, static_cast<uint32_t>(spec.groups.size()));
    const size_t groupTable = out.Append(spec.groups.size() * 4);
    const size_t nameTable = out.Append(spec.groups.size() * 4);
    out.Put32(header + 20, static_cast<uint32_t>(groupTable));
    out.Put32(header + 24, static_cast<uint32_t>(nameTable));
    for (size_t g = 0; g < spec.groups.size(); ++g) {
        const GeometryGroupSpec& groupSpec = spec.groups[g];
        out.Put32(nameTable + 4 * g, out.Name(0, groupSpec.name));
        const size_t group = out.Append(8);
        out.Put32(groupTable + 4 * g, static_cast<uint32_t>(group));
        out.Put16(group + 2, static_cast<uint32_t>(groupSpec.meshes.size()));
        const size_t meshTable = out.Append(groupSpec.meshes.size() * 4);
        out.Put32(group + 4, static_cast<uint32_t>(meshTable - group));
        for (size_t m = 0; m < groupSpec.meshes.size(); ++m) {
            const GeometryMeshSpec& meshSpec = groupSpec.meshes[m];
            const size_t mesh = out.Append(60);
            out.Put32(meshTable + 4 * m, static_cast<uint32_t>(mesh - group));
            out.PutBytes(mesh, meshSpec.data.data(), 48);
            out.Put32(mesh + 48, meshSpec.name.empty() ? 0 : out.Name(mesh, meshSpec.name));
            out.Put16(mesh + 54, static_cast<uint32_t>(meshSpec.parts.size()));
            const size_t partTable = out.Append(meshSpec.parts.size() * 4);
            out.Put32(mesh + 56, static_cast<uint32_t>(partTable - mesh));
            for (size_t p = 0; p < meshSpec.parts.size(); ++p) {
                const size_t part = out.Append(newer ? 80 : 76);
                out.Put32(partTable + 4 * p, static_cast<uint32_t>(part - mesh));
                WriteGeometryPart(out, part, meshSpec.parts[p], newer);
            }
        }
    }
    return out.Take();
}

std::vector<uint8_t> WriteMeshSet(const std::vector<MeshSetElementSpec>& elements) {
    GeometryBytes out;
    const size_t header = out.Append(8 + 4 * elements.size());
    out.Put16(header + 6, static_cast<uint32_t>(elements.size()));
    for (size_t e = 0; e < elements.size(); ++e) {
        const MeshSetElementSpec& spec = elements[e];
        const size_t element = out.Append(32, 16);
        out.Put32(header + 8 + 4 * e, static_cast<uint32_t>(element));
        out.Put16(element + 0, spec.formatId);
        out.Put16(element + 4, spec.countB);
        const size_t bTable = out.Append(spec.countB * 4u);
        for (uint32_t b = 0; b < spec.countB; ++b) {
            const size_t record = out.Append(4);
            out.Put32(bTable + 4 * b, static_cast<uint32_t>(record - element));
        }
        out.Put32(element + 12, static_cast<uint32_t>(bTable - element));
        out.Put16(element + 16, spec.vertexCount);
        out.Put16(element + 18, spec.stride);
        const size_t vertices = out.Append(spec.vertices.size(), 16);
        out.PutBytes(vertices, spec.vertices.data(), spec.vertices.size());
        out.Put32(element + 20, static_cast<uint32_t>(vertices - element));
        out.Put16(element + 26, static_cast<uint32_t>(spec.indexLists.size()));
        const size_t listTable = out.Append(spec.indexLists.size() * 4);
        out.Put32(element + 28, static_cast<uint32_t>(listTable - element));
        for (size_t i = 0; i < spec.indexLists.size(); ++i) {
            const MeshSetIndexListSpec& listSpec = spec.indexLists[i];
            const size_t list = out.Append(54 + 2 * listSpec.indices.size());
            out.Put32(listTable + 4 * i, static_cast<uint32_t>(list - element));
            out.Put16(list + 18, static_cast<uint32_t>(listSpec.indices.size()));
            out.Put16(list + 20, listSpec.paletteSize);
            for (size_t k = 0; k < listSpec.indices.size(); ++k) {
                out.Put16(list + 54 + 2 * k, listSpec.indices[k]);
            }
        }
    }
    return out.Take();
}

} // namespace Velk::Tools
