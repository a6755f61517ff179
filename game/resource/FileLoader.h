#pragma once
// The request side of file access: FileLoader, through which callers request files, and
// ArchiveBackend, which makes the ArchiveFile objects. Both are stateless singletons, created on
// first use and safe to reach from any thread.

#include "game/resource/ArchiveFile.h"
#include "game/resource/FileHandle.h"

#include <cstdint>
#include <string>

namespace Vantor::Velk {

class ArchiveBackend {
public:
    static ArchiveBackend& GetInstance();
    virtual ~ArchiveBackend() = default;

    // One server step of the archive library when no CpkBinderManager exists; otherwise nothing.
    virtual void Update();
    // A new ArchiveFile on which Open(path, 0, buffer, bufferSize) has run; null when out of memory.
    virtual ArchiveFile* Open(const char* path, uint32_t flags, void* buffer, uint64_t bufferSize);
    // Closes and deletes the file (null is ignored).
    virtual void Close(ArchiveFile* file);
};

class FileLoader {
public:
    static FileLoader& GetInstance();
    virtual ~FileLoader() = default;

    // Forwards to ArchiveBackend::Update; call once per frame.
    virtual void Update();

    // Applies the add-on override to the path, creates a handle and starts an asynchronous load
    // into it. The handle comes back at once: GetState gives 4 while loading, 6 when loaded, -1
    // when failed (GetError tells why). Buffer null and size 0 make the load allocate its own
    // buffer. `reserved` is not used. Null only when the handle or its file cannot be allocated.
    // The caller owns the handle and deletes it with FileHandle::Destroy.
    virtual FileHandle* Request(const char* path, uint32_t flags, void* buffer, uint64_t bufferSize, uint64_t reserved);

    // Closes the handle (FileHandle::Close); the handle object stays with its owner. Null is
    // ignored.
    virtual void Release(FileHandle* handle);
};

// The add-on override shared by FileLoader::Request and FileHandle::OpenSync: the path an add-on
// supplies for it, or the path unchanged.
std::string ApplyAddOnOverride(const char* path);

} // namespace Vantor::Velk
