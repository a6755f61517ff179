#pragma once
// A blank card: the card the card editor turns into an edited card (a rarity, a point budget, a
// battle type), and the operations on the player's blank-card list that rewards use. Main thread only.

#include <cstdint>
#include <string>

namespace Vantor::Velk {

class BlankCard {
public:
    // The empty blank card.
    BlankCard() = default;

    // Appends a copy of this card to the player's blank-card list under the next free id, marked new.
    // The new id, or -1 when no id is free, the id is already taken or there is no player data.
    int32_t AddToPlayerCards() const;

    int32_t id = -1;         // blank card number, 1 upward in the player's list; -1 none
    std::string rarity;      // rarity code: "C", "R", "SR", "UR", "SEC", "P", "CP", "CP2", "GC"
    int32_t param = 0;       // point budget
    int32_t battleType = -1; // 0 elite, 1 hero, 2 berserker
    int32_t ciDefault = 0;   // default CI value, 0..100
    int32_t enableAbility2 = 0;
    int32_t isNew = 0;
};

// The next free blank-card id of the player's list: one more than the highest id (at least 1); when
// that overflows, the lowest id from 1 upward that no card holds. -1 when there is none or no player
// data exists.
int32_t NextFreeBlankCardId();

// The description line of a blank card: entry 23 of message file 7 with every "<bt>" replaced by "EL",
// "HR" or "BS" for battle types 0, 1 and 2 (nothing for other types) and every "<pp_max>" by the
// point budget in decimal.
std::string FormatEditCardAbilityText(const BlankCard& card);

// The creation point counter of the player's play data (0 without player data).
uint32_t GetCurrentPlayCounter();

} // namespace Vantor::Velk
