#include "game/resource/NameCodes.h"

#include "game/resource/LanguageText.h"

namespace Vantor::Velk::NameCodes {

namespace {

constexpr int32_t kLastKatakanaCode = 77;
constexpr char16_t kFirstKatakana = u'\u30A1';
// Codes 78..83.
constexpr char16_t kLateCodes[] = {u'\u30EF', u'\u30F2', u'\u30F3', u'\u30FB', u'\u30FC', u'\u30F4'};

char16_t CodePoint(int32_t code) {
    if (code <= kLastKatakanaCode) {
        return static_cast<char16_t>(kFirstKatakana + code - 1);
    }
    return kLateCodes[code - kLastKatakanaCode - 1];
}

} // namespace

int32_t ToText(const uint8_t codes[5], std::string* text) {
    std::u16string wide;
    bool valid = codes[0] != 0;
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t code = codes[i];
        if (code >= kCodeCount) {
            valid = false;
        } else if (code != 0) {
            wide.push_back(CodePoint(code));
        }
    }
    *text = WideToUtf8(wide);
    return valid ? 1 : 0;
}

} // namespace Vantor::Velk::NameCodes
