#pragma once
// The name character codes of the player record: 84 codes (0 empty, 1..83 one katakana each) that
// stand for the characters of a player's or avatar's name. Any thread (no state).

#include <cstdint>
#include <string>

namespace Vantor::Velk::NameCodes {

constexpr int32_t kCodeCount = 84;

// Clears text and appends the UTF-8 character of each of the five codes in order (code 0 and codes
// above 83 append nothing). Returns 1 when the first code is non-zero and every code is at most 83,
// else 0.
int32_t ToText(const uint8_t codes[5], std::string* text);

} // namespace Vantor::Velk::NameCodes
