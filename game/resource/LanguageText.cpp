#include "game/resource/LanguageText.h"

#include "game/data/SaveCommonData.h"

#include "platform/os/Text.h"

#include <cstdio>

namespace Vantor::Velk {

namespace {

constexpr int32_t kJapaneseOrdinalEntry = 381;

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The full-width code point of a byte 0x20..0x7D; 0 for any other byte.
char32_t FullWidthCodePoint(uint8_t byte) {
    switch (byte) {
    case 0x20:
        return 0x3000;
    case 0x22:
        return 0x201D;
    case 0x27:
        return 0x2019;
    case 0x5C:
        return 0xFFE5;
    case 0x60:
        return 0x2018;
    default:
        break;
    }
    if (byte >= 0x21 && byte <= 0x7D) {
        return char32_t{byte} + 0xFEE0;
    }
    return 0;
}

const char* GroupSeparator(int32_t value, int32_t language) {
    switch (static_cast<Language>(language)) {
    case Language::Japanese:
    case Language::English:
        return ",";
    case Language::Italian:
    case Language::German:
    case Language::BrazilianPortuguese:
        return ".";
    case Language::French:
        return " ";
    case Language::Spanish:
    case Language::LatinAmericanSpanish:
    case Language::Russian:
        return value > 9999 ? " " : "";
    default:
        return ",";
    }
}

std::string Decimal(int64_t value, const char* format) {
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), format, static_cast<long long>(value));
    return buffer;
}

// Erases [first, through] when through follows first; otherwise everything from first on.
template <class Text> void EraseRange(Text& text, size_t first, size_t through) {
    if (through > first) {
        text.erase(first, through - first + 1);
    } else {
        text.erase(first);
    }
}

} // namespace

int32_t SettingLanguage() {
    const SaveCommonData* save = SaveCommonData::GetInstance();
    return save ? save->GetLanguage() : static_cast<int32_t>(Language::English);
}

std::string FormatGroupedNumber(int32_t value, int32_t language) {
    if (value == 0) {
        return "0";
    }
    const char* separator = GroupSeparator(value, language);
    // 64-bit so that the magnitude of INT32_MIN is representable.
    int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
    std::vector<int64_t> groups;
    while (magnitude > 0) {
        groups.push_back(magnitude % 1000);
        magnitude /= 1000;
    }
    std::string out = value < 0 ? "-" : "";
    out += Decimal(groups.back(), "%lld");
    for (size_t i = groups.size() - 1; i-- > 0;) {
        out += separator;
        out += Decimal(groups[i], "%03lld");
    }
    return out;
}

void FormatGroupedNumber(int32_t value, std::string& out) {
    out = FormatGroupedNumber(value, SettingLanguage());
}

std::string OrdinalTextFor(int32_t value, int32_t language) {
    std::string text = std::to_string(value);
    switch (static_cast<Language>(language)) {
    case Language::Japanese:
        text += MessageTable::GetInstance().GetText(kJapaneseOrdinalEntry,
                                                    static_cast<int32_t>(MessageFileId::CreationMission));
        break;
    case Language::English:
        if (value % 100 / 10 == 1) {
            text += "th";
        } else {
            switch (value % 10) {
            case 1:
                text += "st";
                break;
            case 2:
                text += "nd";
                break;
            case 3:
                text += "rd";
                break;
            default:
                text += "th";
                break;
            }
        }
        break;
    case Language::French:
        text += value == 1 ? "er" : "e";
        break;
    case Language::German:
        text += ".";
        break;
    case Language::Spanish:
    case Language::LatinAmericanSpanish:
        text += ".\u00BA";
        break;
    case Language::Russian:
        text += "-\u0439";
        break;
    case Language::Italian:
    case Language::BrazilianPortuguese:
        text += "\u00B0";
        break;
    default:
        break;
    }
    return text;
}

std::string OrdinalText(int32_t value) {
    return OrdinalTextFor(value, SettingLanguage());
}

float OrdinalSuffixFrameFor(int32_t value, int32_t language) {
    const int32_t lastTwo = value % 100;
    if (value > 10 && (language != static_cast<int32_t>(Language::English) || (lastTwo >= 11 && lastTwo <= 13))) {
        return 10.0f;
    }
    return static_cast<float>(value % 10);
}

