#include "platform/os/OsHarness.h"

namespace Platform::Os::Harness {

namespace {

constexpr int64_t kTicksPerMillisecond = 10000;

} // namespace

ManualClock::ManualClock(uint64_t fileTime) : m_fileTime(fileTime) {}

int64_t ManualClock::PerformanceCounter() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_counter;
}

void ManualClock::Sleep(uint32_t milliseconds) {
    std::lock_guard<std::mutex> guard(m_mutex);
    const int64_t ticks = milliseconds == 0 ? 1 : static_cast<int64_t>(milliseconds) * kTicksPerMillisecond;
    m_counter += ticks;
    m_fileTime += static_cast<uint64_t>(ticks);
    m_slept += milliseconds;
}

uint64_t ManualClock::SystemFileTime() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_fileTime;
}

void ManualClock::AdvanceTicks(int64_t ticks) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_counter += ticks;
    m_fileTime += static_cast<uint64_t>(ticks);
}

void ManualClock::AdvanceMilliseconds(int64_t ms) {
    AdvanceTicks(ms * kTicksPerMillisecond);
}

void ManualClock::SetFileTime(uint64_t fileTime) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_fileTime = fileTime;
}

uint64_t ManualClock::TotalSleptMilliseconds() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_slept;
}

} // namespace Platform::Os::Harness
