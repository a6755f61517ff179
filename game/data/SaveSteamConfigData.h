#pragma once
// The platform configuration save block "save_steam_config_data" (3,912 bytes, bit 0x2000000): format
// number 4, two keyboard binding sets and the pad bindings, each 60 entries of {64-bit game action,
// 32-bit value, 4 unused}, then a reserved tail. Stored and reset here; the bindings keep their own
// defaults.

#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

class SaveSteamConfigData : public ImageSaveBlock<SaveSteamConfigData, 3912> {
public:
    static constexpr uint32_t kBit = 0x2000000;
    static constexpr const char* kName = "save_steam_config_data";
    static constexpr int32_t kFormat = 4;
    static constexpr size_t kKeyboardSet0 = 8;
    static constexpr size_t kKeyboardSet1 = 968;
    static constexpr size_t kPadSet = 1928;

    SaveSteamConfigData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    void Reset() override {
        m_image.Zero();
        m_image.Set<int32_t>(0, kFormat);
    }
};

} // namespace Vantor::Velk
