#include "engine/graphics/StateObjectCache.h"

#include "platform/gpu/Object.h"

#include <algorithm>
#include <cstring>

namespace Vantor::GE {

uint64_t HashFnv1a64(const void* bytes, size_t size) {
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto* data = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

StateObjectCache::StateObjectCache(size_t mapBytes, CandidateMatch match)
    : m_mapBytes(std::min(mapBytes, kMaxKeyBytes)), m_match(match) {}

uint64_t StateObjectCache::HashOf(const void* key, size_t size) const {
    return HashFnv1a64(key, std::min(size, m_mapBytes));
}

Platform::Gpu::Object* StateObjectCache::Find(const void* key, size_t size) {
    if (!m_open || size > kMaxKeyBytes) {
        return nullptr;
    }
    const uint64_t hash = HashOf(key, size);
    const size_t hashed = std::min(size, m_mapBytes);
    const auto range = m_map.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
        const Entry& entry = *it->second;
        if (entry.size != size || std::memcmp(entry.key.data(), key, hashed) != 0) {
            continue;
        }
        const bool same = m_match != nullptr ? m_match(static_cast<const uint8_t*>(key), size, entry.object)
                                             : std::memcmp(entry.key.data(), key, size) == 0;
        if (same) {
            m_current.insert(&entry);
            return entry.object;
        }
    }
    return nullptr;
}

void StateObjectCache::Evict() {
    EntryList::iterator victim = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (m_previous.count(&*it) == 0) {
            victim = it;
            break;
        }
    }
    if (victim == m_entries.end()) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (m_current.count(&*it) == 0) {
                victim = it;
                break;
            }
        }
    }
    if (victim == m_entries.end()) {
        victim = m_entries.begin();
    }
    if (victim == m_entries.end()) {
        return;
    }
    const auto range = m_map.equal_range(victim->hash);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == victim) {
            m_map.erase(it);
            break;
        }
    }
    m_current.erase(&*victim);
    m_previous.erase(&*victim);
    if (victim->object != nullptr) {
        victim->object->Release();
    }
    m_entries.erase(victim);
}

void StateObjectCache::MakeRoom() {
    if (m_entries.size() > kMaxEntries - 1) {
        Evict();
    }
}

void StateObjectCache::Insert(const void* key, size_t size, Platform::Gpu::Object* object) {
    if (object == nullptr || size > kMaxKeyBytes) {
        if (object != nullptr) {
            object->Release();
        }
        return;
    }
    MakeRoom();
    Entry entry;
    std::memcpy(entry.key.data(), key, size);
    entry.size = size;
    entry.hash = HashOf(key, size);
    entry.object = object;
    m_entries.push_front(entry);
    m_map.emplace(entry.hash, m_entries.begin());
    m_current.insert(&m_entries.front());
}

void StateObjectCache::Open() {
    m_current.clear();
    m_open = true;
}

void StateObjectCache::Close() {
    m_previous.swap(m_current);
    m_current.clear();
    m_open = false;
}

void StateObjectCache::Release() {
    for (Entry& entry : m_entries) {
        if (entry.object != nullptr) {
            entry.object->Release();
        }
    }
    m_entries.clear();
    m_map.clear();
    m_current.clear();
    m_previous.clear();
}

} // namespace Vantor::GE
