#pragma once
// One load of one archive entry into memory, with its state and error code.

#include "engine/core/Heap.h"

#include <cstdint>
#include <string>

namespace Platform::Archive {
struct Loader;
}

namespace Vantor::Velk {

// Load states.
enum class FileState : int32_t {
    Idle = 0,
    Loading = 4,
    Loaded = 6,
    Failed = -1,
};

// Error codes of a load.
enum class FileError : int32_t {
    None = 0,
    LoadFailed = -1,    // the archive library reported a load error
    OutOfMemory = -6,   // no memory for the buffer
    NotFound = -7,      // no archive for the path, the archive is not bound, or the entry is missing
    NoFreeLoader = -102 // every loader of the library is in use
};

// Heap object made by ArchiveBackend::Open (or directly by a loader thread). Used by one thread at
// a time; it may be handed to another thread when no call is running on it.
class ArchiveFile : public HeapObject {
public:
    ArchiveFile() = default;
    // Closes the file (frees an owned buffer, destroys the loader).
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // The size of the buffer a load allocates for an entry of entrySize bytes: 1 to 32 bytes more
    // than the data, a multiple of 32.
    static constexpr uint64_t OwnedBufferSize(uint64_t entrySize) { return (entrySize + 32) & ~uint64_t{31}; }

    // Starts loading the entry the path names. Without a buffer (null, size ignored) the file
    // allocates its own: the entry size + 32 rounded down to a multiple of 32, 16-byte aligned,
    // the bytes after the data zeroed. A caller buffer must hold the entry and stay valid until
    // the file is closed. Returns 1 with state Loading; 0 with state Failed and the error NotFound,
    // NoFreeLoader or OutOfMemory. Enciphered entries are deciphered as they load.
    int32_t Open(const char* path, uint32_t flags, void* buffer, uint64_t bufferSize);

    // Open, then waits on the calling thread (server steps, 3 ms sleeps) until the load ends.
    // 1 when the whole entry is in memory, else 0 (GetError tells why).
    int32_t ReadSync(const char* path, uint32_t flags, void* buffer, uint64_t bufferSize);

    // Frees an owned buffer, destroys the loader, state Idle. Returns 1.
    int32_t Close();

    // Answered with 0 by every file object.
    int32_t Query() const { return 0; }

    // The data (valid while the file lives and, for an owned buffer, until Close); null before a
    // load started.
    void* GetBuffer() const { return m_buffer; }
    void* GetData() const { return m_buffer; }
    // The entry size reported by the look-up (0 before).
    int64_t GetSize() const { return m_size; }
    // The path as requested; empty before a load started.
    const char* GetPath() const { return m_path.c_str(); }
    // Advances a running load: Loading becomes Loaded or Failed when the library says so.
    // Returns the state value.
    int32_t Poll();
    int32_t GetError() const { return static_cast<int32_t>(m_error); }
    // The state without polling.
    FileState GetStateField() const { return m_state; }
    bool OwnsBuffer() const { return m_ownsBuffer; }

private:
    void SetState(FileState state, FileError error) {
        m_state = state;
        m_error = error;
    }
    void Fail(FileError error) { SetState(FileState::Failed, error); }
    void ReleaseBuffer();
    void DestroyLoader();

    FileState m_state = FileState::Idle;
    FileError m_error = FileError::None;
    void* m_buffer = nullptr;
    int64_t m_size = 0;
    std::string m_path;
    bool m_ownsBuffer = false;
    Platform::Archive::Loader* m_loader = nullptr;
};

} // namespace Vantor::Velk
