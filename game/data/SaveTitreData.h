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

    // Field offsets: 8-bit counters, the best online rank (255 none), 16-bit counters, bit words.
    static constexpr size_t kWishes = 4;
    static constexpr size_t kMissionPlays = 5;
    static constexpr size_t kMissionBattles = 6;
    static constexpr size_t kBestRank = 8;
    static constexpr size_t kSavedCards = 9;
    static constexpr size_t kOnlineResults = 10;
    static constexpr size_t kTeamBonusBattles = 11;
    static constexpr size_t kOnlineBattles = 14;
    static constexpr size_t kWornTitle = 16;
    static constexpr size_t kScoreBonusA = 18;
    static constexpr size_t kScoreBonusB = 20;
    static constexpr size_t kScoreBonusC = 22;
    static constexpr size_t kCompletionBits = 24;
    static constexpr size_t kMissionClearBits = 28;
    static constexpr size_t kOnlineAchievementBits = 32;
    static constexpr size_t kOwnedTitles = 36;
    static constexpr size_t kNewTitles = 64;
    static constexpr size_t kRaceBattles = 92;
};

} // namespace Vantor::Velk
