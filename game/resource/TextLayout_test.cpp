#include "game/resource/TextLayout.h"

#include "game/resource/MessageTable.h"
#include "game/resource/TextStyle.h"
#include "game/resource/TextTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TextTesting::GlyphVertices;
using TextTesting::ReadPackets;

// Sets the text language for one test and puts it back.
class TextLayoutLanguage {
public:
    explicit TextLayoutLanguage(Language language) : m_saved(MessageTable::GetInstance().language) {
        MessageTable::GetInstance().language = static_cast<int32_t>(language);
    }
    ~TextLayoutLanguage() { MessageTable::GetInstance().language = m_saved; }
    TextLayoutLanguage(const TextLayoutLanguage&) = delete;
    TextLayoutLanguage& operator=(const TextLayoutLanguage&) = delete;

private:
    int32_t m_saved;
};

std::string MarkUtf8(int32_t c) {
    return std::string{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (c & 0x3F))};
}

TEST(TextLayoutTest, MarkupLinesParseRubyAndColourCodes) {
    struct RubyExpectation {
        std::u16string reading;
        uint16_t first;
        uint16_t count;
    };
    struct SpanExpectation {
        int32_t first;
        int32_t last;
        uint32_t colour;
    };
    const struct {
        std::u16string input;
        std::u16string cells;
        std::vector<RubyExpectation> ruby;
        std::vector<SpanExpectation> spans;
    } cases[] = {
        {u"[漢字]{かんじ}", u"漢字", {{u"かんじ", 0, 2}}, {}},
        {u"あ[漢]", u"あ漢", {}, {}},
        {u"[漢]{}", u"漢", {}, {}},
        {u"[漢]{かん", u"漢かん", {}, {}},
        {u"あ字{じ}", u"あ字", {{u"じ", 1, 1}}, {}},
        {u"{じ}字", u"字", {}, {}},
        {u"字{}", u"字", {}, {}},
        {u"[字", u"字", {}, {}},
        {u"字{じ", u"字じ", {}, {}},
        {u"]}", u"]}", {}, {}},
        {u"a[]b", u"ab", {}, {}},
        {u"/cFF00FF00赤/c白", u"赤白", {}, {{0, 0, 0xFF00FF00u}}},
        {u"/cFF00FF00赤/c80112233青", u"赤青", {}, {{0, 0, 0xFF00FF00u}, {1, -1, 0x80112233u}}},
        {u"/cff00ff00x", u"ff00ff00x", {}, {}},
        {u"/cFF00FF0", u"FF00FF0", {}, {}},
        {u"a/", u"a/", {}, {}},
        {u"a/b", u"a/b", {}, {}},
    };
    for (const auto& c : cases) {
        TextLine line;
        line.Parse(nullptr, c.input, nullptr);
        EXPECT_EQ(c.cells, line.cells);
        ASSERT_EQ(c.ruby.size(), line.ruby.size());
        for (size_t i = 0; i < c.ruby.size(); ++i) {
            EXPECT_EQ(c.ruby[i].reading, line.ruby[i].reading);
            EXPECT_EQ(c.ruby[i].first, line.ruby[i].firstCell);
            EXPECT_EQ(c.ruby[i].count, line.ruby[i].cellCount);
        }
        ASSERT_EQ(c.spans.size(), line.spans.size());
        for (size_t i = 0; i < c.spans.size(); ++i) {
            EXPECT_EQ(c.spans[i].first, line.spans[i].first);
            EXPECT_EQ(c.spans[i].last, line.spans[i].last);
            EXPECT_EQ(c.spans[i].colour, line.spans[i].colour);
        }
    }
    TextLine spans;
    spans.Parse(nullptr, u"/cFF00FF00赤/c白", nullptr);
    EXPECT_EQ(0xFF00FF00u, spans.FindSpanColour(0).value_or(0));
    EXPECT_FALSE(spans.FindSpanColour(1).has_value());
}

TEST(TextLayoutTest, PlainModeColourCodesBecomeMarks) {
    const std::string open = MarkUtf8(0xF500) + MarkUtf8(0xF5FF) + MarkUtf8(0xF500) + MarkUtf8(0xF5FF);
    const std::string reset = MarkUtf8(0xF600);
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        {"/cFF00FF00red/c", open + "red" + reset},
        {"/cFF00FF00a/cFF0000FFb", open + "a" + reset + "FF0000FFb"},
        {"/cff00ff00a", "/cff00ff00a"},
        {"x/c12", "x/c12"},
        {"/c", "/c"},
        {"a/b", "a/b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.output, ConvertColourCodes(c.input)) << c.input;
    }
}

