#include "engine/effect/EmpImage.h"

#include "engine/core/Log.h"

#include <cinttypes>
#include <unordered_set>

namespace Vantor::Kestra {

namespace Emp {

const uint8_t* NodeTextureEntry(const uint8_t* node, int j) {
    const uint8_t* table = Relative(node, kTextureTable);
    if (table == nullptr || j < 0 || j >= NodeTextureCount(node)) {
        return nullptr;
    }
    const uint32_t offset = ReadEmp<uint32_t>(table + 4 * static_cast<size_t>(j));
    return offset == 0 ? nullptr : node + offset;
}

} // namespace Emp

namespace {

constexpr int kEmpMaxDepth = 256;
constexpr int kEmpFieldVectors = 3;
constexpr int kEmpNodeVectors = 9;
constexpr uint16_t kEmpMeshFormatA = 0x43;
constexpr uint16_t kEmpMeshFormatB = 0x47;

// Walks one image and confirms every offset and count the engine follows. All positions are
// absolute (from the image start) and computed in 64 bits.
class EmpImageChecker {
public:
    EmpImageChecker(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool Run() {
        if (m_bytes == nullptr || m_size < Emp::kHeaderSize) {
            return Fail("header", 0, m_size);
        }
        uint64_t node = ReadEmp<uint32_t>(m_bytes + Emp::kFirstRoot);
        while (node != 0) {
            if (!CheckNode(node, 1)) {
                return false;
            }
            const uint32_t next = ReadEmp<uint32_t>(m_bytes + node + Emp::kNextSibling);
            node = next == 0 ? 0 : node + next;
        }
        return true;
    }

private:
    bool Inside(uint64_t at, uint64_t length) const { return at <= m_size && length <= m_size - at; }

    bool Fail(const char* what, uint64_t record, uint64_t offset) const {
        LogPrint(kPtclAssertChannel,
                 "EmpImage: bad %s in record 0x%" PRIx64 " (offset 0x%" PRIx64 ", image size 0x%zx)", what, record,
                 offset, m_size);
        return false;
    }

    template <typename T> T Read(uint64_t at) const { return ReadEmp<T>(m_bytes + at); }

    static size_t RecordSize(uint16_t kind) {
        if (Emp::IsParticleKind(kind)) {
            return Emp::kParticleRecordSize;
        }
        if (Emp::IsEmitterKind(kind)) {
            return Emp::kEmitterRecordSize;
        }
        return Emp::kCommonRecordSize;
    }

    bool CheckNode(uint64_t node, int depth) {
        if (depth > kEmpMaxDepth) {
            return Fail("tree depth", node, static_cast<uint64_t>(depth));
        }
        if (!Inside(node, Emp::kKind + 2)) {
            return Fail("node offset", node, node);
        }
        const uint16_t kind = Read<uint16_t>(node + Emp::kKind);
        if (!Inside(node, RecordSize(kind))) {
            return Fail("node record size", node, RecordSize(kind));
        }
        if (!m_seen.insert(node).second) {
            return Fail("node reached twice", node, node);
        }
        if (!CheckFields(node)) {
            return false;
        }
        if ((kind == Emp::kKindNull || Emp::IsEmitterKind(kind)) &&
            !CheckTrackSet(node + Emp::kTrackBlock, node, kEmpNodeVectors)) {
            return false;
        }
        if (Emp::IsParticleKind(kind) && !CheckTextures(node)) {
            return false;
        }
        if (kind == Emp::kKindMesh && !CheckMesh(node)) {
            return false;
        }
        if (Read<int16_t>(node + Emp::kChildCount) > 0) {
            const uint32_t first = Read<uint32_t>(node + Emp::kFirstChild);
            uint64_t child = first == 0 ? 0 : node + first;
            while (child != 0) {
                if (!CheckNode(child, depth + 1)) {
                    return false;
                }
                const uint32_t next = Read<uint32_t>(child + Emp::kNextSibling);
                child = next == 0 ? 0 : child + next;
            }
        }
        return true;
    }

    bool CheckFields(uint64_t node) const {
        const int16_t count = Read<int16_t>(node + Emp::kFieldCount);
        const uint32_t offset = Read<uint32_t>(node + Emp::kFieldTable);
        if (count <= 0 || offset == 0) {
            return true;
        }
        const uint64_t table = node + offset;
        if (!Inside(table, static_cast<uint64_t>(count) * Emp::kFieldRecordSize)) {
            return Fail("field table", node, offset);
        }
        for (int i = 0; i < count; ++i) {
            const uint64_t field = table + Emp::kFieldRecordSize * static_cast<uint64_t>(i);
            if (!CheckTrackSet(field, node, kEmpFieldVectors)) {
                return false;
            }
        }
        return true;
    }

    // A track-set record: +2 track count, +4 offset of the tracks relative to the set.
    bool CheckTrackSet(uint64_t set, uint64_t node, int vectors) const {
        if (!Inside(set, 8)) {
            return Fail("track set", node, set - node);
        }
        const uint16_t count = Read<uint16_t>(set + 2);
        const uint32_t offset = Read<uint32_t>(set + 4);
        if (count == 0 || offset == 0) {
            return true;
        }
        const uint64_t tracks = set + offset;
        if (!Inside(tracks, static_cast<uint64_t>(count) * Emp::kTrackSize)) {
            return Fail("track table", node, tracks - node);
        }
        for (uint32_t i = 0; i < count; ++i) {
            if (!CheckTrack(tracks + Emp::kTrackSize * i, node, vectors)) {
                return false;
            }
        }
        return true;
    }

    bool CheckTrack(uint64_t track, uint64_t node, int vectors) const {
        const uint8_t target = Read<uint8_t>(track + 0);
        const uint8_t component = Read<uint8_t>(track + 1) & 0x0F;
        if (target >= vectors || component > 3) {
            return Fail("track target", node, track - node);
        }
        const uint16_t length = Read<uint16_t>(track + 8);
        const uint16_t keys = Read<uint16_t>(track + 10);
        const uint32_t offset = Read<uint32_t>(track + 12);
        if (keys == 0 || offset == 0) {
            return true;
        }
        const uint64_t data = track + offset;
        const uint64_t framesBytes = 2ull * (keys + (keys & 1u));
        const uint64_t total = framesBytes + 4ull * keys + 2ull * length;
        if (!Inside(data, total)) {
            return Fail("track key data", node, track - node);
        }
        const uint64_t indexes = data + framesBytes + 4ull * keys;
        for (uint32_t frame = 0; frame < length; ++frame) {
            if (Read<uint16_t>(indexes + 2ull * frame) >= keys) {
                return Fail("track key index", node, track - node);
            }
        }
        return true;
    }

    bool CheckTextures(uint64_t node) const {
        const int16_t count = Read<int16_t>(node + Emp::kTextureCount);
        const uint32_t offset = Read<uint32_t>(node + Emp::kTextureTable);
        if (count <= 0 || offset == 0) {
            return true;
        }
        const uint64_t table = node + offset;
        if (!Inside(table, 4ull * static_cast<uint64_t>(count))) {
            return Fail("texture table", node, offset);
        }
        for (int j = 0; j < count; ++j) {
            const uint32_t entryOffset = Read<uint32_t>(table + 4ull * static_cast<uint64_t>(j));
            if (entryOffset != 0 && !CheckTextureEntry(node + entryOffset, node)) {
                return false;
            }
        }
        return true;
    }

    bool CheckFrame(uint64_t frame, uint64_t node) const {
        if (!Inside(frame, Emp::kFrameRecordSize)) {
            return Fail("texture frame", node, frame - node);
        }
        const int16_t points = Read<int16_t>(frame + 16);
        if (points <= 0) {
            return true;
        }
        const uint32_t offset = Read<uint32_t>(frame + 20);
        if (offset == 0 || !Inside(frame + offset, 8ull * static_cast<uint64_t>(points))) {
            return Fail("texture point list", node, frame - node);
        }
        return true;
    }

    bool CheckTextureEntry(uint64_t entry, uint64_t node) const {
        if (!Inside(entry, Emp::kTextureEntryHeader)) {
            return Fail("texture entry", node, entry - node);
        }
        const int16_t mode = Read<int16_t>(entry + 10);
        if (mode == 0) {
            return CheckFrame(entry + Emp::kTextureEntryHeader, node);
        }
        if (mode == 1) {
            return Inside(entry, Emp::kTextureEntryHeader + 8) ? true : Fail("texture scroll data", node, entry - node);
        }
        if (mode == 2) {
            if (!Inside(entry, 28)) {
                return Fail("texture key header", node, entry - node);
            }
            const int16_t keys = Read<int16_t>(entry + 22);
            if (keys <= 0) {
                return true;
            }
            const uint64_t table = entry + Emp::kTextureEntryHeader + Read<uint32_t>(entry + 24);
            if (!Inside(table, Emp::kTextureKeySize * static_cast<uint64_t>(keys))) {
                return Fail("texture key table", node, entry - node);
            }
            for (int k = 0; k < keys; ++k) {
                if (!CheckFrame(table + Emp::kTextureKeySize * static_cast<uint64_t>(k) + 4, node)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool CheckMesh(uint64_t node) const {
        const uint32_t offset = Read<uint32_t>(node + Emp::kMeshRecord);
        if (offset == 0) {
            return true;
        }
        const uint64_t mesh = node + offset;
        if (!Inside(mesh, 8)) {
            return Fail("mesh record", node, offset);
        }
        const uint16_t parts = Read<uint16_t>(mesh + 6);
        if (!Inside(mesh + 8, 4ull * parts)) {
            return Fail("mesh part table", node, offset);
        }
        for (uint32_t p = 0; p < parts; ++p) {
            const uint64_t part = mesh + Read<uint32_t>(mesh + 8 + 4ull * p);
            if (!CheckMeshPart(part, node)) {
                return false;
            }
        }
        return true;
    }

    bool CheckMeshPart(uint64_t part, uint64_t node) const {
        if (!Inside(part, Emp::kMeshPartHeaderSize)) {
            return Fail("mesh part", node, part - node);
        }
        const uint16_t format = Read<uint16_t>(part + 0);
        const uint16_t vertices = Read<uint16_t>(part + 16);
        const uint16_t stride = Read<uint16_t>(part + 18);
        const uint32_t vertexOffset = Read<uint32_t>(part + 20);
        if ((format == kEmpMeshFormatA || format == kEmpMeshFormatB) && stride < 24) {
            return Fail("mesh vertex stride", node, part - node);
        }
        if (vertices > 0 &&
            (vertexOffset == 0 || !Inside(part + vertexOffset, static_cast<uint64_t>(vertices) * stride))) {
            return Fail("mesh vertices", node, part - node);
        }
        const uint16_t blocks = Read<uint16_t>(part + 26);
        const uint32_t blockTable = Read<uint32_t>(part + 28);
        if (blocks == 0) {
            return true;
        }
        if (blockTable == 0 || !Inside(part + blockTable, 4ull * blocks)) {
            return Fail("mesh index block table", node, part - node);
        }
        for (uint32_t b = 0; b < blocks; ++b) {
            const uint64_t block = part + Read<uint32_t>(part + blockTable + 4ull * b);
            if (!Inside(block, Emp::kIndexBlockIndices)) {
                return Fail("mesh index block", node, block - node);
            }
            const uint16_t count = Read<uint16_t>(block + 18);
            if (!Inside(block + Emp::kIndexBlockIndices, 2ull * count)) {
                return Fail("mesh indices", node, block - node);
            }
            for (uint32_t i = 0; i < count; ++i) {
                if (Read<uint16_t>(block + Emp::kIndexBlockIndices + 2ull * i) >= vertices) {
                    return Fail("mesh index", node, block - node);
                }
            }
        }
        return true;
    }

    const uint8_t* m_bytes;
    size_t m_size;
    std::unordered_set<uint64_t> m_seen;
};

} // namespace

EmpImage::EmpImage(uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(bytes != nullptr ? size : 0) {
    m_valid = EmpImageChecker(m_bytes, m_size).Run();
}

const uint8_t* EmpImage::FirstRoot() const {
    if (!m_valid) {
        return nullptr;
    }
    const uint32_t offset = ReadEmp<uint32_t>(m_bytes + Emp::kFirstRoot);
    return offset == 0 ? nullptr : m_bytes + offset;
}

bool EmpImage::IsReuseForbidden() const {
    return m_valid && (ReadEmp<uint16_t>(m_bytes + Emp::kMinorVersion) & 1u) != 0;
}

uint32_t EmpImage::ComputeVersion(uint16_t versionWord, uint16_t minorWord) {
    if ((versionWord & 0x8000u) != 0) {
        return versionWord & 0x7FFFu;
    }
    return ((versionWord & 15u) << 11) | ((minorWord & 31u) << 6);
}

void EmpImage::Upgrade() const {
    if (!m_valid) {
        return;
    }
    constexpr uint32_t kUpgradeBelow = 4800;
    const uint32_t version =
        ComputeVersion(ReadEmp<uint16_t>(m_bytes + Emp::kVersion), ReadEmp<uint16_t>(m_bytes + Emp::kMinorVersion));
    if (version >= kUpgradeBelow) {
        return;
    }
    ForEachNode([](const uint8_t* constNode) {
        if (!Emp::IsParticleKind(Emp::NodeKind(constNode))) {
            return;
        }
        uint8_t* node = const_cast<uint8_t*>(constNode); // the image is writable; the view hands out const records
        uint32_t flags = Emp::NodeFlags(node);
        if ((flags & (1u << 13)) != 0) {
            flags &= ~(1u << 17);
            flags |= (1u << 15) | (1u << 16);
            const float source = ReadEmp<float>(node + Emp::kUpgradeSource);
            const float target = ReadEmp<float>(node + Emp::kUpgradeTarget);
            if (source != target) {
                WriteEmp<float>(node + Emp::kUpgradeTarget, source);
            }
        } else {
            flags |= (1u << 15) | (1u << 16) | (1u << 17);
        }
        WriteEmp<uint32_t>(node + Emp::kFlags, flags);
    });
}

} // namespace Vantor::Kestra
