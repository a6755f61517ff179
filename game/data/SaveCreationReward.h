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

    // The creation reward fields, in block order.
    static constexpr size_t kCardEditClaimed = 4;     // uint32, bit = card-edit reward row
    static constexpr size_t kMissionEditClaimed = 8;  // uint64
    static constexpr size_t kMissionPlayClaimed = 16; // uint64
    static constexpr size_t kCardEditCounters = 24;   // 4 x int16, by rarity group
    static constexpr size_t kMissionEditCounters = 32; // 6 x int16, by difficulty
    static constexpr size_t kMissionPlayCounters = 44; // 6 x int16, by difficulty
    static constexpr size_t kExtraCounters = 56;      // X, Y, Z: 3 x int16
    static constexpr size_t kTotals = 64;             // T1, T2: 2 x int32
    static constexpr size_t kBaselines = 72;          // B1, B2: 2 x int32
    static constexpr int32_t kCardEditGroups = 4;
    static constexpr int32_t kDifficulties = 6;

    // Counters (16-bit, read signed); an index outside gives 0 and writes nothing.
    int32_t GetCardEditCounter(int32_t group) const { return Counter(kCardEditCounters, group, kCardEditGroups); }
    int32_t GetMissionEditCounter(int32_t difficulty) const {
        return Counter(kMissionEditCounters, difficulty, kDifficulties);
    }
    int32_t GetMissionPlayCounter(int32_t difficulty) const {
        return Counter(kMissionPlayCounters, difficulty, kDifficulties);
    }
    // X, Y, Z (0..2).
    int32_t GetExtraCounter(int32_t index) const { return Counter(kExtraCounters, index, 3); }
    void SetCardEditCounter(int32_t group, int32_t value) { SetCounter(kCardEditCounters, group, kCardEditGroups, value); }
    void SetMissionEditCounter(int32_t difficulty, int32_t value) {
        SetCounter(kMissionEditCounters, difficulty, kDifficulties, value);
    }
    void SetMissionPlayCounter(int32_t difficulty, int32_t value) {
        SetCounter(kMissionPlayCounters, difficulty, kDifficulties, value);
    }
    void SetExtraCounter(int32_t index, int32_t value) { SetCounter(kExtraCounters, index, 3, value); }
    // T1, T2 (0, 1) and their claimed baselines B1, B2.
    int32_t GetTotal(int32_t index) const { return Word(kTotals, index); }
    void SetTotal(int32_t index, int32_t value) { SetWord(kTotals, index, value); }
    int32_t GetBaseline(int32_t index) const { return Word(kBaselines, index); }
    void SetBaseline(int32_t index, int32_t value) { SetWord(kBaselines, index, value); }
    // Claimed bits of a reward kind (0 card edit: 32 bits, 1 mission edit, 2 mission play: 64 bits).
    uint64_t GetClaimedBits(int32_t kind) const;
    void SetClaimedBits(int32_t kind, uint64_t bits);

private:
    int32_t Counter(size_t at, int32_t index, int32_t count) const {
        return index >= 0 && index < count ? m_image.Get<int16_t>(at + static_cast<size_t>(index) * 2) : 0;
    }
    void SetCounter(size_t at, int32_t index, int32_t count, int32_t value) {
        if (index >= 0 && index < count) {
            m_image.Set<int16_t>(at + static_cast<size_t>(index) * 2, static_cast<int16_t>(value));
        }
    }
    int32_t Word(size_t at, int32_t index) const {
        return index >= 0 && index < 2 ? m_image.Get<int32_t>(at + static_cast<size_t>(index) * 4) : 0;
    }
    void SetWord(size_t at, int32_t index, int32_t value) {
        if (index >= 0 && index < 2) {
            m_image.Set<int32_t>(at + static_cast<size_t>(index) * 4, value);
        }
    }
};

} // namespace Vantor::Velk
