#include "tools/SkeletonImageWriter.h"

#include "tools/ImageBuffer.h"

namespace Velk::Tools {

namespace {

void PutTransform(ImageBuffer& out, uint32_t at, const SkeletonImageTransform& transform) {
    out.PutBytes(at, transform.translation.data(), 16);
    out.PutBytes(at + 16, transform.rotation.data(), 16);
    out.PutBytes(at + 32, transform.scale.data(), 16);
}

uint32_t PutText(ImageBuffer& out, const std::string& text) {
    const uint32_t at = out.Reserve(text.size() + 1, 1);
    out.PutBytes(at, text.data(), text.size());
    return at;
}

} // namespace

std::vector<uint8_t> SkeletonImageWriter::Write() const {
    ImageBuffer out;
    out.Reserve(32);
    if (skeleton) {
        const auto n = static_cast<uint16_t>(nodes.size());
        const uint32_t section = out.Reserve(36);
        out.Put<uint32_t>(0x10, section);
        out.Put<uint16_t>(section, n);
        out.Put<int32_t>(section + 28, identifiers[0]);
        out.Put<int32_t>(section + 32, identifiers[1]);
        const uint32_t hierarchy = out.Reserve(8 * size_t{n});
        const uint32_t names = out.Reserve(4 * size_t{n});
        const uint32_t rest = out.Reserve(48 * size_t{n});
        out.Put<uint32_t>(section + 4, hierarchy - section);
        out.Put<uint32_t>(section + 8, names - section);
        out.Put<uint32_t>(section + 12, rest - section);
        std::vector<std::array<int16_t, 3>> links(nodes.size(), {-1, -1, -1});
        for (size_t i = 0; i < nodes.size(); ++i) {
            links[i][0] = nodes[i].parent;
            if (nodes[i].parent < 0) {
                continue;
            }
            int16_t* link = &links[static_cast<size_t>(nodes[i].parent)][1];
            while (*link >= 0) {
                link = &links[static_cast<size_t>(*link)][2];
            }
            *link = static_cast<int16_t>(i);
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            out.PutBytes(hierarchy + 8 * static_cast<uint32_t>(i), links[i].data(), 6);
            PutTransform(out, rest + 48 * static_cast<uint32_t>(i), nodes[i].rest);
            const uint32_t text = PutText(out, nodes[i].name);
            out.Put<uint32_t>(names + 4 * static_cast<uint32_t>(i), text - section);
        }
        if (!inverseBind.empty()) {
            const uint32_t matrices = out.Reserve(64 * inverseBind.size());
            out.Put<uint32_t>(section + 16, matrices - section);
            for (size_t i = 0; i < inverseBind.size(); ++i) {
                out.PutBytes(matrices + 64 * static_cast<uint32_t>(i), inverseBind[i].data(), 64);
            }
        }
        if (!constraints.empty()) {
            const uint32_t list = out.Reserve(4 + 24 * constraints.size(), 4);
            out.Put<uint32_t>(section + 20, list - section);
            out.Put<uint8_t>(list, static_cast<uint8_t>(constraints.size()));
            for (size_t i = 0; i < constraints.size(); ++i) {
                const uint32_t record = list + 4 + 24 * static_cast<uint32_t>(i);
                const SkeletonImageConstraint& c = constraints[i];
                out.Put<uint16_t>(record, 1);
                out.Put<uint16_t>(record + 2, i + 1 < constraints.size() ? 24 : 0);
                out.Put<uint8_t>(record + 5, c.flags);
                out.Put<int16_t>(record + 6, c.target);
                out.Put<int16_t>(record + 8, c.sourceA);
                out.Put<int16_t>(record + 10, c.sourceB);
                out.PutBytes(record + 12, c.weights.data(), 12);
            }
        }
    }
    if (parts.has_value()) {
        const std::vector<uint8_t> block = WriteModelGeometry(*parts);
        const uint32_t at = out.Reserve(block.size());
        out.PutBytes(at, block.data(), block.size());
        out.Put<uint32_t>(0x14, at);
    }
    if (!locators.empty()) {
        const uint32_t table = out.Reserve(24);
        out.Put<uint32_t>(0x18, table);
        out.Put<int32_t>(table + 0x10, static_cast<int32_t>(locators.size()));
        const uint32_t offsets = out.Reserve(4 * locators.size());
        out.Put<uint32_t>(table + 0x14, offsets - table);
        for (size_t i = 0; i < locators.size(); ++i) {
            const uint32_t record = out.Reserve(56);
            out.Put<uint32_t>(offsets + 4 * static_cast<uint32_t>(i), record - table);
            PutTransform(out, record, locators[i].transform);
            if (!locators[i].node.empty()) {
                out.Put<uint32_t>(record + 0x30, PutText(out, locators[i].node) - record);
            }
            if (!locators[i].second.empty()) {
                out.Put<uint32_t>(record + 0x34, PutText(out, locators[i].second) - record);
            }
        }
    }
    return out.Finish();
}

} // namespace Velk::Tools
