#include "engine/graphics/DebugFont.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandContext.h"
#include "engine/graphics/RenderCommandPackets.h"

#include <cstring>

namespace Vantor {

namespace {

constexpr uint8_t kDebugFontMagic[4] = {0x42, 0x4D, 0x46, 3};
constexpr uint8_t kDebugFontCommonBlock = 2;
constexpr uint8_t kDebugFontCharsBlock = 4;
constexpr uint32_t kDebugFontCommonBytes = 8;
constexpr uint32_t kDebugFontCharBytes = 20;
constexpr uint32_t kDebugFontBlockHeader = 5;
constexpr uint32_t kDebugFontTriangleList = 4;

template <class T> T ReadDebugFontValue(const uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

} // namespace

int32_t DebugFont::Load(const void* data, uint32_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || length < 4 || std::memcmp(bytes, kDebugFontMagic, 4) != 0) {
        return kBadData;
    }
    // Every block is checked before anything changes.
    for (uint64_t offset = 4; offset < length;) {
        if (length - offset < kDebugFontBlockHeader) {
            return kBadData;
        }
        const uint8_t type = bytes[offset];
        const uint32_t size = ReadDebugFontValue<uint32_t>(bytes + offset + 1);
        offset += kDebugFontBlockHeader;
        if (size > length - offset || (type == kDebugFontCommonBlock && size < kDebugFontCommonBytes)) {
            return kBadData;
        }
        offset += size;
    }
    for (uint64_t offset = 4; offset < length;) {
        const uint8_t type = bytes[offset];
        const uint32_t size = ReadDebugFontValue<uint32_t>(bytes + offset + 1);
        const uint8_t* content = bytes + offset + kDebugFontBlockHeader;
        if (type == kDebugFontCommonBlock) {
            lineHeight = ReadDebugFontValue<uint16_t>(content);
            scaleWidth = ReadDebugFontValue<uint16_t>(content + 4);
            scaleHeight = ReadDebugFontValue<uint16_t>(content + 6);
            reserved = 0;
            for (int32_t* field : {&scaleWidth, &scaleHeight, &reserved, &lineHeight}) {
                if (*field <= 0) {
                    *field = 1;
                }
            }
        } else if (type == kDebugFontCharsBlock) {
            for (uint32_t at = 0; at + kDebugFontCharBytes <= size; at += kDebugFontCharBytes) {
                const uint8_t* record = content + at;
                const uint32_t id = ReadDebugFontValue<uint32_t>(record);
                if (id >= 256) {
                    continue;
                }
                DebugFontGlyph& glyph = glyphs[id];
                glyph.x = ReadDebugFontValue<uint16_t>(record + 4);
                glyph.y = ReadDebugFontValue<uint16_t>(record + 6);
                glyph.width = ReadDebugFontValue<uint16_t>(record + 8);
                glyph.height = ReadDebugFontValue<uint16_t>(record + 10);
                glyph.xOffset = ReadDebugFontValue<int16_t>(record + 12);
                glyph.yOffset = ReadDebugFontValue<int16_t>(record + 14);
                glyph.xAdvance = ReadDebugFontValue<int16_t>(record + 16);
            }
        }
        offset += kDebugFontBlockHeader + static_cast<uint64_t>(size);
    }
    return 0;
}

void DebugFont::DrawText(float y, const char* text) {
    if (text == nullptr || text[0] == '\0' || renderContext == nullptr || renderContext->GetWriter() == nullptr) {
        return;
    }
    CommandWriter& writer = *renderContext->GetWriter();
    if (texture != nullptr) {
        RenderPackets::WriteSetShaderResource(writer, PacketStage::kPixel, 0, texture);
    }
    const size_t count = std::strlen(text);
    auto* vertices = static_cast<DebugFontVertex*>(
        writer.AllocateAligned(static_cast<uint32_t>(count * 6 * sizeof(DebugFontVertex)), 16));
    if (vertices == nullptr) {
        return;
    }
    const float width = static_cast<float>(scaleWidth);
    const float height = static_cast<float>(scaleHeight);
    float pen = kPenStart;
    DebugFontVertex* out = vertices;
    for (size_t i = 0; i < count; ++i) {
        const DebugFontGlyph& g = glyphs[static_cast<uint8_t>(text[i])];
        const float left = static_cast<float>(g.xOffset) * scale + pen;
        const float top = static_cast<float>(g.yOffset) * scale + y;
        const float right = left + static_cast<float>(g.width) * scale;
        const float bottom = top + static_cast<float>(g.height) * scale;
        const float tu0 = static_cast<float>(g.x) / width;
        const float tv0 = static_cast<float>(g.y) / height;
        const float tu1 = tu0 + static_cast<float>(g.width) / width;
        const float tv1 = tv0 + static_cast<float>(g.height) / height;
        const float corners[6][4] = {{left, top, tu0, tv0},    {right, top, tu1, tv0}, {left, bottom, tu0, tv1},
                                     {left, bottom, tu0, tv1}, {right, top, tu1, tv0}, {right, bottom, tu1, tv1}};
        for (const auto& corner : corners) {
            *out++ = DebugFontVertex{corner[0], corner[1], 0.0f, colour, corner[2], corner[3]};
        }
        pen += static_cast<float>(g.xAdvance) * scale;
    }
    RenderPackets::WriteDrawUser(writer, kDebugFontTriangleList, static_cast<uint32_t>(2 * count),
                                 sizeof(DebugFontVertex), vertices);
}

} // namespace Vantor
