#include "game/resource/BitmapFont.h"

#include "game/resource/TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

using TextTesting::GlyphVertices;
using TextTesting::PacketsOf;
using TextTesting::ReadPackets;

class BitmapFontDrawTest : public ::testing::Test {
protected:
    BitmapFont& Font() { return m_fixture.font; }
    Kestra::EmDrawContext* Context() { return &m_fixture.recording.draw; }
    std::vector<TextTesting::Packet> Packets() const { return ReadPackets(m_fixture.recording); }
    std::vector<GlyphVertex> Vertices() const { return GlyphVertices(Packets()); }

    TextTesting::TextFontFixture m_fixture;
};

// Colour mark U+F500 + byte in UTF-8.
std::string Mark(uint8_t byte) {
    const int32_t c = 0xF500 + byte;
    return std::string{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (c & 0x3F))};
}

const std::string kResetMarkUtf8 = "\xEF\x98\x80";

TEST_F(BitmapFontDrawTest, DrawTextWritesOneBindAndWordExactQuads) {
    Font().DrawText(Context(), 100.0f, 50.0f, 0.5f, "AB", 0, 0.0f, 0.0f, 1.0f);
    const auto packets = Packets();
    EXPECT_EQ(1u, PacketsOf(packets, PacketOpcode::SetShaderResource).size());
    ASSERT_EQ(1u, PacketsOf(packets, PacketOpcode::DrawUser).size());
    const auto v = Vertices();
    ASSERT_EQ(12u, v.size());
    // A: left 101, right 119, top 55, bottom 85; corners top-right, bottom-right, bottom-left, top-left.
    const float ax[6] = {119, 119, 101, 101, 119, 101};
    const float ay[6] = {55, 85, 85, 55, 55, 85};
    const float au[6] = {18 / 256.0f, 18 / 256.0f, 0, 0, 18 / 256.0f, 0};
    const float av[6] = {0, 30 / 128.0f, 30 / 128.0f, 0, 0, 30 / 128.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(ax[i], v[i].x) << i;
        EXPECT_FLOAT_EQ(ay[i], v[i].y) << i;
        EXPECT_FLOAT_EQ(0.5f, v[i].z);
        EXPECT_FLOAT_EQ(au[i], v[i].u) << i;
        EXPECT_FLOAT_EQ(av[i], v[i].v) << i;
        EXPECT_EQ(0xFFFFFFFFu, v[i].colour);
        EXPECT_EQ(0x00FF0000u, v[i].channelMask);
    }
    // B follows after A's advance and the (A, B) kerning: pen 118, left 119.
    EXPECT_FLOAT_EQ(119.0f + 22.0f, v[6].x);
    EXPECT_FLOAT_EQ(119.0f, v[8].x);
    EXPECT_EQ(0x0000FF00u, v[6].channelMask);
}

TEST_F(BitmapFontDrawTest, ColourMarksSetTheColourLowestByteFirstAndTheResetMarkRestores) {
    Font().resetColour = 0xFF00FF00u;
    const std::string text = Mark(0x00) + Mark(0x00) + Mark(0xFF) + Mark(0x80) + "A" + kResetMarkUtf8 + "B";
    Font().DrawText(Context(), 0.0f, 0.0f, 0.0f, text.c_str(), 0, 0.0f, 0.0f, 1.0f);
    const auto v = Vertices();
    ASSERT_EQ(12u, v.size());
    EXPECT_EQ(0x80FF0000u, v[0].colour);
    EXPECT_EQ(0xFF00FF00u, v[6].colour);
    // The marks take no room: A still starts at x offset 1.
    EXPECT_FLOAT_EQ(1.0f, v[2].x);
}

TEST_F(BitmapFontDrawTest, ThreeMarksAloneChangeNothing) {
    const std::string text = Mark(1) + Mark(2) + Mark(3) + "A";
    Font().DrawText(Context(), 0.0f, 0.0f, 0.0f, text.c_str(), 0, 0.0f, 0.0f, 1.0f);
    const auto v = Vertices();
    ASSERT_EQ(6u, v.size());
    EXPECT_EQ(0xFFFFFFFFu, v[0].colour);
}

