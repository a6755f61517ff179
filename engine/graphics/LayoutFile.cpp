#include "engine/graphics/LayoutFile.h"

#include <cstring>
#include <vector>

namespace Vantor::LayoutFile {

namespace {

struct LayoutCheckState {
    const uint8_t* data;
    size_t size;
    std::string* reason;

    bool Fail(const std::string& text) const {
        if (reason != nullptr) {
            *reason = text;
        }
        return false;
    }
    bool Fits(uint64_t offset, uint64_t bytes) const { return offset <= size && bytes <= size - offset; }
    uint32_t ReadU32(uint64_t offset) const {
        uint32_t value = 0;
        std::memcpy(&value, data + offset, sizeof(value));
        return value;
    }
};

bool LayoutNameEnded(const char* name) {
    return std::memchr(name, 0, 32) != nullptr;
}

bool CheckLayoutTrack(const LayoutCheckState& state, const TrackHeader& header, const TrackArrays& arrays,
                      uint32_t valueBytes, bool corners, const char* what) {
    if (arrays.keys == 0) {
        return true;
    }
    if (header.count < 1) {
        return state.Fail(std::string(what) + " has no keys");
    }
    const auto count = static_cast<uint64_t>(header.count);
    if (!state.Fits(arrays.keys, count * sizeof(Key))) {
        return state.Fail(std::string(what) + " keys outside the file");
    }
    const uint64_t valueSize = count * valueBytes + (corners ? count * kCornerBytes : 0);
    if (arrays.values == 0 || !state.Fits(arrays.values, valueSize)) {
        return state.Fail(std::string(what) + " values outside the file");
    }
    return true;
}

template <typename Block>
const Block* LayoutBlockAt(const LayoutCheckState& state, uint32_t offset, bool& ok, const char* what) {
    ok = true;
    if (offset == 0) {
        return nullptr;
    }
    if (!state.Fits(offset, sizeof(Block))) {
        ok = state.Fail(std::string(what) + " outside the file");
        return nullptr;
    }
    return reinterpret_cast<const Block*>(state.data + offset);
}

bool CheckLayoutNode(const LayoutCheckState& state, uint32_t offset, int32_t expectedIndex, bool corners) {
    if (!state.Fits(offset, sizeof(NodeRecord))) {
        return state.Fail("node record outside the file");
    }
    const auto* node = reinterpret_cast<const NodeRecord*>(state.data + offset);
    if (!LayoutNameEnded(node->name)) {
        return state.Fail("node name not ended within 32 bytes");
    }
    const Header* header = GetHeader(state.data);
    if (node->nodeIndex < 0 || node->nodeIndex >= header->nodeCount ||
        state.ReadU32(header->nodeTable + 4ull * static_cast<uint32_t>(node->nodeIndex)) != offset ||
        (expectedIndex >= 0 && node->nodeIndex != expectedIndex)) {
        return state.Fail("node index and node table disagree");
    }
    bool ok = true;
    if (const auto* a = LayoutBlockAt<TwoTrackBlock>(state, node->blockA, ok, "block A")) {
        if (!CheckLayoutTrack(state, a->first, a->firstArrays, kValueBytes, false, "track 0") ||
            !CheckLayoutTrack(state, a->second, a->secondArrays, kValueBytes, false, "track 1")) {
            return false;
        }
    }
    if (!ok) {
        return false;
    }
    if (const auto* b = LayoutBlockAt<TwoTrackBlock>(state, node->blockB, ok, "block B")) {
        if (!CheckLayoutTrack(state, b->first, b->firstArrays, kValueBytes, corners, "track 2") ||
            !CheckLayoutTrack(state, b->second, b->secondArrays, kValueBytes, false, "track 3")) {
            return false;
        }
    }
    if (!ok) {
        return false;
    }
    if (const auto* c = LayoutBlockAt<ChildBlock>(state, node->blockC, ok, "block C")) {
        if (((c->flags & 0x10) == 0 &&
             !CheckLayoutTrack(state, c->track4, c->track4Arrays, kValueBytes, false, "track 4")) ||
            ((c->flags & 0x08) == 0 &&
             !CheckLayoutTrack(state, c->track5, c->track5Arrays, kValueBytes, false, "track 5")) ||
            ((c->flags & 0x20) == 0 &&
             !CheckLayoutTrack(state, c->track6, c->track6Arrays, kValueBytes, corners, "track 6"))) {
            return false;
        }
    }
    if (!ok) {
        return false;
    }
    if (const auto* d = LayoutBlockAt<SingleTrackBlock>(state, node->blockD, ok, "block D")) {
        if (!CheckLayoutTrack(state, d->track, d->arrays, kValueBytes, false, "track 7")) {
            return false;
        }
    }
    if (!ok) {
        return false;
    }
    if (const auto* e = LayoutBlockAt<SingleTrackBlock>(state, node->blockE, ok, "block E")) {
        if (!CheckLayoutTrack(state, e->track, e->arrays, kExtraValueBytes, false, "track 8")) {
            return false;
        }
    }
    return ok;
}

// Walks the tree below `scene`; a scene met twice (a loop or a shared child) fails.
bool CheckLayoutTree(const LayoutCheckState& state, int32_t root, std::vector<uint8_t>& seen) {
    const Header* header = GetHeader(state.data);
    std::vector<int32_t> pending{root};
    std::fill(seen.begin(), seen.end(), 0);
    seen[static_cast<size_t>(root)] = 1;
    while (!pending.empty()) {
        const int32_t index = pending.back();
        pending.pop_back();
        const SceneRecord* scene = GetScene(state.data, index);
        uint32_t link = scene->firstChild;
        while (link != 0) {
            if (!state.Fits(link, sizeof(ChildLink))) {
                return state.Fail("child link outside the file");
            }
            const auto* child = reinterpret_cast<const ChildLink*>(state.data + link);
            if (child->childScene < 0 || child->childScene >= header->sceneCount) {
                return state.Fail("child scene index out of range");
            }
            if (seen[static_cast<size_t>(child->childScene)] != 0) {
                return state.Fail("scene reached twice in one tree");
            }
            seen[static_cast<size_t>(child->childScene)] = 1;
            pending.push_back(child->childScene);
            link = child->next;
        }
    }
    return true;
}

} // namespace

void GetVersion(const uint8_t* file, int32_t& major, int32_t& minor) {
    const Header* header = GetHeader(file);
    if ((header->version & 0x8000u) != 0) {
        major = (header->version >> 11) & 0xF;
        minor = (header->version >> 6) & 0x1F;
    } else {
        major = header->version & 0xF;
        minor = header->minorVersion & 0x1F;
    }
}

bool HasCornerColours(const uint8_t* file) {
    int32_t major = 0;
    int32_t minor = 0;
    GetVersion(file, major, minor);
    return major > 2 || (major == 2 && minor >= 10);
}

const SceneRecord* GetScene(const uint8_t* file, int32_t index) {
    const Header* header = GetHeader(file);
    if (index < 0 || index >= header->sceneCount) {
        return nullptr;
    }
    uint32_t offset = 0;
    std::memcpy(&offset, file + header->sceneTable + 4ull * static_cast<uint32_t>(index), sizeof(offset));
    return reinterpret_cast<const SceneRecord*>(file + offset);
}

const NodeRecord* GetNode(const uint8_t* file, int32_t index) {
    const Header* header = GetHeader(file);
    if (index < 0 || index >= header->nodeCount) {
        return nullptr;
    }
    uint32_t offset = 0;
    std::memcpy(&offset, file + header->nodeTable + 4ull * static_cast<uint32_t>(index), sizeof(offset));
    return reinterpret_cast<const NodeRecord*>(file + offset);
}

bool CheckLayoutFile(const uint8_t* data, size_t size, std::string* reason) {
    const LayoutCheckState state{data, size, reason};
    if (data == nullptr || size < sizeof(Header)) {
        return state.Fail("file shorter than its header");
    }
    const Header* header = GetHeader(data);
    if (header->sceneCount < 0 || header->nodeCount < 0) {
        return state.Fail("negative scene or node count");
    }
    if (!state.Fits(header->sceneTable, 4ull * static_cast<uint32_t>(header->sceneCount))) {
        return state.Fail("scene table outside the file");
    }
    if (!state.Fits(header->nodeTable, 4ull * static_cast<uint32_t>(header->nodeCount))) {
        return state.Fail("node table outside the file");
    }
    const bool corners = HasCornerColours(data);
    for (int32_t i = 0; i < header->nodeCount; ++i) {
        if (!CheckLayoutNode(state, state.ReadU32(header->nodeTable + 4ull * static_cast<uint32_t>(i)), i, corners)) {
            return false;
        }
    }
    for (int32_t i = 0; i < header->sceneCount; ++i) {
        const uint32_t offset = state.ReadU32(header->sceneTable + 4ull * static_cast<uint32_t>(i));
        if (!state.Fits(offset, sizeof(SceneRecord))) {
            return state.Fail("scene record outside the file");
        }
        const auto* scene = reinterpret_cast<const SceneRecord*>(data + offset);
        if (!LayoutNameEnded(scene->name)) {
            return state.Fail("scene name not ended within 32 bytes");
        }
        if (scene->node != 0 && !CheckLayoutNode(state, scene->node, -1, corners)) {
            return false;
        }
    }
    std::vector<uint8_t> seen(static_cast<size_t>(header->sceneCount), 0);
    for (int32_t i = 0; i < header->sceneCount; ++i) {
        if (!CheckLayoutTree(state, i, seen)) {
            return false;
        }
    }
    return true;
}

} // namespace Vantor::LayoutFile
