#pragma once
// The play-data front: the one object through which the screens read and change the player's running
// progress. It keeps the play time of each avatar slot (frames of 1/60 s), the shop item flags and the
// active battle items itself; everything else it edits where it is stored: the play-data save block's
// image (avatar-slot bytes, card collection, accessory table, shop progress slots, names, slot flag
// words, battle-app unlock mask), the live possessions (item stock), the creation data (owned parts,
// blank cards, point pool, capacity) and the player record (licence words). Without a block or holder,
// reads answer 0, false or null and writes do nothing.
//
// The game data manager owns the one instance (re-created for a new avatar), fills the play times from
// the common save block at start-up and counts a frame of the current slot every frame. The constructor
// resets it and makes it the process-wide instance (GetInstance); the destructor clears it. Main thread
// only.

#include <array>
#include <map>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

// Minutes shown beside the hours of a play time: below 216,000,000 frames (counter / 60 mod 3600) / 60;
// from there on the minutes beyond 999 hours, (counter / 60 - 3,596,400) / 60.
uint32_t PlayTimeMinutes(uint64_t counter);

class BlankCard;
struct OwnedPart;

class PlayDataFront {
public:
    static constexpr int32_t kSlotCount = 4;
    // The counter stops growing here (999 hours and 99 "minutes").
    static constexpr uint64_t kPlayTimeLimit = 216140400;

    PlayDataFront();
    ~PlayDataFront();
    PlayDataFront(const PlayDataFront&) = delete;
    PlayDataFront& operator=(const PlayDataFront&) = delete;

    // The process-wide instance, or null.
    static PlayDataFront* GetInstance();

    // The slot the current-slot operations use: the play-data image's current slot when it is below its
    // slot count (at most 4), else slot 0 (also without the play-data block).
    static int32_t CurrentSlot();

    // Counter of a slot (0..3); 0 outside.
    uint64_t GetPlayTime(int32_t slot) const;
    // Sets a slot's counter (0..3; other slots are ignored).
    void SetPlayTime(int32_t slot, uint64_t frames);
    // One more frame for the current slot, up to kPlayTimeLimit.
    void CountFrame();
    // "H:MM" of the current slot: hours = counter / 216000, or 999 from 216,000,000 frames on; minutes by
    // PlayTimeMinutes.
    void FormatPlayTime(std::string* out) const;

    // An item whose effect lasts for a number of battles.
    struct ActiveBattleItem {
        int32_t itemId = 0;
        uint8_t count = 0;
        uint8_t remainingBattles = 1;
        float param = 0.0f;
        std::string abilityName;
    };

    // Lowers every active battle item's remaining battles by one and removes the items that reach 0 or
    // were at 0 (one play has passed).
    void ExpireActiveBattleItems();

    // --- Avatar slots -----------------------------------------------------------------------------

    // On sets the slot's in-use bit; off does what ClearSlot does.
    void SetSlotInUse(int32_t slot, bool on);
    bool IsSlotInUse(int32_t slot) const;
    // Clears the in-use bit, the owned battle-app bits (0-11) of the slot's flag word, the slot's
    // progress in the player record (PlayerRecord::ClearAvatarSlot) and its play time.
    void ClearSlot(int32_t slot);
    // True when a slot in use (0..3, in order) has a licence level of at least the value; a slot not
    // below the allowed slot count is read as the current slot.
    bool AnySlotLevelAtLeast(int32_t level) const;
    // The slot's 64-bit flag word (0..3; 0 outside) and the battle-app unlock mask.
    uint64_t GetSlotFlagWord(int32_t slot) const;
    void SetSlotFlagWord(int32_t slot, uint64_t word);
    uint64_t GetBattleAppUnlockMask() const;
    void SetBattleAppUnlockMask(uint64_t mask);

