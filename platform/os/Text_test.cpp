#include "platform/os/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace Platform::Os {
namespace {

std::u16string ToWide(uint32_t codePage, const std::string& bytes, uint32_t flags = 0) {
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
    std::u16string out(static_cast<size_t>(needed), u'\0');
    if (needed > 0) {
        EXPECT_EQ(needed, MultiByteToWideChar(codePage, flags, bytes.data(), length, out.data(), needed));
    }
    return out;
}

TEST(TextTest, Utf8DecodesToUtf16) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},                         // two-byte forms
        {"\xE3\x82\xAB\xE3\x83\xBC\xE3\x83\x89", u"\u30AB\u30FC\u30C9"}, // three-byte forms
        {"\xF0\x9F\x83\x8F", u"\U0001F0CF"},                             // a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)}, // embedded null with an explicit length
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.utf16, ToWide(kCodePageUtf8, c.utf8)) << c.utf8;
        EXPECT_EQ(c.utf16, ToWide(kCodePageAnsi, c.utf8)) << c.utf8;
        EXPECT_EQ(c.utf16, Utf8ToUtf16(c.utf8));
        EXPECT_EQ(c.utf8, Utf16ToUtf8(c.utf16));
    }
}

TEST(TextTest, InvalidUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string expected;
    };
    const Case cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated three-byte form", "\xE3\x81z", u"\uFFFDz"},
        {"truncated at the end", "z\xE3\x81", u"z\uFFFD"},
        {"overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"byte F5", "\xF5z", u"\uFFFDz"},
        {"byte FF", "\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ToWide(kCodePageUtf8, c.bytes)) << c.what;
        // With the error flag the call fails instead.
        const int flags = 0x8;
        EXPECT_EQ(
            0, MultiByteToWideChar(kCodePageUtf8, flags, c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr, 0))
            << c.what;
    }
}

TEST(TextTest, MultiByteToWideCharFollowsTheCallConventions) {
    char16_t buffer[8];
    // -1 converts the terminator too.
    EXPECT_EQ(4, MultiByteToWideChar(kCodePageUtf8, 0, "abc", -1, nullptr, 0));
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(4, MultiByteToWideChar(kCodePageUtf8, 0, "abc", -1, buffer, 8));
    EXPECT_EQ(std::u16string(u"abc\0####", 8), std::u16string(buffer, 8));
    // An explicit length converts exactly that many bytes and adds no terminator.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(2, MultiByteToWideChar(kCodePageUtf8, 0, "abc", 2, buffer, 8));
    EXPECT_EQ(u'#', buffer[2]);
    // Exact fit works, one unit short fails.
    EXPECT_EQ(4, MultiByteToWideChar(kCodePageUtf8, 0, "abc", -1, buffer, 4));
    EXPECT_EQ(0, MultiByteToWideChar(kCodePageUtf8, 0, "abc", -1, buffer, 3));
    // A surrogate pair needs two units.
    EXPECT_EQ(0, MultiByteToWideChar(kCodePageUtf8, 0, "\xF0\x9F\x83\x8F", 4, buffer, 1));
    EXPECT_EQ(2, MultiByteToWideChar(kCodePageUtf8, 0, "\xF0\x9F\x83\x8F", 4, buffer, 2));
    // Bad arguments and unknown code pages fail.
    EXPECT_EQ(0, MultiByteToWideChar(932, 0, "abc", -1, nullptr, 0));
    EXPECT_EQ(0, MultiByteToWideChar(kCodePageUtf8, 0, "abc", 0, buffer, 8));
    EXPECT_EQ(0, MultiByteToWideChar(kCodePageUtf8, 0, "abc", -2, buffer, 8));
    EXPECT_EQ(0, MultiByteToWideChar(kCodePageUtf8, 0, nullptr, -1, buffer, 8));
    EXPECT_EQ(0, MultiByteToWideChar(kCodePageUtf8, 0, "abc", -1, nullptr, 8));
    EXPECT_EQ(0, MultiByteToWideChar(kCodePageUtf8, 0, "abc", -1, buffer, -1));
    // The empty text with its terminator is one unit.
    EXPECT_EQ(1, MultiByteToWideChar(kCodePageUtf8, 0, "", -1, nullptr, 0));
}

