#include "engine/graphics/ModelReleaseList.h"

namespace Vantor {

ModelReleaseList& ModelReleaseList::GetInstance() {
    static ModelReleaseList instance;
    return instance;
}

void ModelReleaseList::Add(void* object, ReleaseFunction release) {
    if (object == nullptr || release == nullptr) {
        return;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    m_entries.push_back(Entry{object, release});
}

void ModelReleaseList::Clear() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    m_entries.clear();
}

uint32_t ModelReleaseList::FinalRelease() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    uint32_t released = 0;
    // Index walk: a release function may queue more entries (the lock is re-entrant).
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry entry = m_entries[i];
        entry.release(entry.object);
        ++released;
    }
    m_entries.clear();
    return released;
}

uint32_t ModelReleaseList::GetCount() const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    return static_cast<uint32_t>(m_entries.size());
}

} // namespace Vantor
