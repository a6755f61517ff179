#include "engine/core/input/FrameStopwatch.h"

#include "platform/os/Clock.h"

namespace Vantor {

void FrameStopwatch::Resume() {
    if (!m_paused) {
        return;
    }
    const int64_t now = Platform::Os::QueryPerformanceCounter();
    const int64_t pausedFor = now - m_pausedAt;
    m_start += pausedFor;
    m_previous += pausedFor;
    m_pausedAt = 0;
    m_paused = false;
}

void FrameStopwatch::Pause() {
    if (m_paused) {
        return;
    }
    m_pausedAt = Platform::Os::QueryPerformanceCounter();
    m_paused = true;
}

float FrameStopwatch::Tick() {
    if (m_paused) {
        return m_lastDelta;
    }
    const int64_t now = Platform::Os::QueryPerformanceCounter();
    const int64_t frequency = Platform::Os::QueryPerformanceFrequency();
    if (frequency > 0) {
        m_lastDelta = static_cast<float>(static_cast<double>(now - m_previous) / static_cast<double>(frequency));
    }
    m_previous = now;
    return m_lastDelta;
}

} // namespace Vantor
