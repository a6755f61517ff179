#pragma once
// Helpers that turn numbers and texts into the forms each language shows, and convert between
// UTF-8, UTF-16 ("wide") and the system ANSI code page. FormatGroupedNumber, OrdinalText,
// OrdinalSuffixFrame and FlattenLineBreaks follow the language setting of the save data
// (SaveCommonData), not MessageTable::language; without a save block they follow English.
// Strings are UTF-8 unless the helper says wide. Main thread only (they read the settings).

#include "game/resource/MessageTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantor::Velk {

// The language setting the helpers follow.
int32_t SettingLanguage();

// Decimal with thousands separators by the setting's language: "," (Japanese, English, and any
// unknown setting), "." (Italian, German, Brazilian Portuguese), " " (French), and for Spanish,
// Latin-American Spanish and Russian " " only when the value is above 9999.
void FormatGroupedNumber(int32_t value, std::string& out);
std::string FormatGroupedNumber(int32_t value, int32_t language);

// Decimal digits of the value followed by the language's ordinal suffix. The Japanese suffix is
// entry 381 of "creation_mission" in the message table.
std::string OrdinalTextFor(int32_t value, int32_t language);
std::string OrdinalText(int32_t value);
// Frame of the ordinal-suffix sprite: 10 when value > 10 and (the setting is not English or
// value % 100 is 11..13); value % 10 otherwise.
float OrdinalSuffixFrame(int32_t value);
float OrdinalSuffixFrameFor(int32_t value, int32_t language);

// Each byte 0x20..0x7D becomes its full-width character (UTF-8); other bytes are copied.
std::string ToFullWidth(std::string_view text);
// The full-width form of one byte (0x20..0x7D); any other byte stands for itself.
std::string FullWidthCode(uint8_t byte);
// Replaces every occurrence of each character of chars in text by its full-width form.
void ToFullWidthChars(std::string& text, std::string_view chars);
// Replaces every occurrence of search, left to right, not searching inside the inserted
// replacement. An empty search does nothing.
void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement);
// Japanese setting: removes every line feed and carriage return. Otherwise: line feeds become
// spaces and carriage returns stay.
void FlattenLineBreaks(std::string& text);
void FlattenLineBreaksFor(std::string& text, int32_t language);

// U+30A1..U+30F3 become U+3041..U+3093; everything else is copied.
std::u16string KatakanaToHiragana(std::u16string_view text);
// The base text of ruby markup ("[base]{reading}" or "c{reading}").
std::u16string RemoveRubyReadings(std::u16string_view text);
// The text with every ruby base replaced by its reading.
std::u16string RubyToReading(std::u16string_view text);

std::u16string Utf8ToWide(std::string_view text);
// Empty when the UTF-8 form needs more than 3 x (length + 1) bytes.
std::string WideToUtf8(std::u16string_view text);
// Empty when the ANSI form needs more than twice the UTF-16 length in bytes.
std::string Utf8ToAnsi(std::string_view text);

} // namespace Vantor::Velk
