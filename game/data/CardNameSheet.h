#pragma once
// A card's display sheet as card registration shows it: the card, its display name (a name-to-text
// key), a reference, two values, a flag and seven ability texts. Filled from ids of the card database.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

class CardNameSheet {
public:
    static constexpr size_t kReferenceSize = 16;
    static constexpr int32_t kTextCount = 7;
    // The flag value that asks for the display name's value in the name-to-text table.
    static constexpr int32_t kFlagFromName = -1;

    // Stores kind, card id, reference (16 bytes; zeros for null), firstValue and secondValue. Display
    // name: the key of the name-to-text row with the 16-bit id textId (when non-zero and present), else
    // the name key of the card's row, else "ILLEGAL NAME". A flag of -1 becomes the display name's value
    // in the name-to-text table; its low 8 bits are stored. Each text id gives the name of the ability
    // with that id (empty for 0 or an unknown id).
    void Fill(int32_t kind, int32_t cardId, const uint8_t* reference, const std::array<int32_t, kTextCount>& textIds,
              int32_t firstValue, int32_t secondValue, int32_t textId, int32_t flag);

    int32_t kind = 0;
    int32_t cardId = -1;
    std::array<uint8_t, kReferenceSize> reference{};
    int32_t firstValue = 0;
    int32_t secondValue = 0;
    std::string displayName;
    uint8_t flag = 0;
    std::array<std::string, kTextCount> texts;
};

} // namespace Vantor::Velk
