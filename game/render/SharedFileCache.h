#pragma once
// The process-wide cache of resource files by path: every caller of one path shares one entry through
// a shared handle, so menus and scenes that show the same file (input-icon textures, face sheets, common
// layouts) load it once. The game root creates the one instance and sweeps it once per frame; entries
// stay until the cache goes, and a file stays in memory while the cache or any caller holds a handle.
// Main thread only.

#include "engine/core/Heap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Vantor::Velk {

class FileHandle;

// One file request: a synchronous open or an asynchronous load, or none when it could not be made.
class SharedFileEntry : public Vantor::HeapObject {
public:
    SharedFileEntry(std::string path, FileHandle* request);
    // Releases the request.
    virtual ~SharedFileEntry();
    SharedFileEntry(const SharedFileEntry&) = delete;
    SharedFileEntry& operator=(const SharedFileEntry&) = delete;

    const std::string& GetPath() const { return m_path; }
    FileHandle* GetRequest() const { return m_request; }
    // The request's state (4 loading, 6 loaded, -1 failed); 0 without a request.
    int32_t GetState() const;

private:
    std::string m_path;
    FileHandle* m_request; // owned
};

using SharedFile = std::shared_ptr<SharedFileEntry>;

class SharedFileCache {
public:
    // Becomes the process-wide instance.
    SharedFileCache();
    // Drops every handle the cache holds and clears the instance pointer when it points here.
    virtual ~SharedFileCache();
    SharedFileCache(const SharedFileCache&) = delete;
    SharedFileCache& operator=(const SharedFileCache&) = delete;

    static SharedFileCache* GetInstance();

    // The shared handle of the path, written to `out` and returned: a new reference to the entry the
    // path already has, or a new entry whose file is requested (opened at once when synchronous). An
    // entry whose request could not be made is returned too but never loads and is not kept; the handle
    // is empty only when the entry itself cannot be allocated.
    SharedFile& Acquire(SharedFile& out, const std::string& path, bool synchronous);

    // True when the handle's request has state 6.
    static bool IsLoaded(const SharedFile& file);
    // True for an empty handle, an entry without a request and a request that failed: nothing to wait
    // for, and the file never loads.
    static bool IsFailed(const SharedFile& file);
    // True when loaded or failed.
    static bool IsSettled(const SharedFile& file) { return IsLoaded(file) || IsFailed(file); }
    // The loaded bytes and their size, or null (size 0) while loading, after a failure or without a
    // request.
    static const uint8_t* GetData(const SharedFileEntry* entry, size_t* size = nullptr);

    // Drops from the loading set every entry that has loaded, has no request or failed (a failure is
    // logged with its path, once).
    void Sweep();

    // Entries kept, and those still loading.
    size_t GetEntryCount() const { return m_entries.size(); }
    size_t GetLoadingCount() const { return m_loading.size(); }

private:
    std::unordered_map<std::string, SharedFile> m_entries;
    std::unordered_map<std::string, SharedFile> m_loading;
};

} // namespace Vantor::Velk
