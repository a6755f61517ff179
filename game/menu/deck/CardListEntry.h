#pragma once
// A card's display record in the card lists, as far as the menu flow reads it: the card id. The
// avatar builder takes the player's current avatar (race and body type of the current avatar slot,
// grade 0) and gives the card id of its avatar card; -1 without avatar data. Main thread only.

#include <cstdint>

namespace Vantor::Velk::Menu {

class CardListEntry {
public:
    CardListEntry() = default;

    // The entry of the player's avatar card.
    void ConstructForAvatar();

    int32_t cardId = -1;
};

} // namespace Vantor::Velk::Menu
