#include "game/resource/BitmapFont.h"

#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::BmFontGlyphRecord;
using ::Velk::Tools::BmFontWriter;
using TextTesting::SmallFontWriter;

constexpr int32_t kBitmapFontTestMox7Archive = 8;

std::vector<uint8_t> WriteFont(const BmFontWriter& writer) {
    return writer.Write();
}

TEST(BitmapFontTest, ParseReadsMetricsGlyphsKerningAndDefaultGlyph) {
    BmFontWriter writer = SmallFontWriter();
    writer.glyphs.push_back({'A', 7, 8, 9, 10, 11, 12, 13, 0, 1}); // a later record of the same id wins
    writer.kerning.push_back({0x3042, 'A', 5});                     // first above 255: ignored
    const std::vector<uint8_t> bytes = WriteFont(writer);
    BitmapFont font;
    ASSERT_EQ(0, font.Parse(bytes.data(), bytes.size(), -15, -9));
    EXPECT_EQ(40, font.lineHeight);
    EXPECT_EQ(25, font.cellHeight);
    EXPECT_EQ(32, font.base);
    EXPECT_EQ(256, font.textureWidth);
    EXPECT_EQ(128, font.textureHeight);
    ASSERT_NE(nullptr, font.GetBatch());

    const FontGlyph* a = font.FindGlyph('A');
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(7, a->x);
    EXPECT_EQ(12 - 9, a->yOffset);
    EXPECT_EQ(13, a->xAdvance);
    EXPECT_EQ(0x000000FFu, a->channelMask);
    EXPECT_EQ(-1, a->cellHeight);
    ASSERT_EQ(1u, a->kerning.size()); // the kerning block follows the chars: the later record has the pair

    const FontGlyph* space = font.FindGlyph(' ');
    const FontGlyph* noBreak = font.FindGlyph(0xA0);
    ASSERT_NE(nullptr, space);
    ASSERT_NE(nullptr, noBreak);
    EXPECT_EQ(space->xAdvance, noBreak->xAdvance);
    EXPECT_EQ(space->x, noBreak->x);

    EXPECT_EQ(0xFF000000u, font.FindGlyph(0x3042)->channelMask);
    EXPECT_TRUE(font.FindGlyph(0x3042)->kerning.empty());
    EXPECT_EQ(100, font.defaultGlyph.x);
    EXPECT_EQ(40, font.defaultGlyph.xAdvance);

    const FontGlyph* mark = font.FindGlyph(0xF500);
    ASSERT_NE(nullptr, mark);
    EXPECT_EQ(0, mark->xAdvance);
    EXPECT_EQ(0, mark->width);
    EXPECT_EQ(nullptr, font.FindGlyph(0xE000));
}

TEST(BitmapFontTest, KerningPairsAttachToTheirFirstGlyph) {
    const std::vector<uint8_t> bytes = WriteFont(SmallFontWriter());
    BitmapFont font;
    ASSERT_EQ(0, font.Parse(bytes.data(), bytes.size(), 0, 0));
    const FontGlyph* a = font.FindGlyph('A');
    ASSERT_EQ(1u, a->kerning.size());
    EXPECT_EQ('B', a->kerning[0].first);
    EXPECT_EQ(-2, a->kerning[0].second);
}

TEST(BitmapFontTest, ChannelMasks) {
    const struct {
        uint8_t channel;
        uint32_t mask;
    } cases[] = {{4, 0x00FF0000u}, {2, 0x0000FF00u}, {1, 0x000000FFu}, {8, 0xFF000000u}, {15, 0}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.mask, FontChannelMask(c.channel)) << int{c.channel};
    }
}

