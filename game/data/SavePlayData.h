#pragma once
// The play-data save block "save_play_data" (110,248 bytes, bit 0x8): the persistent form of the live
// play data (money, gasha points, item stock, owned parts, shop item flags, add-on reward marks) and the
// tables the game keeps only here: the card collection by card index, the accessory table by accessory
// index, the player's and avatars' names and the avatar-slot bytes. Screens that change the live play
// data call StoreFromPlayData before they ask for a save; a load puts the image back. Main thread only.

#include "game/data/SaveBlock.h"

#include <vector>

namespace Vantor::Velk {

// One entry of the accessory order list.
struct ItemOrderEntry {
    int32_t index = -1;
    int32_t id = -1;
    uint16_t count = 0;
    uint8_t mark = 0;
};

class SavePlayData : public ImageSaveBlock<SavePlayData, 110248> {
public:
    static constexpr uint32_t kBit = 0x8;
    static constexpr const char* kName = "save_play_data";
    static constexpr uint8_t kFormatVersion = 18;
    static constexpr uint32_t kMoneyLimit = 999999999;
    static constexpr int32_t kGashaPointLimit = 20000;

    static constexpr size_t kMoney = 8;
    static constexpr size_t kTableA = 16;            // 128 x {int32 key, int32 value}
    static constexpr size_t kTableACount = 128;
    static constexpr size_t kCurrentSlot = 1040;
    static constexpr size_t kSlotCount = 1041;
    static constexpr int32_t kMaxAvatarSlots = 4;
    static constexpr size_t kSlotsInUse = 1042;      // bit n: avatar slot n in use
    static constexpr size_t kCardOrder = 1044;       // 10,240 x int16
    static constexpr size_t kCardMarks = 21524;      // 10,240 x uint8
    static constexpr int32_t kCardCount = 10240;
    static constexpr size_t kItemTable = 31764;      // 2,048 x {int16 order, uint16 count, uint8 mark, 1}
    static constexpr int32_t kItemCount = 2048;
    static constexpr size_t kItemEntry = 6;
    static constexpr size_t kListB = 44052;          // 4,096 x {int32 id, int16 a, int16 b}
    static constexpr size_t kListBCount = 4096;
    static constexpr size_t kPlayerName = 76820;     // 64 bytes
    static constexpr size_t kAvatarNames = 76884;    // 4 x 64 bytes
    static constexpr size_t kNameSize = 64;
    static constexpr size_t kGashaPoints = 77140;
    static constexpr size_t kSlotFlagWords = 77144;  // 4 x uint64, bits 0-11 the owned battle apps
    static constexpr size_t kSmallTable = 77176;     // 3 x {int32 key, int16 value, 2}
    static constexpr size_t kTableC = 77200;         // 4,096 x {int32 key, uint8 value, 3}
    static constexpr size_t kTableCCount = 4096;
    static constexpr size_t kBattleAppUnlockMask = 109968; // uint64
    static constexpr size_t kPlaySettings = 109992;
    static constexpr size_t kRewardBits = 109996;    // 250 bytes
    static constexpr size_t kRewardBitBytes = 250;

    SavePlayData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    // Copies, upgrades, restores the live play data and hands the play settings value to the root.
    void Deserialize(const uint8_t* bytes, uint32_t length) override;
    void Reset() override;

    // Live play data -> image.
    void StoreFromPlayData();
    // Image -> live play data.
    void RestoreToPlayData();

    // Card indices with an order number, sorted by it (rebuilt when marked dirty).
    const std::vector<int32_t>& RebuildCardOrder();
    // Accessories with a count, sorted by order number; missing numbers are handed out (rebuilt when
    // marked dirty; stays dirty while the accessory tables are not loaded).
    const std::vector<ItemOrderEntry>& RebuildItemOrder();
    void MarkCardOrderDirty() { m_cardOrderDirty = true; }
    bool IsCardOrderDirty() const { return m_cardOrderDirty; }
    void MarkItemOrderDirty() { m_itemOrderDirty = true; }
    int32_t NextCardNumber() const { return m_nextCardNumber; }
    int32_t NextItemNumber() const { return m_nextItemNumber; }

    // The card's new mark: avatar cards (not the twelve special cards) share the mark of index 0. 0 for
    // an index outside 0..10,239.
    uint8_t IsCardNew(int32_t cardIndex) const;
    void ClearCardNew(int32_t cardIndex);

    // The entry of the small keyed table with the key, else the first empty one (taking the key); null
    // when the table is full. Points into the image.
    uint8_t* FindOrAddSmallEntry(int32_t key);

    // The card's order number (-1 not owned; -1 outside the table) and setter.
    int16_t GetCardOrder(int32_t cardIndex) const;
    void SetCardOrder(int32_t cardIndex, int16_t order);
    void SetCardMark(int32_t cardIndex, uint8_t mark);
    // The accessory table entry of an index (0..2047): order, count, mark.
    ItemOrderEntry GetItem(int32_t itemIndex) const;
    int16_t GetItemOrder(int32_t itemIndex) const;
    void SetItem(int32_t itemIndex, int16_t order, uint16_t count, uint8_t mark);

    // The avatar slot in use: the current slot when below the slot count (at most 4), else 0.
    int32_t CurrentAvatarSlot() const {
        const int32_t slot = m_image.Data()[kCurrentSlot];
        return slot < AvatarSlotCount() ? slot : 0;
    }
    int32_t AvatarSlotCount() const {
        const int32_t count = m_image.Data()[kSlotCount];
        return count > kMaxAvatarSlots ? kMaxAvatarSlots : count;
    }

private:
    void Upgrade();
    void ResetCollection();

    std::vector<int32_t> m_cardOrder;
    int32_t m_nextCardNumber = 0;
    bool m_cardOrderDirty = true;
    std::vector<ItemOrderEntry> m_itemOrder;
    int32_t m_nextItemNumber = 0;
    bool m_itemOrderDirty = true;
};

// True when the player record holds a non-empty avatar name in its current avatar slot (false without
// a player record).
bool PlayerHasAvatarName();

} // namespace Vantor::Velk
