#pragma once
// The network save block "save_network_data" (68 bytes, bit 0x400, version 1 at byte 0): the save
// data id the game server hands out, a NUL-terminated text of at most 63 characters in the 64 bytes
// from byte 4.

#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

class SaveNetworkData : public ImageSaveBlock<SaveNetworkData, 68, 1> {
public:
    static constexpr uint32_t kBit = 0x400;
    static constexpr const char* kName = "save_network_data";
    static constexpr size_t kSaveDataIdOffset = 4;
    static constexpr size_t kSaveDataIdSize = 64;
    static constexpr size_t kSaveDataIdMaxLength = kSaveDataIdSize - 1;

    SaveNetworkData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    void Reset() override {
        m_image.Zero();
        m_image.Set<int32_t>(0, GetCurrentVersion());
    }

    // The stored save data id ("" when none).
    std::string GetSaveDataId() const { return m_image.GetText(kSaveDataIdOffset, kSaveDataIdSize); }
    // Stores the id, cut to 63 characters.
    void SetSaveDataId(std::string_view id) { m_image.SetText(kSaveDataIdOffset, kSaveDataIdSize, id); }
};

} // namespace Vantor::Velk
