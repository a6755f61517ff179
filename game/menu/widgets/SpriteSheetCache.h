#pragma once
// The process-wide, reference-counted cache through which menu parts share sprite sheets (packages of
// the named resource registry) and raw files by name under 31-bit handles (0 = none). The first
// acquisition of a name starts the load, later ones count a reference, the last release unloads.
// Every acquisition advances one handle counter that outlives the cache. Main thread only.

#include "engine/core/Heap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace Vantor::Velk {
class FileHandle;
}

namespace Vantor::Velk::Menu {

// One cached name: a file entry holds a file request, a sheet entry a registry id.
class SpriteSheetCacheEntry : public Vantor::HeapObject {
public:
    SpriteSheetCacheEntry(std::string name, uint32_t handle, FileHandle* file);
    SpriteSheetCacheEntry(std::string name, uint32_t handle, int32_t sheetId);
    // Releases the file request and the package.
    virtual ~SpriteSheetCacheEntry();
    SpriteSheetCacheEntry(const SpriteSheetCacheEntry&) = delete;
    SpriteSheetCacheEntry& operator=(const SpriteSheetCacheEntry&) = delete;

    std::string name;
    uint64_t handle;
    FileHandle* file = nullptr; // owned
    int32_t sheetId = 0;
    int32_t refCount = 1;
    bool failureLogged = false;
};

class SpriteSheetCache {
public:
    SpriteSheetCache();
    // Clears the cache; the process-wide instance pointer is cleared when it points here.
    virtual ~SpriteSheetCache();
    SpriteSheetCache(const SpriteSheetCache&) = delete;
    SpriteSheetCache& operator=(const SpriteSheetCache&) = delete;

    static SpriteSheetCache* GetInstance();

    // The handle of the sheet's entry: created (and the package acquired) on first use, else one more
    // reference.
    uint32_t Acquire(const std::string& name);
    // The handle of the file's entry: created (and the file requested, from the language pack's
    // add-on when it provides the path) on first use, else one more reference.
    uint32_t AcquireFile(const std::string& path);
    // Drops one reference; at 0 the entry is removed and destroyed. A stale handle changes nothing.
    void Release(uint32_t handle);
    // Whether the resource behind the handle can be used: true for a stale handle; a file when loaded
    // (or failed: nothing to wait for, see IsFailed); a sheet when the registry loads no package.
    bool IsLoaded(uint32_t handle) const;
    // True for a file entry whose request failed.
    bool IsFailed(uint32_t handle) const;
    int32_t GetSheetId(uint32_t handle) const;
    FileHandle* GetFile(uint32_t handle) const;
    int32_t GetReferences(uint32_t handle) const;
    // Destroys every entry whatever its count; held handles become stale.
    void Clear();
    size_t Count() const { return m_entries.size(); }

    // The handle counter shared by every cache of the process (tests set it).
    static uint32_t GetHandleCounter();
    static void SetHandleCounter(uint32_t value);

private:
    SpriteSheetCacheEntry* FindByHandle(uint32_t handle) const;
    uint32_t IssueHandle() const;

    std::unordered_map<std::string, SpriteSheetCacheEntry*> m_entries; // owned
};

} // namespace Vantor::Velk::Menu
