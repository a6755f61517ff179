#include "engine/graphics/DebugFont.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandContext.h"

#include "tools/BmFontWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Vantor {
namespace {

using Velk::Tools::BmFontGlyphRecord;
using Velk::Tools::BmFontWriter;

BmFontWriter TwoGlyphFont() {
    BmFontWriter writer;
    writer.lineHeight = 20;
    writer.scaleWidth = 128;
    writer.scaleHeight = 64;
    writer.glyphs = {BmFontGlyphRecord{'A', 0, 0, 10, 12, 1, 2, 11},
                     BmFontGlyphRecord{'B', 16, 32, 8, 12, 3, -1, 9},
                     BmFontGlyphRecord{300, 1, 1, 1, 1, 1, 1, 1}};
    return writer;
}

TEST(DebugFontTest, LoadReadsTheCommonAndCharacterBlocks) {
    const std::vector<uint8_t> file = TwoGlyphFont().Write();
    auto font = std::make_unique<DebugFont>();
    font->glyphs['C'].xAdvance = 77;
    ASSERT_EQ(0, font->Load(file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(128, font->scaleWidth);
    EXPECT_EQ(64, font->scaleHeight);
    EXPECT_EQ(20, font->lineHeight);
    EXPECT_EQ(1, font->reserved); // 0, raised to 1
    EXPECT_EQ(16, font->glyphs['B'].x);
    EXPECT_EQ(32, font->glyphs['B'].y);
    EXPECT_EQ(-1, font->glyphs['B'].yOffset);
    EXPECT_EQ(9, font->glyphs['B'].xAdvance);
    EXPECT_EQ(77, font->glyphs['C'].xAdvance); // not named by the file
    EXPECT_EQ(0, font->glyphs[300 & 0xFF].x);  // id 300 changes no glyph

    BmFontWriter zero = TwoGlyphFont();
    zero.scaleWidth = 0;
    const std::vector<uint8_t> zeroFile = zero.Write();
    ASSERT_EQ(0, font->Load(zeroFile.data(), static_cast<uint32_t>(zeroFile.size())));
    EXPECT_EQ(1, font->scaleWidth);
}

TEST(DebugFontTest, BadDataIsRefusedBeforeAnyGlyphChanges) {
    const std::vector<uint8_t> good = TwoGlyphFont().Write();
    std::vector<uint8_t> version2 = good;
    version2[3] = 2;
    std::vector<uint8_t> truncated(good.begin(), good.end() - 7); // the characters block runs past the end
    std::vector<uint8_t> shortCommon = {0x42, 0x4D, 0x46, 3, 2, 4, 0, 0, 0, 1, 0, 1, 0};
    std::vector<uint8_t> tinyHeader = {0x42, 0x4D, 0x46, 3, 4, 0};
    const std::vector<uint8_t> threeBytes = {0x42, 0x4D, 0x46};
    struct Case {
        const char* name;
        const std::vector<uint8_t>* data;
    };
    const Case cases[] = {{"version 2", &version2},
                          {"block past the end", &truncated},
                          {"common under 8", &shortCommon},
                          {"block header cut", &tinyHeader},
                          {"under 4 bytes", &threeBytes}};
    for (const Case& c : cases) {
        auto font = std::make_unique<DebugFont>();
        font->glyphs['A'].xAdvance = 5;
        EXPECT_EQ(DebugFont::kBadData, font->Load(c.data->data(), static_cast<uint32_t>(c.data->size()))) << c.name;
        EXPECT_EQ(5, font->glyphs['A'].xAdvance) << c.name;
        EXPECT_EQ(1, font->scaleWidth) << c.name;
    }
    DebugFont font;
    EXPECT_EQ(DebugFont::kBadData, font.Load(nullptr, 100));
}

TEST(DebugFontTest, DrawingAbWritesTwelveVerticesAndOneTriangleListDraw) {
    std::vector<uint64_t> packets(4096, 0);
    std::vector<CommandBlockEntry> blocks(16);
    auto writer = std::make_unique<FixedCommandWriter>();
    writer->SetBuffers(packets.data(), blocks.data());
    FixedCommandWriter* fixed = writer.get();
    RenderCommandContext context;
    ASSERT_EQ(0, context.AttachWriter(std::move(writer)));

    const std::vector<uint8_t> file = TwoGlyphFont().Write();
    auto font = std::make_unique<DebugFont>();
    ASSERT_EQ(0, font->Load(file.data(), static_cast<uint32_t>(file.size())));
    font->DrawText(100.0f, "AB"); // no render context: nothing
    EXPECT_EQ(packets.data(), fixed->PacketPosition());
    font->renderContext = &context;
    font->scale = 2.0f;
    font->colour = 0x80FF00FFu;
    font->DrawText(100.0f, "");
    EXPECT_EQ(packets.data(), fixed->PacketPosition());
    font->DrawText(100.0f, "AB");

    // The last packet is the draw: header 0x240006, triangle list, 4 primitives, 0, stride 24.
    const uint64_t* draw = fixed->PacketPosition() - 6;
    EXPECT_EQ(0x240006u, draw[0]);
    EXPECT_EQ(4u, draw[1]);
    EXPECT_EQ(4u, draw[2]);
    EXPECT_EQ(0u, draw[3]);
    EXPECT_EQ(24u, draw[4]);
    const auto* vertices = reinterpret_cast<const DebugFontVertex*>(static_cast<uintptr_t>(draw[5]));
    ASSERT_NE(nullptr, vertices);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(vertices) % 16);
    // A: left = 1 x 2 + 50, top = 2 x 2 + 100, right = left + 10 x 2, bottom = top + 12 x 2.
    EXPECT_FLOAT_EQ(52.0f, vertices[0].x);
    EXPECT_FLOAT_EQ(104.0f, vertices[0].y);
    EXPECT_FLOAT_EQ(72.0f, vertices[1].x);
    EXPECT_FLOAT_EQ(128.0f, vertices[5].y);
    EXPECT_FLOAT_EQ(10.0f / 128.0f, vertices[5].u);
    EXPECT_FLOAT_EQ(12.0f / 64.0f, vertices[5].v);
    // B: its left edge is 50 + advance(A) x scale + its own x offset x scale.
    EXPECT_FLOAT_EQ(50.0f + 11 * 2.0f + 3 * 2.0f, vertices[6].x);
    EXPECT_FLOAT_EQ(100.0f - 2.0f, vertices[6].y);
    EXPECT_FLOAT_EQ(16.0f / 128.0f, vertices[6].u);
    EXPECT_FLOAT_EQ(0.5f, vertices[6].v);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(0.0f, vertices[i].z);
        EXPECT_EQ(0x80FF00FFu, vertices[i].colour);
    }
    // Triangles (left, top), (right, top), (left, bottom), (left, bottom), (right, top), (right, bottom).
    EXPECT_EQ(vertices[2].x, vertices[3].x);
    EXPECT_EQ(vertices[1].y, vertices[4].y);
    EXPECT_FLOAT_EQ(72.0f, vertices[5].x);
}

} // namespace
} // namespace Vantor
