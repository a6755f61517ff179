#pragma once
// Per-play statistics. One instance (GetInstance) while it exists, created by the game root. Main
// thread only.

#include <cstdint>

namespace Vantor::Velk {

class PlayStats {
public:
    PlayStats();
    ~PlayStats();
    PlayStats(const PlayStats&) = delete;
    PlayStats& operator=(const PlayStats&) = delete;

    static PlayStats* GetInstance();

    // Clears the per-play counters, records the series index and sets active := 1.
    void Begin(int32_t seriesIndex);

    uint8_t active = 0;
    int32_t seriesIndex = -1;
    int32_t battles = 0;
    int32_t wins = 0;
};

} // namespace Vantor::Velk