TEST(BitmapFontTest, BadDataEndsTheReadingAndKeepsEarlierBlocks) {
    const std::vector<uint8_t> good = WriteFont(SmallFontWriter());
    // The char block is the third block: magic(4) + info(5 + 20) + common(5 + 15) = 49.
    constexpr size_t kCharsBlock = 49;
    ASSERT_EQ(4, good[kCharsBlock]);

    {   // Cut inside the char block: the common block stays, no glyph is read.
        std::vector<uint8_t> cut(good.begin(), good.begin() + kCharsBlock + 20);
        BitmapFont font;
        EXPECT_EQ(-1, font.Parse(cut.data(), cut.size(), 0, 0));
        EXPECT_EQ(40, font.lineHeight);
        EXPECT_EQ(0u, font.GlyphCount());
    }
    {   // A common block shorter than 8 bytes.
        std::vector<uint8_t> bytes = {0x42, 0x4D, 0x46, 3, 2, 4, 0, 0, 0, 40, 0, 32, 0};
        BitmapFont font;
        EXPECT_EQ(-1, font.Parse(bytes.data(), bytes.size(), 0, 0));
        EXPECT_EQ(0, font.lineHeight);
    }
    {   // An unknown block type after the chars.
        std::vector<uint8_t> bytes = good;
        bytes.insert(bytes.end(), {7, 0, 0, 0, 0});
        BitmapFont font;
        EXPECT_EQ(-1, font.Parse(bytes.data(), bytes.size(), 0, 0));
        EXPECT_NE(nullptr, font.FindGlyph('A'));
    }
    {   // A wrong magic or version.
        std::vector<uint8_t> bytes = good;
        bytes[3] = 2;
        BitmapFont font;
        EXPECT_EQ(-1, font.Parse(bytes.data(), bytes.size(), 0, 0));
        EXPECT_EQ(0u, font.GlyphCount());
    }
    {   // A partial record at the end of the chars block is ignored.
        BmFontWriter one;
        one.glyphs = {{'Q', 1, 2, 3, 4, 0, 0, 5, 0, 1}};
        std::vector<uint8_t> bytes = one.Write();
        bytes.insert(bytes.end(), {9, 9, 9});
        const size_t sizeField = bytes.size() - 3 - 20 - 4;
        const uint32_t size = 23;
        std::memcpy(&bytes[sizeField], &size, 4);
        BitmapFont font;
        EXPECT_EQ(0, font.Parse(bytes.data(), bytes.size(), 0, 0));
        EXPECT_EQ(1u, font.GlyphCount());
    }
}

TEST(BitmapFontTest, SymbolGlyphsFillRowsBelowTheFileArea) {
    BitmapFont font;
    font.textureWidth = 1024;
    font.textureHeight = 1024;
    AddSymbolGlyphs(font);
    const FontGlyph* first = font.FindGlyph(0x2025);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, first->x);
    EXPECT_EQ(1024, first->y);
    EXPECT_EQ(-7, first->verticalShift);
    EXPECT_EQ(40, first->cellHeight);
    EXPECT_EQ(0u, first->channelMask);
    // Entry 12 is a space: ⑨ sits in cell 11 and ⑩ in cell 13.
    EXPECT_EQ(11 * 40, font.FindGlyph(0x2468)->x);
    EXPECT_EQ(13 * 40, font.FindGlyph(0x2469)->x);
    // Cells 0..24 fill the first row; cell 25 (entry 25, ⑰) starts the second.
    EXPECT_EQ(24 * 40, font.FindGlyph(0x2470 - 1)->x);
    EXPECT_EQ(0, font.FindGlyph(0x2470)->x);
    EXPECT_EQ(1064, font.FindGlyph(0x2470)->y);
    // Empty entries do not move the cursor: ㍑ (entry 49) follows ⅹ (entry 47) directly.
    EXPECT_EQ(880, font.FindGlyph(0x2179)->x);
    EXPECT_EQ(920, font.FindGlyph(0x3351)->x);
    // 62 cells (73 entries, 11 empty) in rows of 25: three rows; 7 of the cells are spaces.
    EXPECT_EQ(1024 + 3 * 40, font.textureHeight);
    EXPECT_EQ(55u, font.GlyphCount());
}

TEST(BitmapFontTest, ReplaceMissingGlyphs) {
    const std::vector<uint8_t> bytes = WriteFont(SmallFontWriter());
    BitmapFont font;
    ASSERT_EQ(0, font.Parse(bytes.data(), bytes.size(), 0, 0));
    font.AddSymbolGlyph(0x2460, 0, 200);
    std::u16string text = u"A\u2460Z\uF512B";
    EXPECT_TRUE(font.ReplaceMissingGlyphs(text));
    EXPECT_EQ(u"A\u25A1\u25A1\uF512B", text);
    std::u16string clean = u"AB";
    EXPECT_FALSE(font.ReplaceMissingGlyphs(clean));
}

