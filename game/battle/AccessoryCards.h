#pragma once
// Names of the accessory abilities: an accessory form of an ability is its name behind the prefix
// "Ａｃｃ". Any thread.

#include <string>

namespace Vantor::Velk {

// The accessory prefix "Ａｃｃ" (9 bytes).
std::string MakeAccessoryPrefix();
// True when the text is at least 10 bytes long and its first 9 bytes are the prefix.
bool IsAccessoryName(const char* text);

} // namespace Vantor::Velk
