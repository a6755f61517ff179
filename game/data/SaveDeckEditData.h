#pragma once
// The deck save block "save_deck_edit_data" (26,820 bytes, bit 0x40, version 2 at byte 26,812): two lists
// of fifty decks, their current indices, and the deck operations kept with the block. Main thread only.

#include "game/data/SaveBlock.h"
#include "game/menu/deck/DeckEditScenes.h"

namespace Vantor::Velk {

class SaveDeckEditData : public ImageSaveBlock<SaveDeckEditData, 26820, 2, 26812> {
public:
    static constexpr uint32_t kBit = 0x40;
    static constexpr const char* kName = "save_deck_edit_data";
    static constexpr int32_t kDeckCount = 50;
    static constexpr size_t kDeckSize = 268;
    static constexpr size_t kListA = 0;
    static constexpr size_t kListB = 13400;
    static constexpr size_t kCurrentA = 26800;
    static constexpr size_t kCurrentB = 26804;
    static constexpr size_t kVersion = 26812;

    SaveDeckEditData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    // Names the fifty decks of both lists with the deck label and their number, then, without a load
    // error, copies the bytes read over the image.
    void Deserialize(const uint8_t* bytes, uint32_t length) override;
    void Reset() override;

    // Deck index (0..49) of list 1 (list B) or any other list (list A), validated; null outside 0..49.
    Menu::DeckRecord* GetDeck(int32_t list, int32_t index);
    // The current deck index of a list; a stored index outside 0..49 reads as 0 (logged).
    int32_t GetCurrentIndex(int32_t list) const;
    void SetCurrentIndex(int32_t list, int32_t index);

    static void ValidateDeck(Menu::DeckRecord& deck);
    // Sets the card ids the card database does not know to -1 (nothing without a card database).
    static void ClearUnknownCards(Menu::DeckRecord& deck);
    static void ClearDeck(Menu::DeckRecord& deck);
    static void SetDeckName(Menu::DeckRecord& deck, const std::string& text);
    static bool ContainsCard(const Menu::DeckRecord& deck, int32_t cardId);
    static bool RemoveCard(Menu::DeckRecord& deck, int32_t cardId);
    static int32_t CountSpecialCards(const Menu::DeckRecord& deck);
    static bool HasNoItems(const Menu::DeckRecord& deck);
    // Puts the deck into the local player's battle set-up (SaveDataLinks).
    static void ApplyDeck(const Menu::DeckRecord& deck);
    // The deck the current play state uses: the current deck of list A (free and online play, mission
    // play with sub-mode 1) or list B (story, mission play otherwise), or the menu's current deck
    // (story's sub-mode 2 and tutorial deck: context -1; limited battle: context 0). Null without the
    // links, for another play mode or when the menu has no deck.
    Menu::DeckRecord* GetCurrentPlayDeck();
    // Applies the deck the current play state uses; a limited battle's menu deck is cleared after.
    void ApplyCurrentDeck();

private:
    Menu::DeckRecord* DeckAt(size_t listOffset, int32_t index);
};

// The default name of deck n (1..50): the deck label (entry 2 of the card menu texts) followed by n as
// two full-width digits.
std::string MakeDefaultDeckName(int32_t n);

} // namespace Vantor::Velk
