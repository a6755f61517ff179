#pragma once
// Small functions shared by menus, battle, player data and text code: digit lists for numeric
// sprite rows, the record checksum, transform decomposition and language-specific message file
// names. Pure functions; any thread.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor {

// Blank leading position of a digit list.
constexpr uint8_t kDigitBlank = 255;

// Replaces out with the digits of value, most significant first, blank (255) for leading
// positions above the first non-zero digit (the units digit always shows). digits < 0: as many as
// the value needs. A value that does not fit gives digits bytes of 9 (none for digits 0).
void MakeDigitList(uint32_t value, std::vector<uint8_t>& out, int32_t digits);

// CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR). data may be null
// when length is 0.
uint16_t ComputeCrc16(const void* data, uint32_t length);

// A 4 x 4 transform as four rows of four floats, translation in the fourth row.
using MatrixRows = std::array<std::array<float, 4>, 4>;

namespace Matrix {
// Splits the transform into translation (the fourth row), rotation angles (as
// Quaternion::ToEulerAngles gives them) and scale (the lengths of the first three rows, then 1).
// Rows of length 0 are used as they are.
void Decompose(const MatrixRows& matrix, std::array<float, 4>& translation, std::array<float, 3>& angles,
               std::array<float, 4>& scale);
} // namespace Matrix

// The language indices of the message tables and the save data.
namespace LanguageIndex {
constexpr int32_t kJapanese = 0;
constexpr int32_t kEnglish = 1;
constexpr int32_t kItalian = 2;
constexpr int32_t kFrench = 3;
constexpr int32_t kGerman = 4;
constexpr int32_t kSpanish = 5;
constexpr int32_t kLatinAmericanSpanish = 6;
constexpr int32_t kBrazilianPortuguese = 7;
constexpr int32_t kRussian = 8;
constexpr int32_t kCount = 9;
} // namespace LanguageIndex

// base + the language's suffix ("_jpn", "_eng", ...) + ".msg"; a language outside 0..8 adds no
// suffix.
std::string MakeMessageFileName(std::string base, int32_t language);

} // namespace Vantor