TEST_F(BitmapFontDrawTest, CaretOnAnEmptyTextDrawsOnlyTheCaret) {
    Font().caretIndex = 0;
    Font().DrawText(Context(), 30.0f, 40.0f, 0.0f, "", 0, 0.0f, 0.0f, 1.0f);
    const auto v = Vertices();
    ASSERT_EQ(6u, v.size());
    EXPECT_FLOAT_EQ(31.0f, v[0].x);
    EXPECT_FLOAT_EQ(40.0f, v[0].y);
    EXPECT_FLOAT_EQ(29.0f, v[2].x);
    EXPECT_FLOAT_EQ(72.0f, v[2].y);
    EXPECT_FLOAT_EQ(1.0f, v[0].u);
    EXPECT_FLOAT_EQ(1.0f, v[0].v);
    EXPECT_EQ(0u, v[0].channelMask);
    EXPECT_EQ(1u, PacketsOf(Packets(), PacketOpcode::SetShaderResource).size());
}

TEST_F(BitmapFontDrawTest, CaretIndexCountsPerLine) {
    Font().caretIndex = 1;
    Font().DrawText(Context(), 0.0f, 0.0f, 0.0f, "AB\nBA", 0, 0.0f, 0.0f, 1.0f);
    // Two glyphs and one caret per line.
    const auto v = Vertices();
    ASSERT_EQ(36u, v.size());
    EXPECT_FLOAT_EQ(18.0f + 1.0f, v[12].x); // first line: caret after A's advance and the kerning
    EXPECT_FLOAT_EQ(24.0f + 1.0f, v[30].x); // second line: after B
}

TEST_F(BitmapFontDrawTest, CentredLinesAreCentredOnXAndOneLineApart) {
    Font().DrawText(Context(), 200.0f, 10.0f, 0.0f, "AB\nAB", 1, 5.0f, 0.0f, 1.0f);
    const auto v = Vertices();
    ASSERT_EQ(24u, v.size());
    // "AB" measures 20 - 2 + 24 = 42: the line starts at 179, A's left edge at 180.
    EXPECT_FLOAT_EQ(180.0f, v[2].x);
    EXPECT_FLOAT_EQ(15.0f, v[0].y);
    EXPECT_FLOAT_EQ(180.0f, v[14].x);
    EXPECT_FLOAT_EQ(15.0f + 40.0f + 5.0f, v[12].y);
    EXPECT_FLOAT_EQ(42.0f, Font().MeasureRun(reinterpret_cast<const uint8_t*>("AB"), 2, 0.0f));
}

TEST_F(BitmapFontDrawTest, MeasuringGivesMarksTheLetterSpacing) {
    const std::string text = Mark(1) + "A";
    EXPECT_FLOAT_EQ(20.0f + 2 * 3.0f,
                    Font().MeasureRun(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), 3.0f));
    const auto [width, height] = Font().MeasureText("AB\n\nA", 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(42.0f, width);
    EXPECT_FLOAT_EQ(3 * 42.0f, height);
}

