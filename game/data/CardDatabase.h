#pragma once
// The look-ups of the card database that rewards use. The card database itself (its file, loading and
// records) is built elsewhere: it derives from this class and registers its instance with SetInstance
// once it is loaded. Until then GetInstance is null and every card counts as unknown. Main thread only.

#include <cstdint>
#include <string>

namespace Vantor::Velk {

// The fields of a card record that rewards read.
struct CardRecord {
    int32_t id = -1;
    std::string cardNumber; // card number text, e.g. the printed code of the card
    std::string rarityCode; // "C", "R", "SR", "CP", "CP2", "P", "UR", "SEC"
};

// The fields of a battle app record that rewards read.
struct BattleAppRecord {
    int32_t id = -1;
    int32_t type = 0;
    int32_t rarity = 0;
    std::string name; // display name text
};

class CardDatabase {
public:
    virtual ~CardDatabase();

    // The registered database, or null. The instance is not owned here; the owner clears it (null)
    // before destroying the database.
    static CardDatabase* GetInstance();
    static void SetInstance(CardDatabase* database);

    // The card index of a card id, or -1.
    virtual int32_t FindIndexById(int32_t cardId) const = 0;
    // The record at a card index, or null.
    virtual const CardRecord* GetCard(int32_t index) const = 0;
    // The rarity code of a card index; "C" for an invalid index.
    virtual std::string GetRarityCode(int32_t index) const = 0;
    // The character name of a card index ("ILLEGAL NAME" when out of range).
    virtual std::string GetCharacterName(int32_t index) const = 0;
    // The name variant of a card index (0 when out of range).
    virtual int32_t GetNameVariant(int32_t index) const = 0;
    // The battle app of an id, or null.
    virtual const BattleAppRecord* FindAppById(int32_t appId) const = 0;
    // The display text of a character name and variant from the name table; empty when not found.
    virtual std::string GetCharacterDisplayName(const std::string& characterName, int32_t variant) const = 0;
};

// GetCharacterDisplayName of the registered database; empty without one.
std::string GetCharacterDisplayName(const std::string& characterName, int32_t variant);

} // namespace Vantor::Velk
