#pragma once
// A performance-counter stopwatch that measures the time between frames. Main thread only.

#include <cstdint>

namespace Vantor {

class FrameStopwatch {
public:
    // A new stopwatch is paused with all counters 0.
    FrameStopwatch() = default;

    // Resumes a paused stopwatch: the start and previous-tick counters move forward by the time
    // spent paused and the pause counter becomes 0. Nothing when running.
    void Resume();
    // Pauses a running stopwatch at the current counter. Nothing when paused.
    void Pause();

    // Running: delta = (counter now - counter at the previous tick) / counter frequency, previous
    // tick = now, and the delta is kept as the last delta. Paused: nothing happens. Returns the last
    // delta in seconds.
    float Tick();

    bool IsPaused() const { return m_paused; }
    float GetLastDelta() const { return m_lastDelta; }
    int64_t GetStartCounter() const { return m_start; }
    int64_t GetPreviousTickCounter() const { return m_previous; }
    int64_t GetPauseCounter() const { return m_pausedAt; }

private:
    bool m_paused = true;
    int64_t m_start = 0;
    int64_t m_previous = 0;
    int64_t m_pausedAt = 0;
    float m_lastDelta = 0.0f;
};

} // namespace Vantor
