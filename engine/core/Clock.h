#pragma once
// An application clock on the performance counter: running time without pauses and the time
// between ticks. Not thread-safe: each clock belongs to the thread that ticks it.

#include <cstdint>

namespace Vantor {

class Clock {
public:
    // A new clock is in the reset state: paused, every counter and time 0.
    Clock() = default;

    // When running: delta = seconds since the last tick, and the tick is remembered. Then the
    // running time is brought up to date (frozen at the pause start while paused).
    void Tick();
    // When running: stops the clock; delta becomes 0.
    void Pause();
    // When paused: the paused span is added to the paused total and to the last tick, so the
    // next delta does not include it; the clock runs again.
    void Resume();
    // Paused, every counter and time 0. Followed by Resume, the clock restarts at time 0.
    void Reset();

    bool IsPaused() const { return m_paused != 0; }
    // Running time in seconds, as of the last tick.
    float GetTime() const { return m_time; }
    // Seconds between the last two ticks; 0 while paused.
    float GetDelta() const { return m_delta; }

    int64_t GetPausedTotal() const { return m_pausedTotal; }
    int64_t GetPauseStart() const { return m_pauseStart; }
    int64_t GetLastTick() const { return m_lastTick; }

private:
    int32_t m_paused = 1;
    int64_t m_pausedTotal = 0; // performance-counter counts
    int64_t m_pauseStart = 0;
    int64_t m_lastTick = 0;
    float m_time = 0.0f;
    float m_delta = 0.0f;
};

} // namespace Vantor
