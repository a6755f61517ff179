#include "engine/core/LogMessageQueue.h"

namespace Vantor {

void LogMessageQueue::Push(std::string_view text) {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (m_texts.size() >= m_limit && !m_texts.empty()) {
        m_texts.pop_front();
    }
    m_texts.emplace_back(text);
}

void LogMessageQueue::Clear() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    std::deque<std::string> removed;
    removed.swap(m_texts);
}

std::vector<std::string> LogMessageQueue::Messages() const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    return std::vector<std::string>(m_texts.begin(), m_texts.end());
}

size_t LogMessageQueue::Count() const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    return m_texts.size();
}

} // namespace Vantor
