#pragma once
// The model release list: model objects whose release is put off until the end of the program,
// each with the function that releases it. Process-wide; every operation takes the list's lock and
// may be called from any thread.

#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <vector>

namespace Vantor {

class ModelReleaseList {
public:
    using ReleaseFunction = void (*)(void* object);

    static ModelReleaseList& GetInstance();

    ModelReleaseList() = default;
    ModelReleaseList(const ModelReleaseList&) = delete;
    ModelReleaseList& operator=(const ModelReleaseList&) = delete;

    // Queues an object with its release function; null object or function is ignored.
    void Add(void* object, ReleaseFunction release);
    // Forgets every queued entry without releasing it.
    void Clear();
    // Releases every queued entry in queue order and empties the list. Entries added by a release
    // function are released in the same pass. Returns how many were released.
    uint32_t FinalRelease();
    uint32_t GetCount() const;

private:
    struct Entry {
        void* object;
        ReleaseFunction release;
    };

    mutable RecursiveLock m_lock;
    std::vector<Entry> m_entries;
};

} // namespace Vantor
