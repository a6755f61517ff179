#pragma once
// The character code of a character by its name, for the menus that name a character by text.

#include <string>

namespace Vantor::Velk {

// The character code of the first valid card, in card-table order, whose character name equals `name`
// once both are converted to full width; empty when no card matches or no card database is registered.
std::string FindCharaCodeByName(std::string name);

} // namespace Vantor::Velk
