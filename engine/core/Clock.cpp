#include "engine/core/Clock.h"

#include "platform/os/Clock.h"

namespace Vantor {

void Clock::Tick() {
    const int64_t now = Platform::Os::QueryPerformanceCounter();
    const double frequency = static_cast<double>(Platform::Os::QueryPerformanceFrequency());
    if (m_paused == 0) {
        m_delta = static_cast<float>(static_cast<double>(now - m_lastTick) / frequency);
        m_lastTick = now;
    }
    const int64_t end = m_paused != 0 ? m_pauseStart : now;
    m_time = static_cast<float>(static_cast<double>(end - m_pausedTotal) / frequency);
}

void Clock::Pause() {
    if (m_paused == 0) {
        m_paused = 1;
        m_pauseStart = Platform::Os::QueryPerformanceCounter();
        m_delta = 0.0f;
    }
}

void Clock::Resume() {
    if (m_paused != 0) {
        const int64_t span = Platform::Os::QueryPerformanceCounter() - m_pauseStart;
        m_pausedTotal += span;
        m_lastTick += span;
        m_pauseStart = 0;
        m_paused = 0;
    }
}

void Clock::Reset() {
    m_paused = 1;
    m_pausedTotal = 0;
    m_pauseStart = 0;
    m_lastTick = 0;
    m_time = 0.0f;
    m_delta = 0.0f;
}

} // namespace Vantor
