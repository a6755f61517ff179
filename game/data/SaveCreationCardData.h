#pragma once
// The creation card save block "save_creation_card_data" (994,416 bytes, bit 0x4): the player's blank
// cards (list A), edited cards (card records) and their layers (sub-entries), with the creation point
// pool and the edited-card capacity. Main thread only.

#include "game/data/SaveBlock.h"
#include "game/menu/cardedit/BlankCard.h"
#include "game/menu/cardedit/EditCardRecord.h"

#include <vector>

namespace Vantor::Velk {

class SaveCreationCardData : public ImageSaveBlock<SaveCreationCardData, 994416> {
public:
    static constexpr uint32_t kBit = 0x4;
    static constexpr const char* kName = "save_creation_card_data";
    static constexpr int32_t kStoredMarker = -9;
    static constexpr size_t kMarker = 0;
    static constexpr size_t kPointPool = 4;
    static constexpr size_t kCapacity = 8;
    static constexpr size_t kEditedFlag = 12;
    static constexpr size_t kListACount = 16;
    static constexpr size_t kCardCount = 20;
    static constexpr size_t kSubEntryCount = 24;
    static constexpr size_t kListA = 32;
    static constexpr size_t kListAEntry = 20;
    static constexpr size_t kListACapacity = 999;
    static constexpr size_t kCards = 20016;
    static constexpr size_t kCardSize = 264;
    static constexpr size_t kCardCapacity = 350;
    static constexpr size_t kSubEntries = 112416;
    static constexpr size_t kSubEntrySize = 24;
    static constexpr size_t kSubEntryCapacity = 36750;

    SaveCreationCardData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    // Copies the image, then rebuilds the live creation data (ReadCreationSaveData).
    void Deserialize(const uint8_t* bytes, uint32_t length) override;
    // Zeroes the image; marker -9, capacity 100.
    void Reset() override;

    // Blank cards -> list A (at most 999). Returns 1.
    int32_t StoreListA(const std::vector<BlankCard>& cards);
    // List A -> blank cards (the stored count, at most 999). Returns 1.
    int32_t RestoreListA(std::vector<BlankCard>* cards);
    // Edited cards -> card records and their layers -> sub-entries (at most 350 and 36,750). Returns 1.
    int32_t StoreCards(const std::vector<EditCardRecord>& cards);
    // Card records -> edited cards. 0 when a record's layers lie outside the stored sub-entries (or its
    // first index or count is negative): the cards appended before stay. 1 otherwise.
    int32_t RestoreCards(std::vector<EditCardRecord>* cards);

    // One card record at offset `at` of the image, for a card whose layers start at firstSub.
    void MakeCardRecord(size_t at, const EditCardRecord& card, int64_t firstSub, int32_t subCount);
    // The card record at offset `at` of the image, without its layers.
    EditCardRecord ReadCardRecord(size_t at) const;
};

} // namespace Vantor::Velk
