#pragma once
// The title save block "save_titre_data" (100 bytes, bit 0x1000, version 5 at byte 0), with a changed
// flag that serialising clears.

#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

class SaveTitreData : public ImageSaveBlock<SaveTitreData, 100, 5> {
public:
    static constexpr uint32_t kBit = 0x1000;
    static constexpr const char* kName = "save_titre_data";

    SaveTitreData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    void Serialize(uint8_t* destination) override;
    void Reset() override;

    bool changed = false; // not saved
};

} // namespace Vantor::Velk
