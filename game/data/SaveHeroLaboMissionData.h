#pragma once
// The hero lab mission save block "save_herolabo_mission_data" (304 bytes, bit 0x100): five entries of
// the first table and twenty of the second, each {16-bit id, 2 unused, 32-bit mark, 32-bit value}.

#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

class SaveHeroLaboMissionData : public ImageSaveBlock<SaveHeroLaboMissionData, 304> {
public:
    static constexpr uint32_t kBit = 0x100;
    static constexpr const char* kName = "save_herolabo_mission_data";
    static constexpr size_t kFirstTable = 4;
    static constexpr size_t kFirstCount = 5;
    static constexpr size_t kSecondTable = 64;
    static constexpr size_t kSecondCount = 20;
    static constexpr size_t kEntrySize = 12;

    SaveHeroLaboMissionData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    // Internal version 2; every entry {id 0, mark 1, value 0}.
    void Reset() override;

    // First table: any mark set. Second table: any mark set among the first 8, 17 or 20 entries, the
    // limit set by the first entry whose value is 0 (below 8: 8; below 17: 17; else or none: 20).
    bool HasMarkedEntry(bool secondTable) const;
};

} // namespace Vantor::Velk
