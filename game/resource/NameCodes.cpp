#include "game/resource/NameCodes.h"

namespace Vantor::Velk::NameCodes {

namespace {

constexpr int32_t kLastKatakanaCode = 77;
constexpr char32_t kFirstKatakana = U'\u30A1';
// Codes 78..83.
constexpr char32_t kLateCodes[] = {U'\u30EF', U'\u30F2', U'\u30F3', U'\u30FB', U'\u30FC', U'\u30F4'};

char32_t CodePoint(int32_t code) {
    if (code <= kLastKatakanaCode) {
        return kFirstKatakana + static_cast<char32_t>(code - 1);
    }
    return kLateCodes[code - kLastKatakanaCode - 1];
}

// Appends a character of the Basic Multilingual Plane as UTF-8.
void AppendUtf8(char32_t c, std::string* text) {
    if (c < 0x80) {
        text->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text->push_back(static_cast<char>(0xC0 | (c >> 6)));
        text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text->push_back(static_cast<char>(0xE0 | (c >> 12)));
        text->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

int32_t ToText(const uint8_t codes[5], std::string* text) {
    text->clear();
    bool valid = codes[0] != 0;
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t code = codes[i];
        if (code >= kCodeCount) {
            valid = false;
        } else if (code != 0) {
            AppendUtf8(CodePoint(code), text);
        }
    }
    return valid ? 1 : 0;
}

} // namespace Vantor::Velk::NameCodes
