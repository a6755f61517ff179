#include "game/resource/timeline/NameParsers.h"

namespace Vantor::Velk {

namespace {

constexpr std::string_view kNameSideWords[2] = {"Atk", "Def"};
constexpr size_t kNameSlotOffset = 3;
constexpr size_t kNameSubSlotOffset = 5;

// Start of the first "Atk", else of the first "Def"; npos without either.
size_t FindNameSideWord(std::string_view name) {
    const size_t attack = name.find(kNameSideWords[0]);
    return attack != std::string_view::npos ? attack : name.find(kNameSideWords[1]);
}

// The digit at position, or 0 for a non-digit or a position past the end.
int32_t NameDigitAt(std::string_view name, size_t position) {
    if (position >= name.size() || name[position] < '0' || name[position] > '9') {
        return 0;
    }
    return name[position] - '0';
}

} // namespace

int32_t GetSideOfName(std::string_view name) {
    if (name.find(kNameSideWords[0]) != std::string_view::npos) {
        return 0;
    }
    if (name.find(kNameSideWords[1]) != std::string_view::npos) {
        return 1;
    }
    return -1;
}

int32_t GetSlotOfName(std::string_view name) {
    const size_t side = FindNameSideWord(name);
    if (side == std::string_view::npos) {
        return -1;
    }
    return NameDigitAt(name, side + kNameSlotOffset) - 1;
}

int32_t GetSubSlotOfName(std::string_view name) {
    const size_t side = FindNameSideWord(name);
    if (side == std::string_view::npos) {
        return -1;
    }
    return NameDigitAt(name, side + kNameSubSlotOffset);
}

} // namespace Vantor::Velk
