#pragma once
// The creation mission save block "save_creation_mission_data" (289,200 bytes, bit 0x2, version 123 at
// byte 0): fifty mission slots written by the block's fifty live missions, four text tables and a tail
// of values. Main thread only.

#include "game/data/SaveBlock.h"
#include "game/menu/missionedit/CreationMissionData.h"

#include <array>
#include <memory>
#include <string>

namespace Vantor::Velk {

class SaveCreationMissionData : public ImageSaveBlock<SaveCreationMissionData, 289200, 123> {
public:
    static constexpr uint32_t kBit = 0x2;
    static constexpr const char* kName = "save_creation_mission_data";
    static constexpr size_t kMissionCount = 50;
    static constexpr size_t kSlots = 16;
    static constexpr size_t kTextM1 = 231216; // 20 x 28
    static constexpr size_t kTextM2 = 231776; // 20 x 64
    static constexpr size_t kTextM3 = 233056; // 1,000 x 28
    static constexpr size_t kTextM4 = 261056; // 1,000 x 28
    static constexpr size_t kTail = 289056;

    SaveCreationMissionData();
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    void Reset() override;
    // Without a load error: every live mission reads itself from its slot.
    void OnLoaded() override;

    // Index 0..49: the live mission takes the given mission's image and writes it into its slot.
    void StoreMission(const CreationMissionData& mission, int32_t index);
    CreationMissionData* GetMission(int32_t index);

    // Text tables: get gives the text up to its first zero (empty outside the range); set keeps at most
    // the field size minus 1 bytes (outside the range nothing changes).
    std::string GetTextM1(int32_t index) const { return GetTableText(kTextM1, 20, 28, index); }
    std::string GetTextM2(int32_t index) const { return GetTableText(kTextM2, 20, 64, index); }
    std::string GetTextM3(int32_t index) const { return GetTableText(kTextM3, 1000, 28, index); }
    std::string GetTextM4(int32_t index) const { return GetTableText(kTextM4, 1000, 28, index); }
    void SetTextM1(int32_t index, const std::string& text) { SetTableText(kTextM1, 20, 28, index, text); }
    void SetTextM2(int32_t index, const std::string& text) { SetTableText(kTextM2, 20, 64, index, text); }
    void SetTextM3(int32_t index, const std::string& text) { SetTableText(kTextM3, 1000, 28, index, text); }
    void SetTextM4(int32_t index, const std::string& text) { SetTableText(kTextM4, 1000, 28, index, text); }

    // The creation unlock's play counter and its list of 32 unlocked ids (0 = a free entry).
    static constexpr size_t kPlayCounter = kTail;
    static constexpr size_t kUnlockedIds = kTail + 4;
    static constexpr int32_t kUnlockedIdCount = 32;
    int32_t GetPlayCounter() const { return m_image.Get<int32_t>(kPlayCounter); }
    void SetPlayCounter(int32_t value) { m_image.Set<int32_t>(kPlayCounter, value); }
    // 0 outside the list.
    int32_t GetUnlockedId(int32_t index) const {
        return index >= 0 && index < kUnlockedIdCount ? m_image.Get<int32_t>(kUnlockedIds + static_cast<size_t>(index) * 4)
                                                      : 0;
    }
    void SetUnlockedId(int32_t index, int32_t id) {
        if (index >= 0 && index < kUnlockedIdCount) {
            m_image.Set<int32_t>(kUnlockedIds + static_cast<size_t>(index) * 4, id);
        }
    }

private:
    std::string GetTableText(size_t table, int32_t count, size_t size, int32_t index) const;
    void SetTableText(size_t table, int32_t count, size_t size, int32_t index, const std::string& text);

    std::array<std::unique_ptr<CreationMissionData>, kMissionCount> m_missions;
};

} // namespace Vantor::Velk
