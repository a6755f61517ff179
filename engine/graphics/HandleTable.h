#pragma once
// Handle tables: fixed power-of-two arrays of entries handed out as 32-bit handles. A handle is
// tag (bits 24-31, the table's constant) | check (bits 20-23, the slot's generation, counted
// modulo 16) | index (bits 0-19). 0xFFFFFFFF means no handle. A handle of another table, of a slot
// freed since (fewer than 16 frees ago), of an index beyond the capacity or of a free slot is
// refused. Every operation takes the table's re-entrant lock; tables may be used from any thread,
// but an entry obtained through Resolve is only as safe as its owner's use of it.

#include "engine/core/Heap.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <new>
#include <type_traits>

namespace Vantor {

namespace GpuHandle {
constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kIndexMask = 0xFFFFF;

constexpr uint32_t Make(uint32_t tag, uint32_t check, uint32_t index) {
    return ((tag & 0xFFu) << 24) | ((check & 0xFu) << 20) | (index & kIndexMask);
}
constexpr uint32_t TagOf(uint32_t handle) {
    return handle >> 24;
}
constexpr uint32_t CheckOf(uint32_t handle) {
    return (handle >> 20) & 0xFu;
}
constexpr uint32_t IndexOf(uint32_t handle) {
    return handle & kIndexMask;
}
} // namespace GpuHandle

// The tags of the engine's tables.
namespace HandleTag {
constexpr uint32_t kMaterialValueParameters = 242;
constexpr uint32_t kMaterialSceneParameters = 243;
constexpr uint32_t kRenderTarget = 246;
constexpr uint32_t kVertexBuffer = 247;
constexpr uint32_t kIndexBuffer = 248;
constexpr uint32_t kSpareFirst = 249;
constexpr uint32_t kSpareSecond = 250;
constexpr uint32_t kTexture = 251;
constexpr uint32_t kSamplerState = 252;
constexpr uint32_t kMaterialSetRegistry = 254;
} // namespace HandleTag

// Whether a table constructs its entries: records that their owner initialises when it hands them
// out (a trivial type) may be left as plain memory.
enum class HandleEntries { Constructed, Unconstructed };

template <class Entry> class HandleTable {
public:
    // capacity = 1 << (sizeExponent & 31); entries value-initialised, or left as plain memory for
    // HandleEntries::Unconstructed. When the arrays cannot be allocated the table is left empty
    // (capacity 0: every allocation fails).
    HandleTable(uint32_t sizeExponent, uint32_t tag, HandleEntries entries = HandleEntries::Constructed)
        : m_tag(static_cast<int32_t>(tag)), m_constructed(entries == HandleEntries::Constructed) {
        const uint64_t capacity = uint64_t{1} << (sizeExponent & 31);
        m_entries = static_cast<Entry*>(Allocate(sizeof(Entry) * capacity, 16, 0, -1, 0));
        m_freeRing = static_cast<int32_t*>(Allocate(sizeof(int32_t) * capacity, 16, 0, -1, 0));
        m_checks = static_cast<uint8_t*>(Allocate(capacity, 16, 0, -1, 0));
        m_inUse = static_cast<uint8_t*>(Allocate(capacity, 16, 0, -1, 0));
        if (m_entries == nullptr || m_freeRing == nullptr || m_checks == nullptr || m_inUse == nullptr) {
            FreeArrays();
            return;
        }
        m_capacity = static_cast<uint32_t>(capacity);
        if (!m_constructed && !std::is_trivially_destructible_v<Entry>) {
            m_constructed = true; // only trivial records may stay unconstructed
        }
        for (uint32_t i = 0; i < m_capacity && m_constructed; ++i) {
            new (&m_entries[i]) Entry();
        }
        ResetTable();
    }

    ~HandleTable() {
        for (uint32_t i = 0; i < m_capacity && m_constructed; ++i) {
            m_entries[i].~Entry();
        }
        FreeArrays();
    }

    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // A new handle; never-used slots first, then freed slots in the order they were freed.
    // GpuHandle::kNone when every slot is in use.
    uint32_t AllocateHandle() {
        m_lock.Acquire();
        RecursiveLock::ReleaseGuard guard(m_lock);
        if (static_cast<uint32_t>(m_used) >= m_capacity) {
            return GpuHandle::kNone;
        }
        const uint32_t index = static_cast<uint32_t>(m_freeRing[m_allocatePosition]);
        m_allocatePosition = static_cast<int32_t>((static_cast<uint32_t>(m_allocatePosition) + 1) & (m_capacity - 1));
        ++m_used;
        m_inUse[index] = 1;
        return GpuHandle::Make(static_cast<uint32_t>(m_tag), m_checks[index], index);
    }

    // Frees the slot of a current handle (its check advances by one); anything else is ignored.
    // True when a slot was freed.
    bool FreeHandle(uint32_t handle) {
        m_lock.Acquire();
        RecursiveLock::ReleaseGuard guard(m_lock);
        if (!IsCurrentLocked(handle) || m_used <= 0) {
            return false;
        }
        const uint32_t index = GpuHandle::IndexOf(handle);
        m_inUse[index] = 0;
        m_checks[index] = static_cast<uint8_t>((m_checks[index] + 1) & 0xFu);
        m_freeRing[m_releasePosition] = static_cast<int32_t>(index);
        --m_used;
        m_releasePosition = static_cast<int32_t>((static_cast<uint32_t>(m_releasePosition) + 1) & (m_capacity - 1));
        return true;
    }

    // The entry of a current handle, or null.
    Entry* Resolve(uint32_t handle) {
        m_lock.Acquire();
        RecursiveLock::ReleaseGuard guard(m_lock);
        return IsCurrentLocked(handle) ? &m_entries[GpuHandle::IndexOf(handle)] : nullptr;
    }

    bool IsCurrent(uint32_t handle) {
        m_lock.Acquire();
        RecursiveLock::ReleaseGuard guard(m_lock);
        return IsCurrentLocked(handle);
    }

    // Frees every slot at once: positions 0, cursor -1, checks and flags 0, ring 0, 1, 2, ...
    // The entries keep their contents.
    void ResetTable() {
        m_lock.Acquire();
        RecursiveLock::ReleaseGuard guard(m_lock);
        m_used = 0;
        m_allocatePosition = 0;
        m_releasePosition = 0;
        m_cursor = -1;
        m_visited = 0;
        for (uint32_t i = 0; i < m_capacity; ++i) {
            m_checks[i] = 0;
            m_inUse[i] = 0;
            m_freeRing[i] = static_cast<int32_t>(i);
        }
    }

    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetTag() const { return static_cast<uint32_t>(m_tag); }
    int32_t GetUsed() const { return m_used; }
    RecursiveLock& GetLock() { return m_lock; }

    // For walkers of live slots (under GetLock()): the slot array and its flags.
    Entry& EntryAt(uint32_t index) { return m_entries[index]; }
    bool IsInUse(uint32_t index) const { return index < m_capacity && m_inUse[index] != 0; }
    uint8_t CheckAt(uint32_t index) const { return m_checks[index]; }
    // The handle that names a slot now (whether in use or not).
    uint32_t HandleAt(uint32_t index) const { return GpuHandle::Make(GetTag(), m_checks[index], index); }
    int32_t& Cursor() { return m_cursor; }
    int32_t& Visited() { return m_visited; }

private:
    bool IsCurrentLocked(uint32_t handle) const {
        const uint32_t index = GpuHandle::IndexOf(handle);
        return handle != GpuHandle::kNone && GpuHandle::TagOf(handle) == (static_cast<uint32_t>(m_tag) & 0xFFu) &&
               index < m_capacity && m_inUse[index] != 0 && m_checks[index] == GpuHandle::CheckOf(handle);
    }

    void FreeArrays() {
        Free(m_entries);
        Free(m_freeRing);
        Free(m_checks);
        Free(m_inUse);
        m_entries = nullptr;
        m_freeRing = nullptr;
        m_checks = nullptr;
        m_inUse = nullptr;
        m_capacity = 0;
    }

    Entry* m_entries = nullptr;
    int32_t* m_freeRing = nullptr;
    uint8_t* m_checks = nullptr;
    uint8_t* m_inUse = nullptr;
    int32_t m_used = 0;
    int32_t m_tag;
    int32_t m_cursor = -1;
    int32_t m_visited = 0;
    int32_t m_allocatePosition = 0;
    int32_t m_releasePosition = 0;
    RecursiveLock m_lock;
    uint32_t m_capacity = 0;
    bool m_constructed = true;
};

// An entry of a table that keeps its live entries in a list in creation order.
template <class Entry> struct HandleListEntry {
    HandleListEntry* older = nullptr;
    Entry value{};
    HandleListEntry* newer = nullptr;
};

// A handle table whose live entries are chained from the oldest to the newest (the texture pool
// and the material-set registry). A handle of another table is refused by its tag before any
// look-up. Only the embedded table's allocate and free take its lock; the chain is changed
// outside it: its users keep to one thread at a time.
template <class Entry> class HandleList {
public:
    using Node = HandleListEntry<Entry>;

    HandleList(uint32_t sizeExponent, uint32_t tag) : m_table(sizeExponent, tag) {}

    // Allocates a handle and appends its entry as the newest; GpuHandle::kNone when full.
    uint32_t Acquire() {
        const uint32_t handle = m_table.AllocateHandle();
        if (handle == GpuHandle::kNone) {
            return handle;
        }
        Node* node = m_table.Resolve(handle);
        node->newer = nullptr;
        node->older = m_newest;
        if (m_newest != nullptr) {
            m_newest->newer = node;
        } else {
            m_oldest = node;
        }
        m_newest = node;
        return handle;
    }

    // Unlinks the entry of a current handle and frees the handle. A handle of another table, or a
    // call on a table with no live entry, does nothing; a stale handle unlinks nothing.
    void Release(uint32_t handle) {
        if (GpuHandle::TagOf(handle) != (m_table.GetTag() & 0xFFu) || m_table.GetUsed() <= 0) {
            return;
        }
        if (Node* node = m_table.Resolve(handle)) {
            for (Node* live = m_oldest; live != nullptr; live = live->newer) {
                if (live != node) {
                    continue;
                }
                if (node->older != nullptr) {
                    node->older->newer = node->newer;
                } else {
                    m_oldest = node->newer;
                }
                if (node->newer != nullptr) {
                    node->newer->older = node->older;
                } else {
                    m_newest = node->older;
                }
                node->older = nullptr;
                node->newer = nullptr;
                break;
            }
            if (m_oldest != nullptr) {
                m_oldest->older = nullptr;
            }
            if (m_newest != nullptr) {
                m_newest->newer = nullptr;
            }
        }
        m_table.FreeHandle(handle);
    }

    // The entry of a current handle, or null.
    Entry* Get(uint32_t handle) {
        Node* node = m_table.Resolve(handle);
        return node != nullptr ? &node->value : nullptr;
    }

    Node* GetOldest() const { return m_oldest; }
    Node* GetNewest() const { return m_newest; }
    HandleTable<Node>& GetTable() { return m_table; }

private:
    Node* m_oldest = nullptr;
    Node* m_newest = nullptr;
    HandleTable<Node> m_table;
};

} // namespace Vantor
