#include "engine/graphics/DebugFont.h"

#include "engine/graphics/BmFontBlocks.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandContext.h"
#include "engine/graphics/RenderCommandPackets.h"

#include <cstring>

namespace Vantor {

namespace {

constexpr uint32_t kDebugFontTriangleList = 4;

} // namespace

int32_t DebugFont::Load(const void* data, uint32_t length) {
    // Every block is checked before anything changes.
    const int32_t checked = WalkBmFontBlocks(data, length, [](const BmFontBlock& block) {
        return block.type != BmFontBlockType::kCommon || block.size >= BmFontLayout::kCommonBytes;
    });
    if (checked != BmFontWalk::kEnded) {
        return kBadData;
    }
    WalkBmFontBlocks(data, length, [this](const BmFontBlock& block) {
        const uint8_t* content = block.content;
        if (block.type == BmFontBlockType::kCommon) {
            lineHeight = ReadBmFontU16(content);
            scaleWidth = ReadBmFontU16(content + 4);
            scaleHeight = ReadBmFontU16(content + 6);
            reserved = 0;
            for (int32_t* field : {&scaleWidth, &scaleHeight, &reserved, &lineHeight}) {
                if (*field <= 0) {
                    *field = 1;
                }
            }
        } else if (block.type == BmFontBlockType::kChars) {
            for (uint32_t at = 0; at + BmFontLayout::kCharBytes <= block.size; at += BmFontLayout::kCharBytes) {
                const uint8_t* record = content + at;
                const uint32_t id = ReadBmFontU32(record);
                if (id >= 256) {
                    continue;
                }
                DebugFontGlyph& glyph = glyphs[id];
                glyph.x = ReadBmFontU16(record + 4);
                glyph.y = ReadBmFontU16(record + 6);
                glyph.width = ReadBmFontU16(record + 8);
                glyph.height = ReadBmFontU16(record + 10);
                glyph.xOffset = ReadBmFontI16(record + 12);
                glyph.yOffset = ReadBmFontI16(record + 14);
                glyph.xAdvance = ReadBmFontI16(record + 16);
            }
        }
        return true;
    });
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