    // Names: at most 63 bytes, cut before a UTF-8 character that would not fit, zero-filled.
    static constexpr size_t kNameLimit = 63;
    static void SetPlayerName(const std::string& text);
    // The current slot's name.
    static void SetSlotName(const std::string& text);
    static std::string GetPlayerName();
    static std::string GetSlotName(int32_t slot);
    // The current slot's name is not empty.
    bool HasSlotName() const;

    // --- Card registration (card database record indexes) -----------------------------------------

    static constexpr int32_t kCardTableSize = 10240;
    // False for an id without a record or with an index of 10,240 or more.
    bool IsCardRegistered(int32_t cardId) const;
    // Gives the first valid record of the id the next registration number and its new mark. Returns the
    // card's number, or -1 for an id without a record, an index past the table (logged) or no block.
    int32_t RegisterCard(int32_t cardId);
    // Every number -1, every new mark 1, next number 0.
    void ResetCardRegistrations();
    // The ids of all registered cards in registration order (cached until a registration changes).
    const std::vector<int32_t>& GetRegisteredCardIds();

    // --- Accessory counts (combined accessory index 0..2047) ---------------------------------------

    int32_t GetAccessoryCount(int32_t accessoryId) const;
    // One more of the accessory, up to its "own_limit" (7 without a record); the first one gets the next
    // acquisition order. Returns the count (0 for an id without a combined index).
    int32_t AddAccessory(int32_t accessoryId);

    // --- Item stock (the live possessions' items) ---------------------------------------------------

    int32_t GetStock(int32_t itemId) const;
    // Only for an id of the item table: stores n clamped to 0.."own_max".
    void SetStock(int32_t itemId, int64_t n);
    // SetStock(id, GetStock(id) + delta), added in 64 bits; returns the new count.
    int32_t AddStock(int32_t itemId, int64_t delta);
    // Some stocked item (count above 0) is an item-table row of category 1.
    bool HasCategory1Stock() const;

    // --- Active battle items ------------------------------------------------------------------------

    // Only for an id of the item table: the entry of the row's sub category becomes {id, count, 1, the
    // row's param, the row's battle ability name}.
    void SetActiveBattleItem(int32_t itemId, int32_t count);
    // The entry of the sub category, or null.
    const ActiveBattleItem* FindActiveBattleItem(int32_t subCategory) const;

    // --- Shop item flags ----------------------------------------------------------------------------

    bool IsShopItemUnlocked(int32_t itemId) const;
    // True when absent or bit 1 is clear.
    bool IsShopItemNew(int32_t itemId) const;
    void SetShopItemUnlocked(int32_t itemId, bool on);
    void MarkShopItemSeen(int32_t itemId);

    // --- Keyed lists (the creation data's owned parts and blank cards) -----------------------------

    // Updates the owned part of the id or appends {id, a, b}.
    void SetListValues(int32_t id, uint16_t a, uint16_t b);
    // Sets B of the existing entry to 0 or appends {id, 0, 0}; returns the entry (null without creation
    // data).
    OwnedPart* TouchListEntry(int32_t id);
    // Replaces the blank card with the same id or appends a copy.
    void UpsertRecord(const BlankCard& record);

    // --- Life ---------------------------------------------------------------------------------------

    // Play times 0, maps and lists empty, point pool 0 and capacity 100, card registrations reset, every
    // accessory entry {no order, 0, new}, the ordered lists emptied.
    void Reset();
    // After a battle: raises each hero-town shop's progress counter and, when the chance of its counter
    // is met, draws its sale and unlocks the drawn goods (a shop with goods drawn is finished).
    void DrawHeroTownShopGoods();

    // The avatar slot that was current before the player record last switched the current slot (kept
    // in memory only, never saved).
    uint8_t previousAvatarSlot = 0;

    // Shop item flags by shop item id.
    std::map<int32_t, uint8_t> shopItemFlags;
    // Active battle items by item sub-category.
    std::map<int32_t, ActiveBattleItem> activeBattleItems;

private:
    std::array<uint64_t, kSlotCount> m_playTimes{};
    std::vector<int32_t> m_registeredCardIds;
};

} // namespace Vantor::Velk