TEST(TextLayoutTest, ModeIsDecidedAtEveryCall) {
    TextLayoutLanguage english(Language::English);
    TextLayout layout;
    EXPECT_FALSE(layout.SetText(nullptr, "a\nb/cFF00FF00c/c", nullptr, true));
    EXPECT_EQ("a b" + MarkUtf8(0xF500) + MarkUtf8(0xF5FF) + MarkUtf8(0xF500) + MarkUtf8(0xF5FF) + "c" +
                  MarkUtf8(0xF600),
              layout.GetText());
    layout.flags = TextLayout::kFlagPlain;
    layout.SetText(nullptr, "/cFF00FF00c", nullptr, false);
    EXPECT_EQ("/cFF00FF00c", layout.GetText());
    layout.flags = TextLayout::kFlagMarkup;
    EXPECT_TRUE(layout.SetText(nullptr, "ab\n\ncd\n", nullptr, false));
    ASSERT_EQ(3u, layout.GetLines().size()); // a final line feed makes no extra line
    EXPECT_EQ(u"", layout.GetLines()[1].cells);
    EXPECT_TRUE(layout.IsMarkupMode());
    layout.flags = 0;
    EXPECT_FALSE(layout.IsMarkupMode());
    MessageTable::GetInstance().language = static_cast<int32_t>(Language::Japanese);
    EXPECT_TRUE(layout.IsMarkupMode());
    layout.flags = TextLayout::kFlagPlain;
    EXPECT_FALSE(layout.IsMarkupMode());
}

TEST(TextLayoutTest, MeasureInBothModes) {
    TextLayoutLanguage japanese(Language::Japanese);
    TextLayout layout;
    layout.SetText(nullptr, "あいう\nえ", nullptr, false);
    const TextStyle* row0 = TextStyleTable::Get(0);
    const auto [width, height] = layout.Measure(row0->baseCell, row0->pitch, row0->rubyCell, row0->linePitch);
    EXPECT_FLOAT_EQ(2 * 31.0f + 40.0f, width);
    EXPECT_FLOAT_EQ(2 * 56.0f, height);
}

class TextLayoutDrawTest : public ::testing::Test {
protected:
    BitmapFont* Font() { return &m_fixture.font; }
    Kestra::EmDrawContext* Context() { return &m_fixture.recording.draw; }
    std::vector<GlyphVertex> Vertices() const { return GlyphVertices(ReadPackets(m_fixture.recording)); }