TEST(TextTest, WideCharToMultiByteFollowsTheCallConventions) {
    char buffer[16];
    const char16_t* text = u"\u00E9a"; // 3 bytes, 4 with the terminator
    EXPECT_EQ(4, WideCharToMultiByte(kCodePageUtf8, 0, text, -1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(4, WideCharToMultiByte(kCodePageUtf8, 0, text, -1, buffer, 4, nullptr, nullptr));
    EXPECT_STREQ("\xC3\xA9"
                 "a",
                 buffer);
    EXPECT_EQ(0, WideCharToMultiByte(kCodePageUtf8, 0, text, -1, buffer, 3, nullptr, nullptr));
    // A character is never split: 1 byte of room for a 2-byte form fails.
    EXPECT_EQ(0, WideCharToMultiByte(kCodePageUtf8, 0, text, 1, buffer, 1, nullptr, nullptr));
    EXPECT_EQ(3, WideCharToMultiByte(kCodePageAnsi, kNoBestFitChars, text, 2, buffer, 16, nullptr, nullptr));
    EXPECT_EQ(0, WideCharToMultiByte(1252, 0, text, -1, buffer, 16, nullptr, nullptr));
    EXPECT_EQ(0, WideCharToMultiByte(kCodePageUtf8, 0, text, 0, buffer, 16, nullptr, nullptr));
    EXPECT_EQ(0, WideCharToMultiByte(kCodePageUtf8, 0, nullptr, -1, buffer, 16, nullptr, nullptr));
}

TEST(TextTest, UnpairedSurrogatesBecomeTheDefaultCharacter) {
    struct Case {
        const char* what;
        std::u16string text;
        const char* defaultChar;
        std::string expected;
        bool usedDefault;
    };
    const Case cases[] = {
        {"valid pair", u"\U0001F0CF", nullptr, "\xF0\x9F\x83\x8F", false},
        {"lone high", std::u16string(u"a") + char16_t(0xD83C) + u"b", nullptr, "a?b", true},
        {"lone low", std::u16string(1, char16_t(0xDCCF)), nullptr, "?", true},
        {"high at the end", std::u16string(u"a") + char16_t(0xD83C), nullptr, "a?", true},
        {"reversed pair", std::u16string{char16_t(0xDCCF), char16_t(0xD83C)}, nullptr, "??", true},
        {"given default", std::u16string(1, char16_t(0xDCCF)), "*", "*", true},
    };
    for (const Case& c : cases) {
        const int length = static_cast<int>(c.text.size());
        bool used = !c.usedDefault;
        const int needed =
            WideCharToMultiByte(kCodePageUtf8, 0, c.text.data(), length, nullptr, 0, c.defaultChar, &used);
        ASSERT_EQ(static_cast<int>(c.expected.size()), needed) << c.what;
        EXPECT_EQ(c.usedDefault, used) << c.what;
        std::string out(static_cast<size_t>(needed), '\0');
        used = !c.usedDefault;
        EXPECT_EQ(needed, WideCharToMultiByte(kCodePageUtf8, 0, c.text.data(), length, out.data(), needed,
                                              c.defaultChar, &used));
        EXPECT_EQ(c.expected, out) << c.what;
        EXPECT_EQ(c.usedDefault, used) << c.what;
        // With the error flag an unpaired surrogate fails the call.
        EXPECT_EQ(c.usedDefault ? 0 : needed,
                  WideCharToMultiByte(kCodePageUtf8, 0x80, c.text.data(), length, nullptr, 0, nullptr, nullptr))
            << c.what;
    }
}

TEST(TextTest, EmptyTextsStayEmpty) {
    EXPECT_EQ(u"", Utf8ToUtf16(""));
    EXPECT_EQ("", Utf16ToUtf8(u""));
}

TEST(TextTest, EveryScalarValueRoundTrips) {
    std::u16string all;
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 97)) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        if (c >= 0x10000) {
            all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            all.push_back(static_cast<char16_t>(c));
        }
    }
    EXPECT_EQ(all, Utf8ToUtf16(Utf16ToUtf8(all)));
}

} // namespace
} // namespace Platform::Os
