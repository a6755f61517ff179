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

class PlayerPossessions {
public:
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
    AddOnRewardBits addOnRewardBits;
    bool changed = false; // set by every change that must reach the save data
};

// The accessory and card collections live in the play-data save block's image (by accessory index and
// card database index), so that what the player owns reaches the save file.
// Owned count of an accessory; 0 for ids not owned, unknown to the accessory tables or without the block.
int32_t GetAccessoryCount(int32_t accessoryId);
// Raises the accessory's count by one, up to its own_limit; a newly owned accessory gets the next order
// number and the new mark. Nothing for an accessory without a record or without the block. Marks the
// play data changed.
void AddAccessory(int32_t accessoryId);
// Whether the card has an order number in the block's card collection.
bool IsCardRegistered(int32_t cardId);
// Registers the card with the next order number, marked new (a registered card keeps its number).
// Returns the number, or -1 for a card without a valid database record or without the block.
int32_t RegisterCard(int32_t cardId);

} // namespace Vantor::Velk
