#pragma once
// The licence save block "save_license_data" (8 bytes, bit 0x800, version 1 at byte 0).

#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

class SaveLicenseData : public ImageSaveBlock<SaveLicenseData, 8, 1> {
public:
    static constexpr uint32_t kBit = 0x800;
    static constexpr const char* kName = "save_license_data";

    SaveLicenseData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    void Reset() override {
        m_image.Set<int32_t>(0, GetCurrentVersion());
        m_image.Set<int32_t>(4, 0);
    }
};

} // namespace Vantor::Velk
