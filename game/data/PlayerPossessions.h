#pragma once
// The player's live play data as rewards see it: money, gasha points, items, accessories, registered
// cards and the add-on reward bits (the card editor's parts, blank cards and creation points are the
// creation data's). The game data manager owns the instance and registers it (SetInstance); tests make
// their own. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Vantor::Velk {

// The received-reward marks of add-ons: bit n (byte n / 8, bit n mod 8) marks the reward of the add-on
// at index n + 1 of the known add-on table.
class AddOnRewardBits {
public:
    static constexpr int32_t kBitCount = 2000;

    // False for n outside 0..1999.
    bool Test(int32_t n) const;
    // Does nothing for n outside 0..1999.
    void Set(int32_t n);
    const std::array<uint8_t, kBitCount / 8>& Bytes() const { return m_bytes; }
    // Replaces the marks with up to kBitCount / 8 bytes.
    void SetBytes(const uint8_t* bytes, size_t count);

private:
    std::array<uint8_t, kBitCount / 8> m_bytes{};
};

// One owned accessory.
struct AccessoryEntry {
    int32_t count = 0;
    int32_t order = -1; // acquisition order of its first copy
};

// One registered card.
struct RegisteredCard {
    int32_t number = -1; // registration number
    int32_t isNew = 0;
};

class PlayerPossessions {
public:
    static constexpr int32_t kDefaultAccessoryLimit = 7; // limit of an accessory without a record

    // The registered instance, or null. Not owned here.
    static PlayerPossessions* GetInstance();
    static void SetInstance(PlayerPossessions* possessions);

    // Count of an item; 0 when absent.
    int32_t GetItemCount(int32_t id) const;
    // Adds n (never below 0) and returns the new count.
    int32_t AddItems(int32_t id, int32_t n);

    uint32_t money = 0;       // 0..999,999,999
    int32_t gashaPoints = 0;  // 0..20,000
    std::map<int32_t, int32_t> items;
    std::map<int32_t, AccessoryEntry> accessories;
    int32_t nextAccessoryOrder = 0;
    std::map<int32_t, RegisteredCard> cards;
    int32_t nextCardNumber = 0;
    AddOnRewardBits addOnRewardBits;
    bool changed = false; // set by every change that must reach the save data
};

// Owned count of an accessory; 0 for ids not owned or without player data.
int32_t GetAccessoryCount(int32_t accessoryId);
// Raises the accessory's count by one, up to its own_limit (7 when the record is missing); a newly
// owned accessory gets the next order number. Marks the data changed.
void AddAccessory(int32_t accessoryId);
// Whether the card is registered in the player's card list.
bool IsCardRegistered(int32_t cardId);
// Registers the card with the next registration number, marked new (a registered card keeps its
// number). Returns the number, or -1 without player data.
int32_t RegisterCard(int32_t cardId);

} // namespace Vantor::Velk
