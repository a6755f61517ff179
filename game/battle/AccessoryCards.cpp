#include "game/battle/AccessoryCards.h"

#include <cstring>

namespace Vantor::Velk {

namespace {
constexpr const char kAccessoryPrefixText[] = "\xEF\xBC\xA1\xEF\xBD\x83\xEF\xBD\x83"; // "Ａｃｃ"
}

std::string MakeAccessoryPrefix() {
    return kAccessoryPrefixText;
}

bool IsAccessoryName(const char* text) {
    return text != nullptr && std::strlen(text) >= 10 && std::memcmp(text, kAccessoryPrefixText, 9) == 0;
}

} // namespace Vantor::Velk