TEST_F(BitmapFontDrawTest, WordWrapping) {
    const struct {
        float width;
        const char* text;
        const char* wrapped;
    } cases[] = {
        {30.0f, "AB A", "AB\nA"},       // a word wider than the width stays whole
        {100.0f, "A A AB", "A A\nAB"},  // 20 + 10 + 20 + 10 + 42 = 102 > 100
        {102.0f, "A A AB", "A A AB"},
        {200.0f, "A\nB", "A\nB"},      // line feeds end lines
        {200.0f, "A  B", "A  B"},       // extra spaces stay inside a line
        {25.0f, "A B", "A\nB"},         // the space at a break is consumed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.wrapped, Font().WrapText(c.width, c.text)) << c.text << " at " << c.width;
    }
    const auto [width, height] = Font().MeasureWrapped("AB A", 30.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(30.0f, width);
    EXPECT_FLOAT_EQ(80.0f, height);
}

TEST_F(BitmapFontDrawTest, JustifiedWrapSpreadsWrappedLinesButNotTheLast) {
    const float below = Font().DrawWrapped(Context(), 0.0f, 0.0f, 0.0f, 60.0f, "A A AB", 3, 0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(80.0f, below);
    const auto v = Vertices();
    // Line 1 "A A" (width 50, one gap) gets 10 extra at its space; line 2 "AB" none.
    ASSERT_EQ(6u * 5u, v.size()); // A, space, A, A, B (the space has an empty quad)
    EXPECT_FLOAT_EQ(20.0f + 10.0f + 10.0f + 1.0f, v[14].x);
    EXPECT_FLOAT_EQ(1.0f, v[20].x);
    EXPECT_FLOAT_EQ(45.0f, v[18].y);
}

TEST_F(BitmapFontDrawTest, GlyphsOffTheFixedScreenAreSkipped) {
    Font().DrawText(Context(), 0.0f, -100.0f, 0.0f, "A", 0, 0.0f, 0.0f, 1.0f);
    Font().DrawText(Context(), 0.0f, 800.0f, 0.0f, "A", 0, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(PacketsOf(Packets(), PacketOpcode::DrawUser).empty());
    EXPECT_TRUE(PacketsOf(Packets(), PacketOpcode::SetShaderResource).empty());
}

TEST_F(BitmapFontDrawTest, LongRunsBindThePageOnceAndFlushWhenTheBatchIsFull) {
    const std::string text(60, 'A');
    Font().DrawText(Context(), 0.0f, 0.0f, 0.0f, text.c_str(), 0, 0.0f, 0.0f, 0.1f);
    const auto packets = Packets();
    EXPECT_EQ(1u, PacketsOf(packets, PacketOpcode::SetShaderResource).size());
    const auto draws = PacketsOf(packets, PacketOpcode::DrawUser);
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(100u, draws[0].Field(1));
    EXPECT_EQ(20u, draws[1].Field(1));
}

TEST_F(BitmapFontDrawTest, DrawCellsUsesAbsoluteIndexes) {
    const std::u16string text = u"AAAAAA";
    const float position[3] = {100.0f, 200.0f, 0.0f};
    const float cell[2] = {40.0f, 40.0f};
    const float colour[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    Font().cellHeight = 40;
    Font().DrawCells(Context(), text.data(), 6, 3, 2, position, cell, 30.0f, colour, 40.0f);
    auto v = Vertices();
    ASSERT_EQ(12u, v.size());
    // Cell k: left = 100 + k * 30 + (40 - 20) / 2 + 1.
    EXPECT_FLOAT_EQ(100.0f + 90.0f + 10.0f + 1.0f, v[2].x);
    EXPECT_FLOAT_EQ(100.0f + 120.0f + 10.0f + 1.0f, v[8].x);
    EXPECT_FLOAT_EQ(200.0f + 0.0f + 5.0f, v[0].y); // (40 - 40) / 2 + y offset 5
    EXPECT_EQ(0xFF7F00FFu, v[0].colour);

    // A negative first index starts at 0; the range ends at the text's end.
    m_fixture.recording.fixed->Reset();
    Font().DrawCells(Context(), text.data(), 6, -2, 4, position, cell, -1.0f, colour, 40.0f);
    v = Vertices();
    ASSERT_EQ(12u, v.size());
    EXPECT_FLOAT_EQ(100.0f + 10.0f + 1.0f, v[2].x);
    EXPECT_FLOAT_EQ(100.0f + 40.0f + 10.0f + 1.0f, v[8].x);
}

TEST_F(BitmapFontDrawTest, DecodeCharNeverReadsPastTheLength) {
    const uint8_t cut[] = {0xE3, 0x81, 0x82};
    int32_t position = 0;
    EXPECT_EQ(-1, Font().DecodeChar(cut, 2, &position));
    EXPECT_EQ(1, position);
    position = 0;
    EXPECT_EQ(0x3042, Font().DecodeChar(cut, 3, &position));
    EXPECT_EQ(3, position);
    Font().encoding = BitmapFont::kEncodingUtf16;
    const uint8_t pair[] = {0x3D, 0xD8, 0x00, 0xDE, 0x41, 0x00, 0x00, 0x00};
    position = 0;
    EXPECT_EQ(0x1F600, Font().DecodeChar(pair, 6, &position));
    EXPECT_EQ(4, position);
    EXPECT_EQ('A', Font().DecodeChar(pair, 6, &position));
    EXPECT_EQ(6, Font().TextLength(pair));
    position = 0;
    EXPECT_EQ(-1, Font().DecodeChar(pair, 2, &position)); // a lone high surrogate
    EXPECT_EQ(2, position);
}

TEST_F(BitmapFontDrawTest, NothingIsDrawnWithoutAPageTexture) {
    Font().SetPageTexture(nullptr);
    Font().DrawText(Context(), 0.0f, 0.0f, 0.0f, "AB", 0, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Packets().empty());
}

} // namespace
} // namespace Vantor::Velk
