#include "game/menu/widgets/TextLabelRegistry.h"

#include "engine/core/Heap.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/MouseDevice.h"
#include "engine/graphics/GameShaderPack.h"
#include "game/battle/TouchTracker.h"
#include "game/data/SaveCommonData.h"
#include "game/menu/widgets/DecideInput.h"
#include "game/menu/widgets/MenuSheetTestSupport.h"
#include "game/menu/widgets/MenuWidgetTestSupport.h"
#include "game/menu/widgets/NumberTexts.h"
#include "game/menu/widgets/TextLabel.h"
#include "game/resource/BitmapFont.h"
#include "game/resource/MessageFile.h"
#include "game/resource/MessageTable.h"
#include "game/resource/TextLayout.h"
#include "game/resource/TextStyle.h"
#include "game/resource/TextTestSupport.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"
#include "platform/os/TempFolder.h"
#include "tools/MessageFileWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Vantor::Velk::Menu {
namespace {

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

using WidgetTesting::TextLanguage;

TEST(TextLabelPlacementTest, StyleRulesOfTheRegistryAndOfTheHandle) {
    TextLabelRegistry labels;
    const float at[4] = {100.0f, 200.0f, 3.0f, 4.0f};
    // Style 4: 30 x 30, ruby 12, offset 6, code 0.
    const TextLabelEntry* four = labels.SetLabelStyled("four", "x", 0, at, 4, 0.5f, 0.1f, 0.2f, 0.3f);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ((std::array<float, 4>{four->position[0], four->position[1], four->position[2], four->position[3]}),
              (std::array<float, 4>{85.0f, 176.0f, 3.0f, 4.0f}));
    EXPECT_EQ(four->styleIndex, 4);
    EXPECT_EQ(four->alignment, 0);
    EXPECT_EQ(four->advance, 23.0f);
    // Alpha comes first in the arguments, last in the entry.
    EXPECT_EQ((std::array<float, 4>{four->colour[0], four->colour[1], four->colour[2], four->colour[3]}),
              (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.5f}));

