#pragma once
// Number texts of the menus: counts, tenths and real numbers put into the templates of message file 3
// (entries 0 to 3), in the language of the common save block (Japanese when there is none). Main
// thread only (the message table and the save block are main-thread objects).

#include <cstdint>
#include <string>

namespace Vantor::Velk::Menu {

// The template entries of message file 3 and the marker they hold outside Japanese.
constexpr int32_t kNumberTextFile = 3;
constexpr const char* kNumberMarker = "[NUMBER]";

// Japanese: entry 0 + the full-width digits; other languages: entry 0 with "[NUMBER]" replaced.
void FormatNumberText(uint32_t value, std::string& out);
// A count of tenths (at most four digits; 10000 or more shows 999.9) as digit glyphs without leading
// zeros, the tenths after the decimal separator unless they are 0; 0 gives an empty text.
void FormatTenthsDigits(uint32_t value, std::string& out);
// Japanese: entry 1 + digits + entry 2; other languages: entry 1 + " " + entry 2 with the digits.
void FormatTenthsText(uint32_t value, std::string& out);
// The value in tenths (truncated toward zero): Japanese entry 3 + digits + entry 2; French and Italian
// entry 3 + " " + entry 2 with the digits; other languages entry 2 with the digits + " " + entry 3.
void FormatRealText(std::string& out, float value);
// 0..9: the full-width digit; 100: the decimal separator of the language; anything else: empty.
std::string DigitGlyph(int32_t code);
// count digits of value, most significant first, -1 in front of the first significant one (a value of
// 0 leaves 0 last); all 9 when value is 10^count or more. Nothing for a count of 0 or less.
void SplitDigits(uint32_t value, int32_t* out, int32_t count);
// The template with its first "[NUMBER]" replaced by the digits (plain substitution; a template without
// the marker stays as it is, logged).
std::string ReplaceNumberMarker(const std::string& pattern, const std::string& digits);

} // namespace Vantor::Velk::Menu