TEST(BitmapFontTest, BeginDrawWritesTheFixedScreenProjectionTechniqueSamplerAndBlend) {
    TextTesting::TextGpu gpu;
    BitmapFont font;
    EXPECT_NE(0xFFFFFFFFu, font.GetSampler());
    RecordingDrawContext recording(1024);
    font.BeginDraw(recording.draw, true, true, BitmapFont::kTechniqueNone, true, true);
    const auto packets = TextTesting::ReadPackets(recording);
    const auto constants = TextTesting::PacketsOf(packets, PacketOpcode::SetVertexConstants);
    ASSERT_EQ(1u, constants.size());
    // Transposed world-view-projection: row 0 = (2/1280, 0, 0, -1), row 1 = (0, -2/720, 0, 1).
    const float* matrix = reinterpret_cast<const float*>(&constants[0].words[4]);
    EXPECT_FLOAT_EQ(2.0f / 1280.0f, matrix[0]);
    EXPECT_FLOAT_EQ(-1.0f, matrix[3]);
    EXPECT_FLOAT_EQ(-2.0f / 720.0f, matrix[5]);
    EXPECT_FLOAT_EQ(1.0f, matrix[7]);
    EXPECT_EQ(1u, TextTesting::PacketsOf(packets, PacketOpcode::SetSampler).size());
    const auto blends = TextTesting::PacketsOf(packets, PacketOpcode::SetBlend);
    ASSERT_FALSE(blends.empty());
    EXPECT_EQ(BitmapFont::kAlphaBlend, static_cast<uint32_t>(blends.back().Field(1)));
    font.Release();
    EXPECT_EQ(0xFFFFFFFFu, font.GetSampler());
}

class BitmapFontLoadTest : public TestSupport::ArchiveTest {
protected:
    void TearDown() override {
        UnloadFonts();
        ArchiveTest::TearDown();
    }
};

TEST_F(BitmapFontLoadTest, LoadFontsReadsBothFontsSymbolsAndCyrillicThroughTheArchive) {
    BmFontWriter main = SmallFontWriter();
    main.scaleWidth = 1024;
    main.scaleHeight = 512;
    BmFontWriter cyrillic;
    cyrillic.lineHeight = 99; // ignored: the main file's metrics stay
    cyrillic.glyphs = {{0x0416, 4, 2, 30, 30, 1, 10, 32, 0, 2}};
    BmFontWriter ruby = SmallFontWriter();
    ruby.lineHeight = 20;
    const std::vector<uint8_t> page = ::Velk::Tools::BuildDdsImage(16, 16, 0xFFFFFFFFu);
    WriteArchive(kBitmapFontTestMox7Archive, {
                                                 {"font/Multi.fnt", main.Write(), false, ""},
                                                 {"font/Multi_0.dds", page, false, ""},
                                                 {"font/Cyrillic.fnt", cyrillic.Write(), false, ""},
                                                 {"font/ruby_font0.fnt", ruby.Write(), false, ""},
                                             });
    ASSERT_EQ(1, StartManager());
    TextTesting::TextGpu gpu;
    LoadFonts();
    BitmapFont& font = GetMainFont();
    EXPECT_TRUE(font.IsLoaded());
    EXPECT_FALSE(font.IsFailed());
    EXPECT_TRUE(font.HasTexture());
    EXPECT_EQ(25, font.cellHeight);
    EXPECT_NE(nullptr, font.FindGlyph(0x2025));
    // 1024 wide: three symbol rows below 512, then the Cyrillic glyphs, then 64 more rows.
    const FontGlyph* zhe = font.FindGlyph(0x0416);
    ASSERT_NE(nullptr, zhe);
    EXPECT_EQ(512 + 120 + 2, zhe->y);
    EXPECT_EQ(10 - 9, zhe->yOffset);
    EXPECT_EQ(512 + 120 + 64, font.textureHeight);
    EXPECT_EQ(40, font.lineHeight);

    BitmapFont& rubyFont = GetRubyFont();
    EXPECT_TRUE(rubyFont.IsLoaded());
    EXPECT_FALSE(rubyFont.IsFailed());
    EXPECT_EQ(8, rubyFont.cellHeight);
    EXPECT_FALSE(rubyFont.HasTexture()); // the ruby page is missing: nothing is drawn with it
    UnloadFonts();
    EXPECT_EQ(0u, font.GlyphCount());
    EXPECT_FALSE(font.HasTexture());
}

TEST_F(BitmapFontLoadTest, AMissingFontFileCountsAsLoadedAndFailed) {
    WriteArchive(kBitmapFontTestMox7Archive, {{"probe.txt", TestSupport::Bytes("x"), false, ""}});
    ASSERT_EQ(1, StartManager());
    TextTesting::TextGpu gpu;
    LoadFonts();
    EXPECT_TRUE(GetMainFont().IsLoaded());
    EXPECT_TRUE(GetMainFont().IsFailed());
    EXPECT_EQ(nullptr, GetMainFont().FindGlyph('A'));
    EXPECT_TRUE(GetRubyFont().IsFailed());
}

} // namespace
} // namespace Vantor::Velk