    // Style 54 (code 3): the registry keeps y, the handle moves it.
    const TextLabelEntry* styled = labels.SetLabelStyled("reg", "x", 0, at, 54, 1.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_NE(styled, nullptr);
    EXPECT_FLOAT_EQ(styled->position[0], 85.0f);
    EXPECT_FLOAT_EQ(styled->position[1], 200.0f);
    TextLabel handle;
    handle.SetupFromStyle(&labels, "handle", "x", at, 54);
    EXPECT_FLOAT_EQ(handle.position[0], 100.0f);
    EXPECT_FLOAT_EQ(handle.position[1], 177.0f);
    EXPECT_EQ(labels.Find("handle"), nullptr) << "setting up writes nothing";
    handle.Apply();
    ASSERT_NE(labels.Find("handle"), nullptr);
    EXPECT_FLOAT_EQ(labels.Find("handle")->position[1], 177.0f);

    // The handle's colour sources: blue byte first; the explicit record gives (1, 1, blue, 1).
    const uint8_t bytes[4] = {255, 0, 0, 128};
    handle.SetupStyled(&labels, "other", "y", 4, at, bytes);
    EXPECT_EQ(labels.Find("handle"), nullptr) << "the old label leaves its registry";
    EXPECT_EQ((std::array<float, 4>{handle.colour[0], handle.colour[1], handle.colour[2], handle.colour[3]}),
              (std::array<float, 4>{0.0f, 0.0f, 1.0f, 128.0f / 255.0f}));
    handle.Setup(&labels, "plain", "z", at, *TextStyleTable::Get(4), 0.0f);
    EXPECT_EQ((std::array<float, 4>{handle.colour[0], handle.colour[1], handle.colour[2], handle.colour[3]}),
              (std::array<float, 4>{1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(handle.styleIndex, -1);

    // Hidden: a new position removes the label; Reset unbinds.
    handle.Apply();
    handle.shown = 0;
    handle.SetPosition(at);
    EXPECT_EQ(labels.Find("plain"), nullptr);
    handle.shown = 1;
    handle.SetPosition(at);
    EXPECT_NE(labels.Find("plain"), nullptr);
    handle.Reset();
    EXPECT_EQ(labels.Find("plain"), nullptr);
    EXPECT_EQ(handle.registry, nullptr);
    EXPECT_EQ(handle.rubyOffset, -1.0f);
}

TEST(TextLabelRegistryTest, AnOverwriteKeepsItsSourcesStyleWidthsAndFlags) {
    TextLabelRegistry labels;
    const float at[4] = {1.0f, 2.0f, 0.0f, 0.0f};
    const float anchor[4] = {5.0f, 6.0f, 0.0f, 0.0f};
    const float offset[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    const uint8_t bytes[4] = {1, 2, 3, 4};
    ASSERT_NE(labels.SetLabelStyled("A::a", "old", 0, at, 4, 1.0f, 1.0f, 1.0f, 1.0f), nullptr);
    labels.SetAnchor("A::a", anchor);
    labels.SetOffsetSource("A::a", offset);
    labels.SetColourSource("A::a", bytes);
    labels.SetDrawFlag("A::a", true);
    labels.SetMarkupFlag("A::a", true);
    labels.SetFontParams("A::a", 300, true);
    labels.SetMaxWidth("A::a", 200);
    const float glyph[4] = {10.0f, 11.0f, 0.0f, 1.0f};
    const TextLabelEntry* entry = labels.SetLabel("A::a", "new", 1, 2, at, glyph, 9.0f, glyph, 3.0f, 4.0f, kWhite);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text, "new");
    EXPECT_EQ(entry->screen, 1);
    EXPECT_EQ(entry->alignment, 2);
    EXPECT_EQ(entry->advance, 9.0f);
    EXPECT_EQ(entry->anchor, anchor);
    EXPECT_EQ(entry->offset, offset);
    EXPECT_EQ(entry->byteColour, bytes);
    EXPECT_EQ(entry->styleIndex, 4);
    EXPECT_EQ(entry->wrapWidth, 300);
    EXPECT_EQ(entry->maxWidth, 200);
    EXPECT_EQ(entry->plainFlag, 1);
    EXPECT_EQ(entry->markupFlag, 1);
    EXPECT_EQ(entry->flattenLineBreaks, 1);

    // Unknown names are ignored.
    labels.SetText("nobody", "x");
    labels.SetAnchor("nobody", anchor);
    EXPECT_EQ(labels.GetText("nobody"), "");
    EXPECT_FALSE(labels.Remove("nobody"));
    EXPECT_EQ(labels.GetCount(), 1u);
    labels.SetText("A::a", "newer");
    EXPECT_EQ(labels.GetText("A::a"), "newer");
    EXPECT_TRUE(labels.Remove("A::a"));
    EXPECT_TRUE(labels.IsEmpty());
}

TEST(TextLabelRegistryTest, LabelsMadeAfterAClearStartFresh) {
    TextLabelRegistry labels;
    const float at[4] = {1.0f, 2.0f, 0.0f, 0.0f};
    const float anchor[4] = {5.0f, 6.0f, 0.0f, 0.0f};
    const uint8_t bytes[4] = {1, 2, 3, 4};
    for (const char* name : {"10", "11", "12"}) {
        ASSERT_NE(labels.SetLabelStyled(name, "old", 0, at, 4, 1.0f, 1.0f, 1.0f, 1.0f), nullptr);
        labels.SetAnchor(name, anchor);
        labels.SetOffsetSource(name, anchor);
        labels.SetColourSource(name, bytes);
        labels.SetDrawFlag(name, true);
        labels.SetMarkupFlag(name, true);
        labels.SetFontParams(name, 300, true);
        labels.SetMaxWidth(name, 200);
    }
    labels.Clear();
    EXPECT_TRUE(labels.IsEmpty());
    EXPECT_EQ(labels.Find("10"), nullptr);
    EXPECT_EQ(labels.GetText("11"), "");

    // Names out of order, an old name among them, one set twice; more labels than were cleared.
    const float glyph[4] = {10.0f, 11.0f, 0.0f, 1.0f};
    const std::vector<std::string> names = {"5", "12", "3", "40", "3", "20"};
    for (const std::string& name : names) {
        ASSERT_NE(labels.SetLabel(name, "new " + name, 1, 2, at, glyph, 9.0f, glyph, 3.0f, 4.0f, kWhite), nullptr);
    }
    ASSERT_EQ(labels.GetCount(), 5u);
    for (const char* name : {"12", "20", "3", "40", "5"}) {
        const TextLabelEntry* entry = labels.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->text, std::string("new ") + name);
        EXPECT_EQ(entry->anchor, nullptr) << name;
        EXPECT_EQ(entry->offset, nullptr) << name;
        EXPECT_EQ(entry->byteColour, nullptr) << name;
        EXPECT_EQ(entry->styleIndex, -1) << name;
        EXPECT_EQ(entry->wrapWidth, 0) << name;
        EXPECT_EQ(entry->maxWidth, 0) << name;
        EXPECT_EQ(entry->plainFlag, 0) << name;
        EXPECT_EQ(entry->markupFlag, 0) << name;
        EXPECT_EQ(entry->flattenLineBreaks, 0) << name;
    }
}

TEST(TextLabelRegistryTest, ANewEntryTheHeapCannotHoldIsNotMade) {
    TextLabelRegistry labels;
    const float at[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(labels.SetLabelStyled("A", "x", 0, at, 4, 1.0f, 1.0f, 1.0f, 1.0f), nullptr);
    EXPECT_TRUE(labels.IsEmpty());
    EXPECT_NE(labels.SetLabelStyled("A", "x", 0, at, 4, 1.0f, 1.0f, 1.0f, 1.0f), nullptr);
}

// A shader source with no files: a pack that requests nothing is ready.
class NoShaderFiles : public ShaderFileSource {
public:
    std::unique_ptr<ShaderFileRequest> Request(const char*) override { return nullptr; }
};

// The small test font as the main and ruby font, a ready shader pack and a recording context; English
// (plain drawing) unless a test says otherwise.
class TextLabelDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> bytes = TextTesting::SmallFontWriter().Write();
        ASSERT_EQ(0, GetMainFont().Parse(bytes.data(), bytes.size(), 0, 0));
        ASSERT_EQ(0, GetRubyFont().Parse(bytes.data(), bytes.size(), 0, 0));
        GetMainFont().SetPageTexture(TextTesting::TextGpu::MakeTexture(256, 128));
        GetRubyFont().SetPageTexture(TextTesting::TextGpu::MakeTexture(256, 128));
        shaders = std::make_unique<GameShaderPack>(files);
    }
    void TearDown() override {
        shaders.reset();
        GetMainFont().Release();
        GetRubyFont().Release();
    }
    std::vector<GlyphVertex> Draw(int32_t screen) {
        fixture.recording.fixed->Reset();
        labels.Draw(fixture.recording.draw, screen);
        return TextTesting::GlyphVertices(TextTesting::ReadPackets(fixture.recording));
    }
    // What the text layout draws for the text with the metrics of a style at a position, in a colour
    // (alpha, red, green, blue).
    std::vector<GlyphVertex> Direct(const std::string& text, int32_t style, const float position[4],
                                    const float argb[4]) {
        fixture.recording.fixed->Reset();
        const TextStyle& s = *TextStyleTable::Get(style);
        TextLayout layout;
        layout.SetText(&GetMainFont(), text, &GetRubyFont(), false);
        layout.DrawAligned(s.alignment, &fixture.recording.draw, position, s.baseCell, s.pitch, s.rubyCell,
                           s.rubyOffset, s.linePitch, argb, false);
        return TextTesting::GlyphVertices(TextTesting::ReadPackets(fixture.recording));
    }
    static void ExpectSame(const std::vector<GlyphVertex>& drawn, const std::vector<GlyphVertex>& expected) {
        ASSERT_EQ(drawn.size(), expected.size());
        ASSERT_FALSE(drawn.empty());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_FLOAT_EQ(drawn[i].x, expected[i].x) << i;
            EXPECT_FLOAT_EQ(drawn[i].y, expected[i].y) << i;
            EXPECT_EQ(drawn[i].colour, expected[i].colour) << i;
        }
    }

    TextLanguage english{Language::English};
    TextTesting::TextFontFixture fixture;
    NoShaderFiles files;
    std::unique_ptr<GameShaderPack> shaders;
    TextLabelRegistry labels;
    const float argbWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

TEST_F(TextLabelDrawTest, LabelsDrawInNameOrderOnTheirScreensAndEmptyTextsAreSkipped) {
    const float left[4] = {100.0f, 300.0f, 0.0f, 0.0f};
    const float right[4] = {500.0f, 300.0f, 0.0f, 0.0f};
    labels.SetLabelStyled("B::a", "B", 2, right, 4, 1.0f, 1.0f, 1.0f, 1.0f);
    labels.SetLabelStyled("A::b", "A", 2, left, 4, 1.0f, 1.0f, 1.0f, 1.0f);
    labels.SetLabelStyled("C::empty", "", 2, left, 4, 1.0f, 1.0f, 1.0f, 1.0f);
    labels.SetLabelStyled("D::second", "AB", 1, left, 4, 1.0f, 1.0f, 1.0f, 1.0f);

    float placedLeft[4];
    float placedRight[4];
    ApplyTextStyleAlignment(left, 4, placedLeft);
    ApplyTextStyleAlignment(right, 4, placedRight);
    std::vector<GlyphVertex> expected = Direct("A", 4, placedLeft, argbWhite);
    const std::vector<GlyphVertex> second = Direct("B", 4, placedRight, argbWhite);
    expected.insert(expected.end(), second.begin(), second.end());
    ExpectSame(Draw(0), expected); // A::b under B::a although B::a came first; no empty text, no screen 1
    EXPECT_EQ(Draw(1).size(), expected.size() + 12u); // screen 2 labels and the screen 1 label
    EXPECT_EQ(labels.GetCount(), 4u);                  // the empty label keeps its entry

    // Cleared entries reused under other names still draw in name order.
    labels.Clear();
    EXPECT_TRUE(Draw(0).empty());
    labels.SetLabelStyled("Z", "B", 2, right, 4, 1.0f, 1.0f, 1.0f, 1.0f);
    labels.SetLabelStyled("Y", "A", 0, left, 4, 1.0f, 1.0f, 1.0f, 1.0f);
    labels.SetLabelStyled("X", "", 0, left, 4, 1.0f, 1.0f, 1.0f, 1.0f);
    ExpectSame(Draw(0), expected);
    EXPECT_EQ(Draw(1).size(), second.size());

    // Nothing without a ready shader pack.
    shaders.reset();
    EXPECT_TRUE(Draw(0).empty());
}

TEST_F(TextLabelDrawTest, AnchorsOffsetsAndByteColours) {
    const float anchor[4] = {200.0f, 100.0f, 0.0f, 0.0f};
    const float offset[4] = {5.0f, 7.0f, 0.0f, 0.0f};
    const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const TextStyle& four = *TextStyleTable::Get(4);

    // Without a style index: exactly at the anchor plus the offset.
    labels.SetLabel("L", "AB", 0, 0, zero, four.baseCell, four.pitch, four.rubyCell, four.rubyOffset, four.linePitch,
                    kWhite);
    labels.SetAnchor("L", anchor);
    labels.SetOffsetSource("L", offset);
    const float shifted[4] = {205.0f, 107.0f, 0.0f, 0.0f};
    ExpectSame(Draw(0), Direct("AB", 4, shifted, argbWhite));

    // With a style index: the anchor passes the style rule (style 4 at (200, 100) -> (185, 76)) at
    // every draw, and the colour comes from the bytes blue, green, red, alpha.
    labels.Clear();
    const uint8_t bytes[4] = {255, 0, 0, 128};
    ASSERT_NE(labels.SetLabelStyledLinked("L", "AB", 0, 4, anchor, bytes), nullptr);
    const float placed[4] = {185.0f, 76.0f, 0.0f, 0.0f};
    const float blue[4] = {128.0f / 255.0f, 0.0f, 0.0f, 1.0f};
    const std::vector<GlyphVertex> drawn = Draw(0);
    ExpectSame(drawn, Direct("AB", 4, placed, blue));
    EXPECT_EQ(drawn[0].colour, 0x800000FFu) << "pure blue at alpha 128";

    // An alignment outside 0..4 draws nothing.
    labels.SetLabel("L", "AB", 0, 5, zero, four.baseCell, four.pitch, four.rubyCell, four.rubyOffset, four.linePitch,
                    kWhite);
    EXPECT_TRUE(Draw(0).empty());
}

TEST_F(TextLabelDrawTest, AJapaneseHandleSqueezesItsGlyphsOtherLanguagesPassTheWidthOn) {
    const float at[4] = {100.0f, 200.0f, 0.0f, 0.0f};
    TextLabel handle;
    handle.SetupFromStyle(&labels, "H", "AB", at, 4);
    handle.maxWidth = 20.0f;
    handle.Apply();
    ASSERT_NE(labels.Find("H"), nullptr);
    EXPECT_EQ(labels.Find("H")->maxWidth, 20);
    EXPECT_EQ(labels.Find("H")->glyphSize[0], 30.0f);

    TextLanguage japanese(Language::Japanese);
    labels.Clear();
    const float width = MeasureText("AB", handle.glyphSize, handle.advance, handle.rubySize, handle.linePitch);
    ASSERT_GT(width, 20.0f);
    handle.Apply();
    const TextLabelEntry* entry = labels.Find("H");
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->glyphSize[0], 30.0f * 20.0f / width);
    EXPECT_FLOAT_EQ(entry->advance, 23.0f * 20.0f / width);
    EXPECT_EQ(entry->maxWidth, 0);
    EXPECT_EQ(handle.glyphSize[0], 30.0f) << "the handle keeps its own metrics";
}

// Message file 3 entries 0 to 3 and the common block's language, set per case.
class NumberTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageTable& table = MessageTable::GetInstance();
        if (!table.IsLoaded()) {
            const std::filesystem::path previous = std::filesystem::current_path();
            std::filesystem::current_path(folder.Path());
            table.LoadAll(table.language);
            std::filesystem::current_path(previous);
        }
    }
    void TearDown() override { MessageTable::GetInstance().SetFile(kNumberTextFile, nullptr); }
    void Use(int32_t language, const std::array<std::string, 4>& templates) {
        common.SetLanguage(language);
        ::Velk::Tools::MessageFileWriter writer;
        for (size_t i = 0; i < templates.size(); ++i) {
            writer.Add("NUMBER_" + std::to_string(i), templates[i]);
        }
        std::string error;
        ASSERT_TRUE(writer.Build(&image, &error)) << error;
        std::optional<MessageFile> view = MessageFile::Open(image.data(), image.size(), &error);
        ASSERT_TRUE(view.has_value()) << error;
        MessageTable::GetInstance().SetFile(kNumberTextFile, &*view);
    }

    ::Platform::Os::TestSupport::TempFolder folder;
    SaveCommonData common;
    std::vector<uint8_t> image;
};

