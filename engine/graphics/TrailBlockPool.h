#pragma once
// A fixed-capacity pool that hands out runs of consecutive records, first fit by address. One block
// of the engine heap holds the records and one range node per record; free ranges are kept in
// address order and merged with their neighbours when a run comes back. Nothing is allocated after
// Reset. No lock: the owner serialises the calls.

#include "engine/core/BlockPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace Vantor {

template <class T> class TrailBlockPool {
    static_assert(std::is_trivially_destructible_v<T>, "pool records are dropped without a destructor");

public:
    TrailBlockPool() = default;
    ~TrailBlockPool() { Release(); }
    TrailBlockPool(const TrailBlockPool&) = delete;
    TrailBlockPool& operator=(const TrailBlockPool&) = delete;

    // Frees the old storage and makes room for `capacity` records with one free range over all of
    // them (none for a capacity of 0 or below). False when the storage cannot be had (capacity 0).
    // The storage, records then one range node per record, is reserved through BlockPoolStorage.
    bool Reset(int32_t capacity) {
        Release();
        if (capacity <= 0) {
            return true;
        }
        const size_t count = static_cast<size_t>(capacity);
        const BlockPoolLayout layout{sizeof(T) + sizeof(Range), count, 16};
        if (m_storage.Reserve(layout) == 0) {
            return false;
        }
        m_block = static_cast<uint8_t*>(m_storage.storage);
        std::memset(m_block, 0, m_storage.size);
        m_records = reinterpret_cast<T*>(m_block);
        m_ranges = reinterpret_cast<Range*>(m_block + count * sizeof(T));
        m_capacity = capacity;
        for (int32_t i = 0; i < capacity; ++i) {
            new (&m_ranges[i]) Range();
        }
        m_ranges[0].count = capacity;
        m_ranges[0].active = true;
        m_freeHead = 0;
        return true;
    }

    // Gives the storage back; capacity 0.
    void Release() {
        m_storage.Release();
        m_block = nullptr;
        m_records = nullptr;
        m_ranges = nullptr;
        m_capacity = 0;
        m_inUse = 0;
        m_peak = 0;
        m_freeHead = -1;
        m_usedHead = -1;
        m_cursor = 0;
    }

    // The first of n consecutive fresh records (value-initialised), or null when n is 0 or below or
    // no free range holds n records.
    T* Take(int32_t n) {
        if (n <= 0) {
            return nullptr;
        }
        int32_t free = m_freeHead;
        while (free >= 0 && m_ranges[free].count < n) {
            free = m_ranges[free].next;
        }
        if (free < 0) {
            return nullptr;
        }
        int32_t used;
        if (m_ranges[free].count == n) {
            Unlink(m_freeHead, free);
            used = free;
        } else {
            used = FindUnusedRange();
            if (used < 0) {
                return nullptr;
            }
            m_ranges[used].first = m_ranges[free].first;
            m_ranges[used].count = n;
            m_ranges[used].active = true;
            m_ranges[free].first += n;
            m_ranges[free].count -= n;
        }
        m_ranges[used].previous = -1;
        m_ranges[used].next = m_usedHead;
        if (m_usedHead >= 0) {
            m_ranges[m_usedHead].previous = used;
        }
        m_usedHead = used;
        m_inUse += n;
        m_peak = std::max(m_peak, m_inUse);
        T* first = &m_records[m_ranges[used].first];
        for (int32_t i = 0; i < n; ++i) {
            new (&first[i]) T();
        }
        return first;
    }

    // Returns the run that starts at `first`; a pointer that starts no run handed out is ignored.
    void Give(T* first) {
        int32_t used = m_usedHead;
        while (used >= 0 && &m_records[m_ranges[used].first] != first) {
            used = m_ranges[used].next;
        }
        if (used < 0 || first == nullptr) {
            return;
        }
        Unlink(m_usedHead, used);
        m_inUse -= m_ranges[used].count;
        // Insert by address into the free list, merging with the neighbours it touches.
        int32_t before = -1;
        int32_t after = m_freeHead;
        while (after >= 0 && m_ranges[after].first < m_ranges[used].first) {
            before = after;
            after = m_ranges[after].next;
        }
        m_ranges[used].previous = before;
        m_ranges[used].next = after;
        if (before >= 0) {
            m_ranges[before].next = used;
        } else {
            m_freeHead = used;
        }
        if (after >= 0) {
            m_ranges[after].previous = used;
        }
        if (after >= 0 && m_ranges[used].first + m_ranges[used].count == m_ranges[after].first) {
            m_ranges[used].count += m_ranges[after].count;
            Unlink(m_freeHead, after);
            m_ranges[after].active = false;
        }
        if (before >= 0 && m_ranges[before].first + m_ranges[before].count == m_ranges[used].first) {
            m_ranges[before].count += m_ranges[used].count;
            Unlink(m_freeHead, used);
            m_ranges[used].active = false;
        }
    }

    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetInUse() const { return m_inUse; }
    int32_t GetPeak() const { return m_peak; }
    // Free ranges, for inspection.
    int32_t GetFreeRangeCount() const {
        int32_t count = 0;
        for (int32_t r = m_freeHead; r >= 0; r = m_ranges[r].next) {
            ++count;
        }
        return count;
    }

private:
    struct Range {
        int32_t first = 0;
        int32_t count = 0;
        int32_t previous = -1;
        int32_t next = -1;
        bool active = false;
    };

    void Unlink(int32_t& head, int32_t range) {
        Range& r = m_ranges[range];
        if (r.previous >= 0) {
            m_ranges[r.previous].next = r.next;
        } else {
            head = r.next;
        }
        if (r.next >= 0) {
            m_ranges[r.next].previous = r.previous;
        }
        r.previous = -1;
        r.next = -1;
    }

    // A range node not in either list, stepping the rotating cursor; -1 when all are in use.
    int32_t FindUnusedRange() {
        for (int32_t step = 0; step < m_capacity; ++step) {
            const int32_t candidate = m_cursor;
            m_cursor = (m_cursor + 1) % m_capacity;
            if (!m_ranges[candidate].active) {
                return candidate;
            }
        }
        return -1;
    }

    BlockPoolStorage m_storage; // engine heap, owned
    uint8_t* m_block = nullptr; // the storage
    T* m_records = nullptr;
    Range* m_ranges = nullptr;
    int32_t m_capacity = 0;
    int32_t m_inUse = 0;
    int32_t m_peak = 0;
    int32_t m_freeHead = -1;
    int32_t m_usedHead = -1;
    int32_t m_cursor = 0;
};

} // namespace Vantor
