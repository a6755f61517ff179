#pragma once
// The record of the play in progress: whether a play runs (the game-flow events start and end it),
// its per-play counters and the avatar mode, and the fields it writes into the player session's
// requests to the card service. One instance (GetInstance) while it exists, created by the game
// root. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

// The stamp of a card service request: slot and level, two play values, the avatar mode and two
// values of the player's licence record.
struct PlayRequestFields {
    uint32_t slot = 0;
    uint32_t level = 0;
    uint32_t statusA = 0;
    uint32_t statusB = 0;
    uint32_t avatarMode = 0;
    uint64_t licenseValueA = 0;
    uint64_t licenseValueB = 0;
};

class CurrentPlayRecord {
public:
    // The avatar mode after construction and after Reset.
    static constexpr int32_t kDefaultAvatarMode = 2;
    // The first play value of a request stamped without a player session.
    static constexpr uint32_t kNoPlayer = 9999;

    CurrentPlayRecord();
    ~CurrentPlayRecord();
    CurrentPlayRecord(const CurrentPlayRecord&) = delete;
    CurrentPlayRecord& operator=(const CurrentPlayRecord&) = delete;

    static CurrentPlayRecord* GetInstance();

    // Clears the per-play counters, records the series index, then Reset.
    void Begin(int32_t seriesIndex);
    // Clears active, sets the avatar mode back to 2, then sets active. The event code has no
    // effect. Returns false.
    bool Reset(int32_t eventCode);
    // Writes first, second, 0 (9999 without a player session), 0, the avatar mode and the two
    // 7-bit licence values of the player (each as its low 8 bits; 0 without a licence record).
    void FillRequestFields(PlayRequestFields& fields, uint32_t first, uint32_t second) const;

    uint8_t active = 0;
    int32_t avatarMode = kDefaultAvatarMode;
    int32_t seriesIndex = -1;
    int32_t battles = 0;
    int32_t wins = 0;
};

} // namespace Vantor::Velk