    TextTesting::TextFontFixture m_fixture;
    const float m_white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

TEST_F(TextLayoutDrawTest, RubySpreadsOverAWideBase) {
    TextLayoutLanguage japanese(Language::Japanese);
    Font()->cellHeight = 40;
    TextLayout layout;
    layout.SetText(Font(), "[あ]{あ}", Font(), false);
    const float position[4] = {100.0f, 200.0f, 0.0f, 0.0f};
    const float base[2] = {40.0f, 40.0f};
    const float ruby[2] = {20.0f, 20.0f};
    layout.DrawLeft(Context(), position, base, 40.0f, ruby, 10.0f, -1.0f, m_white, false);
    const auto v = Vertices();
    ASSERT_EQ(12u, v.size());
    EXPECT_FLOAT_EQ(102.0f, v[2].x);         // base cell: x + (40 - 40) / 2 + 2
    EXPECT_FLOAT_EQ(210.0f + 2.0f, v[0].y);  // at y + ruby offset
    // B = 40 > R = 20: gap (40 - 20) / 2 = 10, the reading starts at X + 10; the glyph at
    // start + (20 - 0.625 * 40) / 2 + 2 * 0.625.
    EXPECT_FLOAT_EQ(110.0f - 2.5f + 1.25f, v[8].x);
    EXPECT_FLOAT_EQ(198.0f - 2.5f + 1.25f, v[6].y);
}

TEST_F(TextLayoutDrawTest, RubySqueezesOverANarrowBaseToNoLessThanEightyPercent) {
    TextLayoutLanguage japanese(Language::Japanese);
    Font()->cellHeight = 40;
    TextLayout layout;
    layout.SetText(Font(), "[ああ]{ああああああ}", Font(), false);
    const float position[4] = {100.0f, 200.0f, 0.0f, 0.0f};
    const float base[2] = {40.0f, 40.0f};
    const float ruby[2] = {20.0f, 20.0f};
    layout.DrawLeft(Context(), position, base, 40.0f, ruby, 10.0f, -1.0f, m_white, false);
    const auto v = Vertices();
    ASSERT_EQ(6u * 8u, v.size());
    // B = 80 <= R = 120: pitch max(80 / 120, 0.8) x 20 = 16, start X - (6 x 16 - 80) / 2 = 92.
    const float firstLeft = v[12 + 2].x;
    EXPECT_FLOAT_EQ(92.0f - 1.25f, firstLeft);
    EXPECT_FLOAT_EQ(16.0f, v[18 + 2].x - firstLeft);
}

TEST_F(TextLayoutDrawTest, SpansColourTheirCellsAndTheRestTakesTheGivenColour) {
    TextLayoutLanguage japanese(Language::Japanese);
    TextLayout layout;
    layout.SetText(Font(), "/cFF00FF00あ/cあ", Font(), false);
    const float position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float base[2] = {40.0f, 40.0f};
    const float ruby[2] = {16.0f, 16.0f};
    layout.DrawCentered(Context(), position, base, -1.0f, ruby, -1.0f, -1.0f, m_white, false);
    const auto v = Vertices();
    ASSERT_EQ(12u, v.size());
    EXPECT_EQ(0xFF00FF00u, v[0].colour);
    EXPECT_EQ(0xFFFFFFFFu, v[6].colour);
    // Centred: x - ((2 - 1) x 40 + 40) / 2 = -40; first glyph at -40 + 2.
    EXPECT_FLOAT_EQ(-38.0f, v[2].x);
}

TEST_F(TextLayoutDrawTest, PlainModeDrawsProportionallyWithMarginAndColour) {
    TextLayoutLanguage english(Language::English);
    TextLayout layout;
    layout.SetText(Font(), "AB", Font(), false);
    const float position[4] = {10.0f, 20.0f, 0.0f, 0.0f};
    const float base[2] = {40.0f, 40.0f};
    const float ruby[2] = {16.0f, 16.0f};
    const float yellow[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    layout.DrawLeft(Context(), position, base, 31.0f, ruby, 8.0f, -1.0f, yellow, false);
    auto v = Vertices();
    ASSERT_EQ(12u, v.size());
    EXPECT_FLOAT_EQ(10.0f + 6.5f + 1.0f, v[2].x);
    EXPECT_FLOAT_EQ(20.0f + 8.0f + 6.5f + 5.0f, v[0].y);
    EXPECT_EQ(0xFFFFFF00u, v[0].colour);
    EXPECT_EQ(0xFFFFFFFFu, Font()->colour); // put back
    EXPECT_FLOAT_EQ(1.0f, Font()->scale);

    // Squeezed to a maximum width of 21 (the text measures 42): B starts at half its distance.
    m_fixture.recording.fixed->Reset();
    layout.maxWidth = 21;
    layout.DrawLeft(Context(), position, base, 31.0f, ruby, 8.0f, -1.0f, yellow, false);
    v = Vertices();
    ASSERT_EQ(12u, v.size());
    EXPECT_FLOAT_EQ(16.5f + 0.5f, v[2].x);
    EXPECT_FLOAT_EQ(16.5f + 9.0f + 0.5f, v[8].x);

    // Vertically centred: drawn at y - H / 2 (H = one line of 40).
    m_fixture.recording.fixed->Reset();
    layout.maxWidth = 0;
    layout.DrawMiddleLeft(Context(), position, base, 31.0f, ruby, 8.0f, -1.0f, yellow, false);
    v = Vertices();
    ASSERT_EQ(12u, v.size());
    EXPECT_FLOAT_EQ(20.0f - 20.0f + 6.5f + 5.0f, v[0].y);
}

TEST_F(TextLayoutDrawTest, WrapTextToWidthWrapsOnlyOutsideJapanese) {
    BitmapFont& main = GetMainFont();
    const std::vector<uint8_t> bytes = TextTesting::SmallFontWriter().Write();
    ASSERT_EQ(0, main.Parse(bytes.data(), bytes.size(), 0, 0));
    const float cell[2] = {40.0f, 40.0f};
    {
        TextLayoutLanguage english(Language::English);
        EXPECT_EQ("AB\nA", WrapTextToWidth("AB A", 30.0f, cell));
    }
    {
        TextLayoutLanguage japanese(Language::Japanese);
        EXPECT_EQ("AB A", WrapTextToWidth("AB A", 30.0f, cell));
    }
    EXPECT_FLOAT_EQ(1.0f, main.scale);
    main.Release();
}

} // namespace
} // namespace Vantor::Velk
