#pragma once
// The play-data front, as far as the play time goes: one frame counter (1/60 s) per avatar slot. The game
// data manager owns the one instance (re-created for a new avatar), fills it from the common save block at
// start-up and counts a frame of the current slot every frame. The constructor makes it the process-wide
// instance (GetInstance); the destructor clears it. Main thread only.

#include <array>
#include <map>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

// Minutes shown beside the hours of a play time: below 216,000,000 frames (counter / 60 mod 3600) / 60;
// from there on the minutes beyond 999 hours, (counter / 60 - 3,596,400) / 60.
uint32_t PlayTimeMinutes(uint64_t counter);

class PlayDataFront {
public:
    static constexpr int32_t kSlotCount = 4;
    // The counter stops growing here (999 hours and 99 "minutes").
    static constexpr uint64_t kPlayTimeLimit = 216140400;

    PlayDataFront();
    ~PlayDataFront();
    PlayDataFront(const PlayDataFront&) = delete;
    PlayDataFront& operator=(const PlayDataFront&) = delete;

    // The process-wide instance, or null.
    static PlayDataFront* GetInstance();

    // The slot the current-slot operations use: the live play record's current slot when it is below its
    // slot count, else slot 0 (also without avatar data).
    static int32_t CurrentSlot();

    // Counter of a slot (0..3); 0 outside.
    uint64_t GetPlayTime(int32_t slot) const;
    // Sets a slot's counter (0..3; other slots are ignored).
    void SetPlayTime(int32_t slot, uint64_t frames);
    // One more frame for the current slot, up to kPlayTimeLimit.
    void CountFrame();
    // "H:MM" of the current slot: hours = counter / 216000, or 999 from 216,000,000 frames on; minutes by
    // PlayTimeMinutes.
    void FormatPlayTime(std::string* out) const;

    // An item whose effect lasts for a number of battles.
    struct ActiveBattleItem {
        int32_t itemId = 0;
        uint8_t count = 0;
        uint8_t remainingBattles = 1;
        float param = 0.0f;
        std::string abilityName;
    };

    // Lowers every active battle item's remaining battles by one and removes the items that reach 0 or
    // were at 0 (one play has passed).
    void ExpireActiveBattleItems();

    // Shop item flags by shop item id.
    std::map<int32_t, uint8_t> shopItemFlags;
    // Active battle items by item sub-category.
    std::map<int32_t, ActiveBattleItem> activeBattleItems;

private:
    std::array<uint64_t, kSlotCount> m_playTimes{};
};

} // namespace Vantor::Velk
