#include "engine/core/input/Stopwatch.h"

#include "platform/os/Clock.h"

namespace Vantor {

namespace {

// A counter difference as the unsigned 64-bit value it wraps to, in seconds.
float StopwatchSeconds(int64_t from, int64_t to, uint64_t frequency) {
    const uint64_t ticks = static_cast<uint64_t>(to) - static_cast<uint64_t>(from);
    return static_cast<float>(ticks) / static_cast<float>(frequency);
}

} // namespace

void Stopwatch::Resume() {
    if (m_stopped == 0) {
        return;
    }
    const int64_t now = Platform::Os::QueryPerformanceCounter();
    const int64_t pausedFor = now - m_stop;
    m_start += pausedFor;
    m_last += pausedFor;
    m_stop = 0;
    m_stopped = 0;
}

void Stopwatch::Pause() {
    if (m_stopped != 0) {
        return;
    }
    m_stop = Platform::Os::QueryPerformanceCounter();
    m_stopped = 1;
}

float Stopwatch::Tick() {
    const uint64_t frequency = static_cast<uint64_t>(Platform::Os::QueryPerformanceFrequency());
    if (frequency == 0) {
        return m_delta; // no clock: nothing can be measured
    }
    int64_t now = m_stop;
    if (m_stopped == 0) {
        now = Platform::Os::QueryPerformanceCounter();
        m_delta = StopwatchSeconds(m_last, now, frequency);
        m_last = now;
    }
    m_elapsed = StopwatchSeconds(m_start, now, frequency);
    return m_delta;
}

} // namespace Vantor
