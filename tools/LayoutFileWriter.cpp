#include "tools/LayoutFileWriter.h"

#include "engine/graphics/LayoutFile.h"

#include <cstring>

namespace Velk::Tools {

namespace {

class LayoutImage {
public:
    uint32_t Reserve(size_t bytes) {
        const auto offset = static_cast<uint32_t>(m_bytes.size());
        m_bytes.resize(m_bytes.size() + ((bytes + 3) & ~size_t{3}), 0);
        return offset;
    }
    template <typename T>
    T* At(uint32_t offset) {
        return reinterpret_cast<T*>(m_bytes.data() + offset);
    }
    void Put32(uint32_t offset, uint32_t value) { std::memcpy(m_bytes.data() + offset, &value, 4); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

void WriteLayoutTrack(LayoutImage& image, uint32_t block, size_t headerAt, size_t arraysAt,
                      const LayoutTrackSpec& track) {
    const uint32_t keys = image.Reserve(track.keys.size() * 4);
    const uint32_t values = image.Reserve(track.keys.size() * 32);
    for (size_t i = 0; i < track.keys.size(); ++i) {
        Vantor::LayoutFile::Key key{track.keys[i].frame, track.keys[i].interpolation};
        std::memcpy(image.Bytes().data() + keys + 4 * i, &key, 4);
        std::memcpy(image.Bytes().data() + values + 32 * i, track.keys[i].value.data(), 32);
    }
    Vantor::LayoutFile::TrackHeader header{static_cast<int16_t>(track.keys.size()), track.length};
    std::memcpy(image.Bytes().data() + block + headerAt, &header, 4);
    Vantor::LayoutFile::TrackArrays arrays{keys, values};
    std::memcpy(image.Bytes().data() + block + arraysAt, &arrays, 8);
}

uint32_t WriteLayoutTwoTrackBlock(LayoutImage& image, const std::optional<LayoutTrackSpec>& first,
                                  const std::optional<LayoutTrackSpec>& second) {
    if (!first && !second) {
        return 0;
    }
    using Block = Vantor::LayoutFile::TwoTrackBlock;
    const uint32_t block = image.Reserve(sizeof(Block));
    uint32_t flags = 0;
    if (first) {
        WriteLayoutTrack(image, block, offsetof(Block, first), offsetof(Block, firstArrays), *first);
        flags |= first->loop ? 2u : 0u;
    }
    if (second) {
        WriteLayoutTrack(image, block, offsetof(Block, second), offsetof(Block, secondArrays), *second);
        flags |= second->loop ? 1u : 0u;
    }
    image.Put32(block, flags);
    return block;
}

} // namespace

std::vector<uint8_t> WriteLayoutFile(const LayoutFileSpec& spec) {
    using namespace Vantor::LayoutFile;
    LayoutImage image;
    image.Reserve(sizeof(Header));
    const auto sceneCount = static_cast<uint32_t>(spec.scenes.size());
    const auto nodeCount = static_cast<uint32_t>(spec.nodes.size());
    const uint32_t sceneTable = image.Reserve(4 * sceneCount);
    const uint32_t nodeTable = image.Reserve(4 * nodeCount);
    std::vector<uint32_t> nodeOffsets(nodeCount);
    for (uint32_t i = 0; i < nodeCount; ++i) {
        const LayoutNodeSpec& node = spec.nodes[i];
        const uint32_t offset = image.Reserve(sizeof(NodeRecord));
        nodeOffsets[i] = offset;
        image.Put32(nodeTable + 4 * i, offset);
        const uint32_t blockA = WriteLayoutTwoTrackBlock(image, node.position, node.scale);
        const uint32_t blockB = WriteLayoutTwoTrackBlock(image, node.colour, node.pattern);
        auto* record = image.At<NodeRecord>(offset);
        record->flags = node.flags;
        record->blockA = blockA;
        record->blockB = blockB;
        record->nodeIndex = static_cast<int32_t>(i);
        record->length = node.length;
        std::memcpy(record->rect, node.rect.data(), sizeof(record->rect));
        std::strncpy(record->name, node.name.c_str(), sizeof(record->name) - 1);
    }
    for (uint32_t i = 0; i < sceneCount; ++i) {
        const LayoutSceneSpec& scene = spec.scenes[i];
        const uint32_t offset = image.Reserve(sizeof(SceneRecord));
        image.Put32(sceneTable + 4 * i, offset);
        uint32_t previous = 0;
        for (int32_t child : scene.children) {
            const uint32_t link = image.Reserve(sizeof(ChildLink));
            image.At<ChildLink>(link)->childScene = child;
            if (previous == 0) {
                image.At<SceneRecord>(offset)->firstChild = link;
            } else {
                image.At<ChildLink>(previous)->next = link;
            }
            previous = link;
        }
        auto* record = image.At<SceneRecord>(offset);
        record->flags = scene.flags;
        record->node = scene.node >= 0 && static_cast<uint32_t>(scene.node) < nodeCount
                           ? nodeOffsets[static_cast<size_t>(scene.node)]
                           : 0;
        std::strncpy(record->name, scene.name.c_str(), sizeof(record->name) - 1);
    }
    auto* header = image.At<Header>(0);
    std::memcpy(header->magic, "#EMSLYT\0", 8);
    header->version = spec.version;
    header->minorVersion = spec.minorVersion;
    header->sceneCount = static_cast<int32_t>(sceneCount);
    header->sceneTable = sceneTable;
    header->nodeCount = static_cast<int32_t>(nodeCount);
    header->nodeTable = nodeTable;
    return image.Bytes();
}

LayoutTrackSpec MakeLayoutTrack(int16_t length, bool loop, const std::vector<int16_t>& frames) {
    LayoutTrackSpec track;
    track.length = length;
    track.loop = loop;
    for (size_t i = 0; i < frames.size(); ++i) {
        LayoutTrackSpec::Key key;
        key.frame = frames[i];
        key.value[0] = static_cast<float>(i);
        key.value[3] = 1.0f;
        track.keys.push_back(key);
    }
    return track;
}

LayoutFileSpec MakeSimpleLayout(const std::vector<std::string>& names, int16_t length) {
    LayoutFileSpec spec;
    for (size_t i = 0; i < names.size(); ++i) {
        LayoutNodeSpec node;
        node.length = length;
        node.rect = {-640.0f, -360.0f, 640.0f, 360.0f};
        node.name = names[i];
        node.position = MakeLayoutTrack(length, false, {0, length});
        std::vector<int16_t> digits;
        for (int16_t d = 0; d < 10; ++d) {
            digits.push_back(d);
        }
        node.pattern = MakeLayoutTrack(10, false, digits);
        spec.nodes.push_back(node);
        LayoutSceneSpec scene;
        scene.name = names[i];
        scene.node = static_cast<int32_t>(i);
        spec.scenes.push_back(scene);
    }
    return spec;
}

} // namespace Velk::Tools
