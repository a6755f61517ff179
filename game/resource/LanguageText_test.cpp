#include "game/resource/LanguageText.h"

#include "game/data/SaveCommonData.h"
#include "game/resource/MessageTable.h"

#include "tools/MessageFileWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

constexpr int32_t kJa = 0, kEn = 1, kIt = 2, kFr = 3, kGe = 4, kEs = 5, kNs = 6, kBr = 7, kRu = 8;

struct GroupCase {
    int32_t language;
    int32_t value;
    const char* expected;
};

TEST(FormatGroupedNumber, SeparatorsPerLanguage) {
    const GroupCase cases[] = {
        {kEn, 0, "0"},
        {kEn, 999, "999"},
        {kEn, 1000, "1,000"},
        {kEn, 1234567, "1,234,567"},
        {kEn, -1234, "-1,234"},
        {kEn, 1000001, "1,000,001"},
        {kJa, 1234567, "1,234,567"},
        {kGe, 1234567, "1.234.567"},
        {kIt, 1234567, "1.234.567"},
        {kBr, 1234567, "1.234.567"},
        {kFr, 1000, "1 000"},
        {kFr, 1234567, "1 234 567"},
        {kFr, -5000, "-5 000"},
        {kEs, 10000, "10 000"},
        {kEs, 9999, "9999"},
        {kEs, -10000, "-10000"},
        {kNs, 5000, "5000"},
        {kNs, 123456, "123 456"},
        {kRu, 5000, "5000"},
        {kRu, 1234567, "1 234 567"},
        {kRu, -1234567, "-1234567"},
        {99, 1234, "1,234"},
        {-1, 1234, "1,234"},
        // The magnitude of the most negative value does not fit 32 bits.
        {kEn, INT_MIN, "-2,147,483,648"},
        {kEn, INT_MAX, "2,147,483,647"},
        {kGe, INT_MIN, "-2.147.483.648"},
    };
    for (const GroupCase& c : cases) {
        EXPECT_EQ(FormatGroupedNumber(c.value, c.language), c.expected)
            << "language " << c.language << " value " << c.value;
    }
}

TEST(FormatGroupedNumber, FollowsTheSaveDataLanguageNotTheTextLanguage) {
    SaveCommonData save;
    save.SetLanguage(kGe);
    MessageTable::GetInstance().language = kFr;
    std::string out = "old";
    FormatGroupedNumber(1234567, out);
    EXPECT_EQ(out, "1.234.567");
    save.SetLanguage(kFr);
    FormatGroupedNumber(1234567, out);
    EXPECT_EQ(out, "1 234 567");
}

struct OrdinalCase {
    int32_t language;
    int32_t value;
    const char* expected;
};

TEST(OrdinalTextFor, SuffixPerLanguage) {
    const OrdinalCase cases[] = {
        {kEn, 1, "1st"},      {kEn, 2, "2nd"},      {kEn, 3, "3rd"},     {kEn, 4, "4th"},     {kEn, 10, "10th"},
        {kEn, 11, "11th"},    {kEn, 12, "12th"},    {kEn, 13, "13th"},   {kEn, 111, "111th"}, {kEn, 112, "112th"},
        {kEn, 21, "21st"},    {kEn, 22, "22nd"},    {kEn, 23, "23rd"},   {kEn, 101, "101st"}, {kEn, 0, "0th"},
        {kFr, 1, "1er"},      {kFr, 2, "2e"},       {kFr, 21, "21e"},    {kGe, 3, "3."},      {kEs, 2, "2.\u00BA"},
        {kNs, 7, "7.\u00BA"}, {kRu, 5, "5-\u0439"}, {kIt, 4, "4\u00B0"}, {kBr, 9, "9\u00B0"}, {42, 6, "6"},
    };
    for (const OrdinalCase& c : cases) {
        EXPECT_EQ(OrdinalTextFor(c.value, c.language), c.expected) << "language " << c.language << " value " << c.value;
    }
}

TEST(OrdinalTextFor, JapaneseSuffixComesFromTheCreationMissionFile) {
    MessageTable& table = MessageTable::GetInstance();
    // Nothing to read here: the fixed files stay empty, but the table counts as loaded.
    table.LoadAll(kJa);
    ::Velk::Tools::MessageFileWriter writer;
    for (int i = 0; i < 381; ++i) {
        writer.Add("E" + std::to_string(i), "filler");
    }
    writer.Add("RANK_SUFFIX", "\u4F4D");
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(writer.Build(&image, &error)) << error;
    std::optional<MessageFile> file = MessageFile::Open(image.data(), image.size());
    ASSERT_TRUE(file);
    table.SetFile(static_cast<int32_t>(MessageFileId::CreationMission), &*file);

    EXPECT_EQ(OrdinalTextFor(3, kJa), "3\u4F4D");
    SaveCommonData save;
    save.SetLanguage(kJa);
    EXPECT_EQ(OrdinalText(12), "12\u4F4D");
    save.SetLanguage(kEn);
    EXPECT_EQ(OrdinalText(12), "12th");
    table.SetFile(static_cast<int32_t>(MessageFileId::CreationMission), nullptr);
}

struct FrameCase {
    int32_t language;
    int32_t value;
    float expected;
};