TEST_F(NumberTextTest, TenthsRealsAndCountsInJapaneseAndEnglish) {
    Use(0, {"所持", "約", "秒", "実"});
    const struct {
        uint32_t value;
        const char* digits;
    } tenths[] = {{1234, "１２３．４"}, {1230, "１２３"}, {5, "．５"}, {0, ""}, {1005, "１００．５"}, {10000, "９９９．９"}};
    for (const auto& c : tenths) {
        std::string out;
        FormatTenthsDigits(c.value, out);
        EXPECT_EQ(out, c.digits) << c.value;
    }
    std::string out;
    FormatNumberText(0, out);
    EXPECT_EQ(out, "所持０");
    FormatTenthsText(1234, out);
    EXPECT_EQ(out, "約１２３．４秒");
    FormatRealText(out, 12.34f);
    EXPECT_EQ(out, "実１２．３秒"); // 123 tenths

    Use(1, {"You have [NUMBER].", "About", "[NUMBER] s", "Real"});
    FormatTenthsDigits(1234, out);
    EXPECT_EQ(out, "１２３.４");
    FormatNumberText(0, out);
    EXPECT_EQ(out, "You have ０.");
    FormatTenthsText(5, out);
    EXPECT_EQ(out, "About .５ s");
    FormatRealText(out, 1.5f);
    EXPECT_EQ(out, "１.５ s Real");

    Use(3, {"[NUMBER]", "Env.", "[NUMBER] s [NUMBER]", "Réel"}); // French: only the first marker
    FormatRealText(out, 1.5f);
    EXPECT_EQ(out, "Réel １,５ s [NUMBER]");

    Use(1, {"no marker", "", "", ""});
    FormatNumberText(7, out);
    EXPECT_EQ(out, "no marker") << "a template without the marker stays as it is";
}

