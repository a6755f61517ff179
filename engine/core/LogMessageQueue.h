#pragma once
// The message store of one log channel: the most recent texts, oldest first, at most 80.

#include "engine/core/Heap.h"
#include "engine/core/RecursiveLock.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

// Bounded queue of owned texts. Push may be called from any thread (it takes the queue's lock);
// the other operations take the same lock, which is re-entrant, so a caller may hold it around
// several calls.
class LogMessageQueue : public HeapObject {
public:
    static constexpr size_t kDefaultLimit = 80;

    // An empty queue with the limit of 80 texts and a free lock.
    LogMessageQueue() = default;
    LogMessageQueue(const LogMessageQueue&) = delete;
    LogMessageQueue& operator=(const LogMessageQueue&) = delete;

    // Appends a copy of the text; when the queue already holds the limit (or more), the oldest
    // text is dropped first.
    void Push(std::string_view text);

    // Empties the queue and destroys the removed texts; the limit stays.
    void Clear();

    // A copy of the texts, oldest first.
    std::vector<std::string> Messages() const;
    size_t Count() const;
    size_t Limit() const { return m_limit; }

    // The lock that guards the queue (the channel's lock).
    RecursiveLock& Lock() const { return m_lock; }

private:
    mutable RecursiveLock m_lock;
    std::deque<std::string> m_texts;
    size_t m_limit = kDefaultLimit;
};

} // namespace Vantor
