#pragma once
// One cache of native state objects by key: at most 4,096 entries, listed newest first, hashed
// with 64-bit FNV-1a over the key's leading bytes, with the entries used in the current and in
// the previous frame. The device opens the caches before it executes a frame and closes them
// after; a closed cache finds nothing. Rendering thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>

namespace Platform::Gpu {
class Object;
} // namespace Platform::Gpu

namespace Vantor::GE {

// 64-bit FNV-1a (offset basis 0xcbf29ce484222325, prime 0x100000001b3).
uint64_t HashFnv1a64(const void* bytes, size_t size);

class StateObjectCache {
public:
    static constexpr size_t kMaxEntries = 4096;
    static constexpr size_t kMaxKeyBytes = 40;
    // Tells whether a cached object is the one a key asks for, when the hashed bytes are equal.
    using CandidateMatch = bool (*)(const uint8_t* key, size_t size, const Platform::Gpu::Object* object);

    // mapBytes: the leading key bytes hashed; candidates with equal hashed bytes are told apart by
    // `match`, or by the whole key when none is given. The cache starts open.
    explicit StateObjectCache(size_t mapBytes, CandidateMatch match = nullptr);
    ~StateObjectCache() { Release(); }
    StateObjectCache(const StateObjectCache&) = delete;
    StateObjectCache& operator=(const StateObjectCache&) = delete;

    // Steps 1 and 3 of a lookup: null while closed or when no entry matches; a match counts as
    // used in this frame.
    Platform::Gpu::Object* Find(const void* key, size_t size);
    // Step 4: when the cache is full, evicts one entry (before the caller creates a new object).
    void MakeRoom();
    // Steps 4 and 6: evicts one entry when the cache is full (the newest not used in the previous
    // frame, else the newest not used in this one, else the newest), then keeps the object (its
    // reference passes to the cache) as the newest entry, used in this frame.
    void Insert(const void* key, size_t size, Platform::Gpu::Object* object);

    // Before a frame: the current frame's set emptied, lookups answered. After it: the sets
    // exchanged, lookups refused until the next Open.
    void Open();
    void Close();
    bool IsOpen() const { return m_open; }
    // Releases every object.
    void Release();
    size_t Size() const { return m_entries.size(); }
    // The key of the newest entry (tests read the order).
    const uint8_t* NewestKey() const { return m_entries.empty() ? nullptr : m_entries.front().key.data(); }

private:
    struct Entry {
        std::array<uint8_t, kMaxKeyBytes> key{};
        size_t size = 0;
        uint64_t hash = 0;
        Platform::Gpu::Object* object = nullptr;
    };
    using EntryList = std::list<Entry>;

    uint64_t HashOf(const void* key, size_t size) const;
    void Evict();

    size_t m_mapBytes;
    CandidateMatch m_match;
    EntryList m_entries;
    std::unordered_multimap<uint64_t, EntryList::iterator> m_map;
    std::unordered_set<const Entry*> m_current;
    std::unordered_set<const Entry*> m_previous;
    bool m_open = true;
};

} // namespace Vantor::GE
