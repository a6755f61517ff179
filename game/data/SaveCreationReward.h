#pragma once
// The creation reward save block "save_creation_reward" (88 bytes, bit 0x200, version 115 at byte 0).

#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

class SaveCreationReward : public ImageSaveBlock<SaveCreationReward, 88, 115> {
public:
    static constexpr uint32_t kBit = 0x200;
    static constexpr const char* kName = "save_creation_reward";

    SaveCreationReward() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    // Version 115, zeros, and the 64-bit value at 80 := -1.
    void Reset() override;
};

} // namespace Vantor::Velk
