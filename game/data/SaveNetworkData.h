#pragma once
// The network save block "save_network_data" (68 bytes, bit 0x400, version 1 at byte 0).

#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

class SaveNetworkData : public ImageSaveBlock<SaveNetworkData, 68, 1> {
public:
    static constexpr uint32_t kBit = 0x400;
    static constexpr const char* kName = "save_network_data";

    SaveNetworkData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    void Reset() override {
        m_image.Zero();
        m_image.Set<int32_t>(0, GetCurrentVersion());
    }
};

} // namespace Vantor::Velk
