#pragma once
// The object callers hold for a file: it owns one ArchiveFile and forwards queries to it.

#include "engine/core/Heap.h"

#include <cstdint>

namespace Vantor::Velk {

class ArchiveFile;

// Heap object. Used by one thread at a time. Derived handle kinds may add work to Close.
class FileHandle : public HeapObject {
public:
    // An empty handle, or null when out of memory. Delete it with Destroy.
    static FileHandle* Create();

    FileHandle() = default;
    // Closes and deletes the ArchiveFile it holds.
    virtual ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Deletes the handle itself.
    virtual void Destroy();

    // Closes and deletes any ArchiveFile held before, then reads the path at once (after the
    // add-on override). 1 when the whole entry is in memory, else 0; the handle keeps the file, so
    // GetError tells why. 0 without a file when no ArchiveFile can be allocated.
    virtual int32_t OpenSync(const char* path, uint32_t flags, void* buffer, uint64_t bufferSize);

    // Closes and deletes the ArchiveFile; the handle is empty again. Returns 1.
    virtual int32_t Close();

    // Answered with 0 by every file object.
    virtual int32_t Query() const;
    // Data pointer; null without an ArchiveFile.
    virtual void* GetBuffer() const;
    virtual void* GetData() const;
    // Entry size; -1 without an ArchiveFile.
    virtual int64_t GetSize() const;
    // Path text; null without an ArchiveFile.
    virtual const char* GetPath() const;
    // Polls the file: 4 loading, 6 loaded, -1 failed; 0 without an ArchiveFile.
    virtual int32_t GetState();
    // Error code (FileError values); 0 without an ArchiveFile.
    virtual int32_t GetError() const;

    // True when the handle has a file whose state (after a poll) is 6.
    bool IsLoaded();
    // True when the handle has a file whose state is -1 or whose error code is not 0.
    bool IsFailed() const;

    // Takes ownership of file (may be null), closing and deleting the one held before.
    void Adopt(ArchiveFile* file);
    // Gives up the file without closing it (the caller owns it now); the handle is empty.
    ArchiveFile* Release();
    ArchiveFile* File() const { return m_file; }

protected:
    ArchiveFile* m_file = nullptr; // owned
};

} // namespace Vantor::Velk
