#pragma once
// File access behind the kit: archive files and folders read as archives, loose files, and the
// reads of entry bytes. Used only inside this layer.

#include "platform/archive/FileSystem.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform::Archive::Detail {

struct SourceEntry {
    std::string file;    // folder archives: the file's system path; archive files: empty
    uint64_t offset = 0; // of the data in the archive file (0 in folder archives)
    uint32_t size = 0;
    std::string attribute;
};

// An archive file or a folder read as an archive, after its index has been read and checked.
// Immutable once opened, so binds and loads on any thread may share it; an archive file stays
// open until the last holder lets it go.
class ArchiveSource {
public:
    ArchiveSource(const ArchiveSource&) = delete;
    ArchiveSource& operator=(const ArchiveSource&) = delete;
    ~ArchiveSource();

    // Reads the archive at the system path. Null on failure, with *errorId (ArchiveUnreadable or
    // ArchiveInvalid) and *error set.
    static std::shared_ptr<const ArchiveSource> Open(const std::string& systemPath, ErrorId* errorId,
                                                     std::string* error);

    // The entry the path names (matched like entry paths), or null.
    const SourceEntry* Find(std::string_view path) const;
    uint32_t EntryCount() const { return static_cast<uint32_t>(m_entries.size()); }
    bool IsFolder() const { return m_descriptor < 0; }
    int Descriptor() const { return m_descriptor; }

private:
    ArchiveSource() = default;

    int m_descriptor = -1;
    std::unordered_map<std::string, SourceEntry> m_entries; // by normalized path
};

// The bytes one load reads: a range of an open archive, or of a file opened for the read.
struct ReadTarget {
    std::shared_ptr<const ArchiveSource> archive; // set for archive files
    std::string file;                             // set otherwise
    uint64_t start = 0;                           // absolute offset in the file
    uint64_t length = 0;
};

enum class ReadOutcome { Done, Failed, Cancelled };

// Reads target.length bytes into buffer, in slices, checking `cancel` between them. Failed with
// *error when the file cannot be opened or read or ends early.
ReadOutcome ReadRange(const ReadTarget& target, void* buffer, const std::atomic<bool>& cancel, std::string* error);

// True when the system path names a folder.
bool IsFolder(const std::string& systemPath);

// Finds a regular file: below rootSystemPath when given (path relative to it), else the path as
// the system resolves it. Each component is tried as written, then without regard to ASCII case.
bool ResolveLooseFile(const std::string& rootSystemPath, std::string_view path, std::string* systemPath,
                      uint64_t* size);

} // namespace Platform::Archive::Detail
