#pragma once
// The resource paths of the per-character face sprite packages of the menus:
// "resource/Menu/character/sprite/bc" + lower-case code + "/MN" + code + "_" + variant stem + language
// suffix + ".emb". The suffix follows the message table's current language at the call.
//
// A path that cannot be built is empty (logged), and callers treat it as no face: an empty variant code,
// a variant number of 16 or more, or a character code or stem with characters other than ASCII letters
// and digits.

#include <cstdint>
#include <string>

namespace Vantor::Velk::Menu {

// From a character code and a variant code (the stem is the variant code without its last character).
std::string MenuCharaSpritePath(const std::string& code, const std::string& variantCode);
// From the code and variant code of the card at an index of the registered card database.
std::string MenuCharaSpritePathByCard(int32_t cardIndex);
// From a display name (the code of the first valid card of that name, full-width insensitive; an empty
// code when none) and a variant number (stem "B" + upper-case hexadecimal; a negative number counts as 0).
std::string MenuCharaSpritePathByName(const std::string& displayName, int32_t variant);

} // namespace Vantor::Velk::Menu
