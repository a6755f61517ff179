#pragma once
// The battle's accessory cards. Players equip up to four items on each of their deck positions (a
// set per position); before a battle each active side's deck is turned into virtual cards: for every
// position a card record is written into the card database row reserved for (side, set), combining
// the deck card with its accessories (extra or replacing abilities, parameter bonuses, a renamed
// special move), and the side's deck list becomes these virtual cards. The tables kept here let the
// battle find the deck card behind a virtual card, the overridden special moves and their texts.
//
// Names of accessory abilities carry the prefix "Ａｃｃ" (9 bytes). The tables are per side (0 and 1)
// and live for the program; the owner object of a battle holds the two active flags. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

namespace CardData {
struct CardRecord;
}
class PlayerCardList;

// The accessory prefix "Ａｃｃ" (9 bytes).
std::string MakeAccessoryPrefix();
// True when the text is at least 10 bytes long and its first 9 bytes are the prefix.
bool IsAccessoryName(const char* text);

class AccessoryCards {
public:
    static constexpr int32_t kSets = 7;
    static constexpr int32_t kSlots = 4;
    static constexpr int32_t kVariants = 5;
    static constexpr int32_t kFirstVirtualId = 230000;
    static constexpr int32_t kFirstVariantId = 230030;

    // The battle's global tables of one side.
    struct SideTables {
        // Equipped item ids per set (-1 none): written by the card registration, hero lab, save data
        // and, for side 1, the mission data.
        std::array<std::array<int32_t, kSlots>, kSets> equipped;
        // The deck position of each set (-1 none).
        std::array<int32_t, kSets> order;
        std::map<int32_t, int32_t> baseMap;                      // virtual card -> deck card
        std::map<int32_t, int32_t> specialItemMap;               // virtual card -> special-move item id
        std::map<int32_t, std::vector<int32_t>> specialCardLists; // special-move item -> card ids
        std::map<int32_t, std::string> overrideList;             // virtual card -> override string
        std::map<int32_t, std::vector<std::string>> abilityLists; // virtual card -> ability names
        // The set's special-move name text; fixed buffers, so that rows may point at them.
        std::array<std::array<char, 128>, kSets> specialNameTexts{};
        // The names of the two reserved ability rows of each set (extra ability, ability accessory).
        std::array<std::array<std::array<char, 128>, 2>, kSets> abilityNameTexts{};
        // The four texts of each set's reserved special-move row (name, then the three texts after it).
        std::array<std::array<std::array<char, 128>, 4>, kSets> specialRowTexts{};
        std::array<int32_t, kSets> variantFlag{};

        SideTables() { Reset(); }
        void Reset();
    };
    // The tables of side 0 or 1 (null for another side).
    static SideTables* GetSide(int32_t side);

    // The owner object of the battle: created when missing, destroyed at the battle's end.
    static AccessoryCards& Create();
    static AccessoryCards* GetInstance();
    // Equipped items and order entries become -1 and the owner object is deleted (when it exists).
    static void Destroy();

    // Card ids of the main virtual card and of variant v of (side, set n).
    static int32_t VirtualCardId(int32_t side, int32_t set) { return kFirstVirtualId + 7 * side + set; }
    static int32_t VariantCardId(int32_t side, int32_t set, int32_t v) {
        return kFirstVariantId + 35 * side + 5 * set + v;
    }

    // 1 when the side's cards are turned into virtual cards: side 1 in mission play, a side whose
    // active flag is set, or a side with an existing item of a fitting kind in some set and slot.
    int32_t IsSideActive(int32_t side) const;
    // Active flag := active already, or the side's deck holds a player-made card (210000-219999).
    void RefreshSideFlag(int32_t side);
    // Empties the side's maps and lists, its set texts and its active flag.
    void ClearSide(int32_t side);
    // Builds the side's virtual cards and replaces its deck list by them.
    void BuildSide(int32_t side);
    // Writes variant v of the set from the base card (nothing for a base card outside the database
    // or not valid); with apply and a rename item in slot 3 the parent's special-move name and cost.
    void BuildVariantCard(const CardData::CardRecord& parent, int32_t side, int32_t set, int32_t baseCard,
                          int32_t v, bool apply);
    // The deck card behind a virtual card (the card itself otherwise or when the side is not active).
    int32_t GetBaseCard(int32_t side, int32_t card) const;
    // The main virtual card of the set one of whose variants is the card; the card otherwise; -1
    // without a card database.
    int32_t GetPositionCard(int32_t side, int32_t card) const;
    // Order-table update after the card at position p moved to position 0 (side 0-1, p 0-6 only).
    static void MoveToFront(int32_t side, int32_t position);
    static void ClearSideTexts(int32_t side);
    // 1 when a position of the player's current deck (the deck save block's deck of the current play
    // state) holds a card and one of the position's four accessories exists in the item data. Card
    // ids of that deck the card database does not know are first set to -1 in the saved deck.
    static int32_t HasUsableAccessory();

    std::array<int32_t, 2> activeFlags{};

private:
    AccessoryCards() = default;
};

} // namespace Vantor::Velk
