#pragma once
// Sprite sheet files shared by path and counted: Acquire requests a file once and returns a handle,
// IsLoaded polls it, Release drops a reference. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace Vantor::Velk {
class FileHandle;
}

namespace Vantor::Velk::Menu {

class SpriteSheetCache {
public:
    SpriteSheetCache();
    ~SpriteSheetCache();
    SpriteSheetCache(const SpriteSheetCache&) = delete;
    SpriteSheetCache& operator=(const SpriteSheetCache&) = delete;

    static SpriteSheetCache* GetInstance();

    // Handle (>= 1) of the file's entry: a new request for a new path, one more reference otherwise.
    uint32_t Acquire(const std::string& path);
    // True when the entry's file is loaded (state 6) or has failed (nothing to wait for); true for a
    // handle the cache does not know.
    bool IsLoaded(uint32_t handle) const;
    bool IsFailed(uint32_t handle) const;
    // Drops one reference; at 0 the entry and its file are destroyed. Unknown handles are ignored.
    void Release(uint32_t handle);
    // The entry's file object (owned by the cache), or null for an unknown handle.
    FileHandle* GetFile(uint32_t handle) const;
    // The references an entry holds; 0 for an unknown handle.
    int32_t GetReferences(uint32_t handle) const;
    size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        std::string path;
        FileHandle* file = nullptr; // owned
        int32_t references = 0;
    };
    std::map<uint32_t, Entry> m_entries;
    uint32_t m_nextHandle = 1;
};

} // namespace Vantor::Velk::Menu
