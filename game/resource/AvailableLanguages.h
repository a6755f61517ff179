#pragma once
// The interface languages a player can choose: every language but Japanese, and the languages of
// the installed language packs.

#include <cstdint>
#include <vector>

namespace Vantor::Velk {

// 1 to 8 in order, then the language of each language pack of the add-on manager (when it exists)
// that is not listed yet, in the packs' order.
std::vector<int32_t> GetAvailableLanguages();

// Whether the language is in GetAvailableLanguages().
bool IsLanguageAvailable(int32_t language);

} // namespace Vantor::Velk