float OrdinalSuffixFrame(int32_t value) {
    return OrdinalSuffixFrameFor(value, SettingLanguage());
}

std::string FullWidthCode(uint8_t byte) {
    std::string out;
    const char32_t code = FullWidthCodePoint(byte);
    if (code == 0) {
        out.push_back(static_cast<char>(byte));
    } else {
        AppendUtf8(out, code);
    }
    return out;
}

std::string ToFullWidth(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        out += FullWidthCode(static_cast<uint8_t>(c));
    }
    return out;
}

void ToFullWidthChars(std::string& text, std::string_view chars) {
    for (char c : chars) {
        const std::string one(1, c);
        if (text.find(c) != std::string::npos) {
            ReplaceAll(text, one, ToFullWidth(one));
        }
    }
}

void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement) {
    if (search.empty()) {
        return;
    }
    size_t at = 0;
    while ((at = text.find(search, at)) != std::string::npos) {
        text.replace(at, search.size(), replacement);
        at += replacement.size();
    }
}

void FlattenLineBreaksFor(std::string& text, int32_t language) {
    if (language == static_cast<int32_t>(Language::Japanese)) {
        std::string out;
        out.reserve(text.size());
        for (char c : text) {
            if (c != '\n' && c != '\r') {
                out.push_back(c);
            }
        }
        text = std::move(out);
        return;
    }
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
}

void FlattenLineBreaks(std::string& text) {
    FlattenLineBreaksFor(text, SettingLanguage());
}

std::u16string KatakanaToHiragana(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'\u30A1' && c <= u'\u30F3') {
            c = static_cast<char16_t>(c - 0x60);
        }
    }
    return out;
}

std::u16string RemoveRubyReadings(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c != u'[' && c != u']') {
            out.push_back(c);
        }
    }
    for (;;) {
        const size_t open = out.find(u'{');
        const size_t close = out.find(u'}');
        if (open == std::u16string::npos || close == std::u16string::npos) {
            break;
        }
        EraseRange(out, open, close);
    }
    return out;
}

std::u16string RubyToReading(std::u16string_view text) {
    std::u16string out(text);
    for (size_t open = out.find(u'{'); open != std::u16string::npos; open = out.find(u'{')) {
        if (open > 0 && out[open - 1] != u']') {
            out.erase(open - 1, 2);
        } else {
            out.erase(open, 1);
        }
    }
    std::u16string kept;
    kept.reserve(out.size());
    for (char16_t c : out) {
        if (c != u'}') {
            kept.push_back(c);
        }
    }
    for (;;) {
        const size_t open = kept.find(u'[');
        const size_t close = kept.find(u']');
        if (open == std::u16string::npos || close == std::u16string::npos) {
            break;
        }
        EraseRange(kept, open, close);
    }
    return kept;
}

std::u16string Utf8ToWide(std::string_view text) {
    return Platform::Os::Utf8ToUtf16(text);
}

std::string WideToUtf8(std::u16string_view text) {
    const size_t capacity = 3 * (text.size() + 1);
    if (text.empty()) {
        return {};
    }
    const int needed = Platform::Os::WideCharToMultiByte(Platform::Os::kCodePageUtf8, 0, text.data(),
                                                         static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (needed <= 0 || static_cast<size_t>(needed) > capacity) {
        return {};
    }
    std::string out(static_cast<size_t>(needed), '\0');
    Platform::Os::WideCharToMultiByte(Platform::Os::kCodePageUtf8, 0, text.data(), static_cast<int>(text.size()),
                                      out.data(), needed, nullptr, nullptr);
    return out;
}

std::string Utf8ToAnsi(std::string_view text) {
    const std::u16string wide = Platform::Os::Utf8ToUtf16(text);
    if (wide.empty()) {
        return {};
    }
    const size_t capacity = 2 * wide.size();
    const int needed = Platform::Os::WideCharToMultiByte(Platform::Os::kCodePageAnsi, 0, wide.data(),
                                                         static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (needed <= 0 || static_cast<size_t>(needed) > capacity) {
        return {};
    }
    std::string out(static_cast<size_t>(needed), '\0');
    Platform::Os::WideCharToMultiByte(Platform::Os::kCodePageAnsi, 0, wide.data(), static_cast<int>(wide.size()),
                                      out.data(), needed, nullptr, nullptr);
    return out;
}

} // namespace Vantor::Velk
