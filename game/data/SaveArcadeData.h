#pragma once
// The arcade save block "save_arcade_data" (6,730 bytes, bit 0x20): format byte 13, then the licence
// and progress records. An image whose first byte is not 13 is replaced by a reset image.

#include "game/data/PlayerRecord.h"
#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

class SaveArcadeData : public ImageSaveBlock<SaveArcadeData, PlayerRecord::kImageSize> {
public:
    static constexpr uint32_t kBit = 0x20;
    static constexpr const char* kName = "save_arcade_data";
    static constexpr uint8_t kFormat = 13;

    SaveArcadeData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    void Deserialize(const uint8_t* bytes, uint32_t length) override {
        m_image.CopyIn(bytes, length);
        if (m_image.Get<uint8_t>(0) != kFormat) {
            Reset();
        }
    }
    // Format byte 13, then the reset licence and progress records.
    void Reset() override {
        m_image.Zero();
        m_image.Set<uint8_t>(0, kFormat);
        PlayerRecord::ResetImage(m_image.Data());
    }
};

} // namespace Vantor::Velk
