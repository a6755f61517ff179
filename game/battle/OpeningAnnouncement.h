#pragma once
// The opening announcement of a battle as the flow scenes drive it: shown for both players, then
// played out; finished once it has played out. State 0 idle, 1 shown, 2 playing out. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class OpeningAnnouncement {
public:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kShown = 1;
    static constexpr int32_t kPlayingOut = 2;

    // Shows the announcement for both players (the count of shows is kept for the battle's checks).
    void Show() {
        state = kShown;
        ++shows;
    }
    // Plays both layouts out.
    void PlayOut() { ++playOuts; }
    bool IsFinished() const { return state != kShown; }

    int32_t state = kIdle;
    int32_t shows = 0;
    int32_t playOuts = 0;
};

} // namespace Vantor::Velk
