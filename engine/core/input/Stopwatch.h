#pragma once
// Real time on the performance counter: owners tick it once a frame and read the seconds since the
// start and since the previous tick. A plain value embedded in its owner.

#include <cstdint>

namespace Vantor {

class Stopwatch {
public:
    // A new stopwatch is paused with all counters 0.
    Stopwatch() = default;

    // Resumes a paused stopwatch: the start and previous-tick counters move forward by the time
    // spent paused and the stop counter becomes 0. Nothing when running.
    void Resume();
    // Pauses a running stopwatch at the current counter (the stop counter). Nothing when paused.
    void Pause();

    // Running: now = the counter, delta = (now - previous tick) / frequency, previous tick = now.
    // Paused: now = the stop counter and delta keeps its value. Then elapsed = (now - start) /
    // frequency. Differences and the frequency convert as unsigned 64-bit values (a negative
    // difference wraps); the divisions are in single precision. Returns the delta in seconds.
    float Tick();

    bool IsPaused() const { return m_stopped != 0; }
    float GetDelta() const { return m_delta; }
    float GetElapsed() const { return m_elapsed; }
    int64_t GetStartCounter() const { return m_start; }
    int64_t GetStopCounter() const { return m_stop; }
    int64_t GetPreviousTickCounter() const { return m_last; }

private:
    int32_t m_stopped = 1;
    int64_t m_start = 0;
    int64_t m_stop = 0;
    int64_t m_last = 0;
    float m_elapsed = 0.0f;
    float m_delta = 0.0f;
};

} // namespace Vantor
