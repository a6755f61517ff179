#pragma once
// The patch0 save block "save_patch0_data" (532 bytes, bit 0x2000): the 32 BGM scene entries and two
// bit sets. An image of internal version 1 is raised to version 2 on load. Main thread only.

#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

// One BGM scene entry: the player's choice for a scene.
struct BgmSceneEntry {
    int32_t kind = -1;
    int32_t cue = -1;
    uint8_t flags = 0;
};

class SavePatch0Data : public ImageSaveBlock<SavePatch0Data, 532> {
public:
    static constexpr uint32_t kBit = 0x2000;
    static constexpr const char* kName = "save_patch0_data";
    static constexpr int32_t kVersion = 2;
    static constexpr size_t kBgmEntries = 4;
    static constexpr size_t kBgmEntryCount = 32;
    static constexpr size_t kBgmEntrySize = 12;
    static constexpr size_t kBitSetA = 420; // 128 bits
    static constexpr size_t kBitSetB = 436; // 256 bits

    SavePatch0Data() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    void Deserialize(const uint8_t* bytes, uint32_t length) override;
    void Reset() override;

    // BGM entry n (0..31); the empty entry outside.
    BgmSceneEntry GetBgmEntry(int32_t n) const;
    // Sets BGM entry n (0..31; others ignored).
    void SetBgmEntry(int32_t n, const BgmSceneEntry& entry);
    // False outside 0..31; entries 9 and 10 follow the creation data's mode byte (1 and 2); others bit 0
    // of the entry's flags.
    bool GetEntryFlag(int32_t n) const;
    // True above 127, else bit n of set A.
    bool TestBitSetA(uint32_t n) const;
    // Sets bit n of set B; n outside 0..255 is ignored.
    void SetBitSetB(int32_t n);
    bool TestBitSetB(int32_t n) const;
};

// The entry paired with n on the BGM settings screen: 3<->4, 5<->6, 7<->8, 9<->10; -1 for others.
int32_t GetPairedEntryIndex(int32_t n);

} // namespace Vantor::Velk