TEST_F(NumberTextTest, DigitGlyphsAndDigitSplitting) {
    const struct {
        int32_t language;
        const char* separator;
    } separators[] = {{0, "．"}, {1, "."}, {2, ","}, {5, ","}, {6, "."}, {8, "."}};
    for (const auto& c : separators) {
        common.SetLanguage(c.language);
        EXPECT_EQ(DigitGlyph(100), c.separator) << c.language;
    }
    EXPECT_EQ(DigitGlyph(7), "７");
    EXPECT_EQ(DigitGlyph(10), "");
    EXPECT_EQ(DigitGlyph(-1), "");

    const struct {
        uint32_t value;
        int32_t count;
        std::vector<int32_t> digits;
    } splits[] = {{1234, 3, {9, 9, 9}}, {7, 3, {-1, -1, 7}}, {0, 2, {-1, 0}}, {1005, 4, {1, 0, 0, 5}},
                  {999, 3, {9, 9, 9}}, {4000000000u, 12, {-1, -1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}}};
    for (const auto& c : splits) {
        std::vector<int32_t> out(static_cast<size_t>(c.count), 42);
        SplitDigits(c.value, out.data(), c.count);
        EXPECT_EQ(out, c.digits) << c.value << " in " << c.count;
    }
    int32_t untouched = 42;
    SplitDigits(5, &untouched, 0);
    SplitDigits(5, &untouched, -3);
    EXPECT_EQ(untouched, 42);
}

class DecideInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameInput::SetTriggerSource(&keys);
        mouse = InputManager::GetInstance().GetMouse().GetOrCreateState(nullptr);
        ASSERT_NE(mouse, nullptr);
        mouse->pointer.pressed = 0;
    }
    void TearDown() override {
        GameInput::SetTriggerSource(nullptr);
        GameInputLock = 0;
        mouse->pointer.pressed = 0;
    }
    WidgetTesting::KeysDouble keys;
    MouseWindowState* mouse = nullptr;
};

TEST_F(DecideInputTest, EachSourceDecidesAndTheLockStopsOnlyTheButton) {
    EXPECT_FALSE(IsDecideInput());
    keys.keys.insert(kDecideButtonMask);
    EXPECT_TRUE(IsDecideInput());
    GameInputLock = 1;
    EXPECT_FALSE(IsDecideInput());

    TouchTracker tracker;
    TouchPoint point;
    point.state = TouchState::kTapped;
    tracker.touches.push_back(point);
    EXPECT_FALSE(IsDecideInput()) << "only a released press counts";
    tracker.touches.back().state = TouchState::kTappedLate;
    EXPECT_TRUE(IsDecideInput());
    tracker.touches.clear();

    mouse->pointer.pressed = MouseButtonBit::kLeft;
    EXPECT_TRUE(IsDecideInput());
}

} // namespace
} // namespace Vantor::Velk::Menu
