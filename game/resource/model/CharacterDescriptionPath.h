#pragma once
// The naming rule of character description documents, and the start-up name tables the model resources
// read: the hero-switch character codes (game data) and the avatar sprite code pairs built from them.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

// The text with its ASCII letters in upper case (upper) or lower case.
std::string ModelCodeCase(std::string text, bool upper);

// "_C" (kind other than 1) or "_T" (kind 1) followed by the number as two upper-case hexadecimal digits;
// empty when the number, taken as unsigned, is 256 or more.
std::string CharacterVariantSuffix(int32_t number, int32_t kind);

// "resource/form/character/<code>/<code><C suffix of variant><T suffix of type>.xml". The code is not
// checked.
std::string CharacterDescriptionPath(const std::string& code, int32_t variant, int32_t type);

// The ten hero-switch character codes (code 1 at index 0), read from the game data on first use and
// constant afterwards. Section "ModelCodes", keys "HeroSwitchCode.1" to "HeroSwitchCode.10", each a
// three-letter character code; a missing key reads as empty.
const std::array<std::string, 10>& HeroSwitchCodes();

// One avatar model code and the hero-switch character whose battle sprites stand in for it.
struct SpriteCodePair {
    std::string modelCode;     // "m", race letter, body letter (lower case)
    std::string characterCode; // lower case; empty when the game data lacks it
};

// The seven pairs, built on first use: "mgh" with code 2, "mfh" 4, "mnb" 3, "mmh" 7, "mkh" 6, "mdh" 8 and
// "mjh" 5 of HeroSwitchCodes, in lower case.
const std::array<SpriteCodePair, 7>& SpriteCodePairs();

} // namespace Vantor::Velk