TEST(OrdinalSuffixFrame, FramePerLanguage) {
    const FrameCase cases[] = {
        {kEn, 21, 1.0f},  {kEn, 12, 10.0f}, {kEn, 113, 10.0f}, {kEn, 10, 0.0f}, {kEn, 3, 3.0f},
        {kEn, 102, 2.0f}, {kGe, 21, 10.0f}, {kGe, 10, 0.0f},   {kGe, 7, 7.0f},  {kJa, 11, 10.0f},
    };
    for (const FrameCase& c : cases) {
        EXPECT_EQ(OrdinalSuffixFrameFor(c.value, c.language), c.expected)
            << "language " << c.language << " value " << c.value;
    }
    SaveCommonData save;
    save.SetLanguage(kEn);
    EXPECT_EQ(OrdinalSuffixFrame(21), 1.0f);
    save.SetLanguage(kGe);
    EXPECT_EQ(OrdinalSuffixFrame(21), 10.0f);
}

TEST(ToFullWidth, ConvertsPrintableAscii) {
    EXPECT_EQ(ToFullWidth("A"), "\uFF21");
    EXPECT_EQ(ToFullWidth(" "), "\u3000");
    EXPECT_EQ(ToFullWidth("b"), "\uFF42");
    EXPECT_EQ(ToFullWidth("!}"), "\uFF01\uFF5D");
    EXPECT_EQ(ToFullWidth("\"'\\`"), "\u201D\u2019\uFFE5\u2018");
    EXPECT_EQ(ToFullWidth("~"), "~");
    EXPECT_EQ(ToFullWidth("\x7F"), "\x7F");
    EXPECT_EQ(ToFullWidth("\u00E9"), "\u00E9"); // bytes of a multi-byte character stay
    EXPECT_EQ(ToFullWidth(""), "");
    EXPECT_EQ(FullWidthCode('0'), "\uFF10");
    EXPECT_EQ(FullWidthCode('\n'), "\n");
}

TEST(ToFullWidthChars, ReplacesOnlyTheGivenCharacters) {
    std::string text = "A1-B2-C3";
    ToFullWidthChars(text, "-1");
    EXPECT_EQ(text, "A\uFF11\uFF0DB2\uFF0DC3");
}

TEST(ReplaceAll, DoesNotSearchInsideTheReplacement) {
    std::string text = "aaa";
    ReplaceAll(text, "a", "ba");
    EXPECT_EQ(text, "bababa");
    text = "<value> of <value>";
    ReplaceAll(text, "<value>", "12");
    EXPECT_EQ(text, "12 of 12");
    text = "abc";
    ReplaceAll(text, "", "x");
    EXPECT_EQ(text, "abc");
}

TEST(FlattenLineBreaks, JapaneseRemovesOthersSpace) {
    std::string text = "a\r\nb";
    FlattenLineBreaksFor(text, kJa);
    EXPECT_EQ(text, "ab");
    text = "a\r\nb";
    FlattenLineBreaksFor(text, kEn);
    EXPECT_EQ(text, "a\r b");
    SaveCommonData save;
    save.SetLanguage(kJa);
    text = "x\ny";
    FlattenLineBreaks(text);
    EXPECT_EQ(text, "xy");
}

TEST(KatakanaToHiragana, ShiftsTheKatakanaRange) {
    EXPECT_EQ(KatakanaToHiragana(u"\u30A1\u30AB\u30F3\u30F4\u30FC"), u"\u3041\u304B\u3093\u30F4\u30FC");
    EXPECT_EQ(KatakanaToHiragana(u"abc"), u"abc");
}

TEST(RubyMarkup, BaseAndReading) {
    // Two-character base, three-character reading, one more character.
    const std::u16string bracketed = u"[\u6F22\u5B57]{\u304B\u3093\u3058}x";
    EXPECT_EQ(RemoveRubyReadings(bracketed), u"\u6F22\u5B57x");
    EXPECT_EQ(RubyToReading(bracketed), u"\u304B\u3093\u3058x");
    // A single base character followed by its reading.
    const std::u16string single = u"\u5B57{\u3058}";
    EXPECT_EQ(RemoveRubyReadings(single), u"\u5B57");
    EXPECT_EQ(RubyToReading(single), u"\u3058");
    // A reading at the very start removes nothing before it.
    EXPECT_EQ(RubyToReading(u"{ab}c"), u"abc");
    // Markup out of order still ends.
    EXPECT_EQ(RemoveRubyReadings(u"a}{b"), u"a}");
    EXPECT_EQ(RubyToReading(u"a]b[c"), u"a]b");
}

TEST(TextConversion, Utf8AndWide) {
    EXPECT_EQ(Utf8ToWide("A\u00E9\u4F4D"), u"A\u00E9\u4F4D");
    EXPECT_EQ(WideToUtf8(u"A\u00E9\u4F4D"), "A\u00E9\u4F4D");
    EXPECT_EQ(WideToUtf8(u"\U0001F600"), "\U0001F600");
    EXPECT_EQ(WideToUtf8(u""), "");
    EXPECT_EQ(Utf8ToAnsi("abc \u00E9"), "abc \u00E9");
    // The ANSI form may take at most two bytes per UTF-16 unit.
    EXPECT_EQ(Utf8ToAnsi("\u4F4D"), "");
}

} // namespace
} // namespace Vantor::Velk
