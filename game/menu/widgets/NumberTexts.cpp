#include "game/menu/widgets/NumberTexts.h"

#include "engine/core/Log.h"
#include "engine/core/SharedUtilities.h"
#include "game/data/SaveCommonData.h"
#include "game/resource/LanguageText.h"
#include "game/resource/MessageTable.h"

#include <cmath>
#include <vector>

namespace Vantor::Velk::Menu {

namespace {

int32_t NumberLanguage() {
    const SaveCommonData* common = SaveCommonData::GetInstance();
    return common != nullptr ? common->GetLanguage() : LanguageIndex::kJapanese;
}

const std::string& Template(int32_t entry) {
    return MessageTable::GetInstance().GetText(entry, kNumberTextFile);
}

} // namespace

std::string ReplaceNumberMarker(const std::string& pattern, const std::string& digits) {
    const std::string marker(kNumberMarker);
    const size_t at = pattern.find(marker);
    if (at == std::string::npos) {
        LogPrint("Menu", "number text: the template \"%s\" holds no %s; left as it is", pattern.c_str(),
                 kNumberMarker);
        return pattern;
    }
    std::string out = pattern;
    out.replace(at, marker.size(), digits);
    return out;
}

void FormatNumberText(uint32_t value, std::string& out) {
    const std::string digits = ToFullWidth(std::to_string(value));
    if (NumberLanguage() == LanguageIndex::kJapanese) {
        out = Template(0) + digits;
    } else {
        out = ReplaceNumberMarker(Template(0), digits);
    }
}

void FormatTenthsDigits(uint32_t value, std::string& out) {
    int32_t positions[4];
    SplitDigits(value, positions, 4);
    out.clear();
    for (int i = 0; i < 3; ++i) {
        if (out.empty() && positions[i] <= 0) {
            continue;
        }
        out += DigitGlyph(positions[i]);
    }
    if (positions[3] > 0) {
        out += DigitGlyph(100);
        out += DigitGlyph(positions[3]);
    }
}

void FormatTenthsText(uint32_t value, std::string& out) {
    std::string digits;
    FormatTenthsDigits(value, digits);
    if (NumberLanguage() == LanguageIndex::kJapanese) {
        out = Template(1) + digits + Template(2);
    } else {
        out = Template(1) + " " + ReplaceNumberMarker(Template(2), digits);
    }
}

void FormatRealText(std::string& out, float value) {
    std::string digits;
    FormatTenthsDigits(static_cast<uint32_t>(static_cast<int32_t>(std::trunc(value * 10.0f))), digits);
    const int32_t language = NumberLanguage();
    if (language == LanguageIndex::kJapanese) {
        out = Template(3) + digits + Template(2);
    } else if (language == LanguageIndex::kFrench || language == LanguageIndex::kItalian) {
        out = Template(3) + " " + ReplaceNumberMarker(Template(2), digits);
    } else {
        out = ReplaceNumberMarker(Template(2), digits) + " " + Template(3);
    }
}

std::string DigitGlyph(int32_t code) {
    if (code >= 0 && code <= 9) {
        return ToFullWidth(std::string(1, static_cast<char>('0' + code)));
    }
    if (code == 100) {
        const int32_t language = NumberLanguage();
        if (language == LanguageIndex::kJapanese) {
            return "\xEF\xBC\x8E"; // full-width full stop
        }
        return language >= 2 && language <= 5 ? "," : ".";
    }
    return std::string();
}

void SplitDigits(uint32_t value, int32_t* out, int32_t count) {
    if (count <= 0) {
        return;
    }
    std::vector<uint8_t> digits;
    MakeDigitList(value, digits, count);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t digit = static_cast<size_t>(i) < digits.size() ? digits[static_cast<size_t>(i)] : 9;
        out[i] = digit == kDigitBlank ? -1 : digit;
    }
}

} // namespace Vantor::Velk::Menu
