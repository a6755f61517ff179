#include "platform/archive/ArchiveSource.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchivePath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform::Archive::Detail {

namespace {

constexpr uint64_t kReadSlice = 8u << 20;
constexpr int kMaxFolderDepth = 32;
constexpr uint64_t kMaxEntrySize = 0xFFFFFFFFu;

std::string SystemError(const char* what, const std::string& path) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(errno);
}

// Reads exactly `length` bytes at `offset`. False with *error when the file ends early or fails.
bool ReadAt(int descriptor, uint64_t offset, void* buffer, uint64_t length, std::string* error) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        const ssize_t got = ::pread(descriptor, out, length, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            *error = std::string("read failed: ") + std::strerror(errno);
            return false;
        }
        if (got == 0) {
            *error = "file ended early";
            return false;
        }
        out += got;
        offset += static_cast<uint64_t>(got);
        length -= static_cast<uint64_t>(got);
    }
    return true;
}

int OpenForReading(const std::string& systemPath) {
    int descriptor;
    do {
        descriptor = ::open(systemPath.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (dirent* item = ::readdir(dir)) {
        if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0) {
            names.emplace_back(item->d_name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

// Adds every regular file below `folder` (entry path relative to the archive folder). Files the
// 32-bit entry size cannot hold are left out. False when the entry limit is passed.
bool CollectFolder(const std::string& folder, const std::string& relative, int depth,
                   std::unordered_map<std::string, SourceEntry>* entries) {
    if (depth > kMaxFolderDepth) {
        return true;
    }
    for (const std::string& name : FolderNames(folder)) {
        const std::string path = Join(folder, name);
        const std::string entryPath = relative.empty() ? name : relative + "/" + name;
        struct stat info;
        if (::stat(path.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            if (!CollectFolder(path, entryPath, depth + 1, entries)) {
                return false;
            }
        } else if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) <= kMaxEntrySize) {
            if (entries->size() >= Format::kMaxEntryCount) {
                return false;
            }
            SourceEntry entry;
            entry.file = path;
            entry.size = static_cast<uint32_t>(info.st_size);
            entries->emplace(NormalizeEntryPath(entryPath), std::move(entry)); // first spelling wins
        }
    }
    return true;
}

// Splits on "\" and "/", dropping empty components.
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) {
                parts.push_back(std::move(current));
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        parts.push_back(std::move(current));
    }
    return parts;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && NormalizeEntryPath(a) == NormalizeEntryPath(b);
}

} // namespace

ArchiveSource::~ArchiveSource() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

std::shared_ptr<const ArchiveSource> ArchiveSource::Open(const std::string& systemPath, ErrorId* errorId,
                                                         std::string* error) {
    std::shared_ptr<ArchiveSource> source(new ArchiveSource());
    struct stat info;
    if (::stat(systemPath.c_str(), &info) != 0) {
        *errorId = ErrorId::ArchiveUnreadable;
        *error = SystemError("cannot open", systemPath);
        return nullptr;
    }
    if (S_ISDIR(info.st_mode)) {
        if (!CollectFolder(systemPath, "", 0, &source->m_entries)) {
            *errorId = ErrorId::ArchiveInvalid;
            *error = "\"" + systemPath + "\": too many files";
            return nullptr;
        }
        return source;
    }

    source->m_descriptor = OpenForReading(systemPath);
    if (source->m_descriptor < 0) {
        *errorId = ErrorId::ArchiveUnreadable;
        *error = SystemError("cannot open", systemPath);
        return nullptr;
    }
    struct stat opened;
    if (::fstat(source->m_descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        *errorId = ErrorId::ArchiveUnreadable;
        *error = "\"" + systemPath + "\" is not a regular file";
        return nullptr;
    }
    const uint64_t fileSize = static_cast<uint64_t>(opened.st_size);
    unsigned char headerBytes[sizeof(Format::FileHeader)];
    Format::FileHeader header;
    std::string problem;
    if (fileSize < sizeof(headerBytes)) {
        problem = "file shorter than an archive header";
    } else if (!ReadAt(source->m_descriptor, 0, headerBytes, sizeof(headerBytes), &problem)) {
        *errorId = ErrorId::ArchiveUnreadable;
        *error = "\"" + systemPath + "\": " + problem;
        return nullptr;
    }
    if (problem.empty() && Format::DecodeHeader(headerBytes, sizeof(headerBytes), fileSize, &header, &problem)) {
        std::vector<unsigned char> table(header.tableSize);
        if (!ReadAt(source->m_descriptor, header.tableOffset, table.data(), table.size(), &problem)) {
            *errorId = ErrorId::ArchiveUnreadable;
            *error = "\"" + systemPath + "\": " + problem;
            return nullptr;
        }
        std::vector<Format::IndexEntry> entries;
        if (Format::DecodeTable(header, table.data(), table.size(), &entries, &problem)) {
            source->m_entries.reserve(entries.size());
            for (Format::IndexEntry& item : entries) {
                SourceEntry entry;
                entry.offset = item.offset;
                entry.size = item.size;
                entry.attribute = std::move(item.attribute);
                source->m_entries.emplace(NormalizeEntryPath(item.path), std::move(entry));
            }
            return source;
        }
    }
    *errorId = ErrorId::ArchiveInvalid;
    *error = "\"" + systemPath + "\": " + problem;
    return nullptr;
}

const SourceEntry* ArchiveSource::Find(std::string_view path) const {
    auto found = m_entries.find(NormalizeEntryPath(path));
    return found == m_entries.end() ? nullptr : &found->second;
}

ReadOutcome ReadRange(const ReadTarget& target, void* buffer, const std::atomic<bool>& cancel, std::string* error) {
    int descriptor = -1;
    bool ownDescriptor = false;
    if (target.archive) {
        descriptor = target.archive->Descriptor();
    } else {
        descriptor = OpenForReading(target.file);
        if (descriptor < 0) {
            *error = SystemError("cannot open", target.file);
            return ReadOutcome::Failed;
        }
        ownDescriptor = true;
    }
    ReadOutcome outcome = ReadOutcome::Done;
    auto* out = static_cast<unsigned char*>(buffer);
    uint64_t done = 0;
    while (done < target.length) {
        if (cancel.load(std::memory_order_acquire)) {
            outcome = ReadOutcome::Cancelled;
            break;
        }
        const uint64_t slice = std::min(kReadSlice, target.length - done);
        if (!ReadAt(descriptor, target.start + done, out + done, slice, error)) {
            outcome = ReadOutcome::Failed;
            break;
        }
        done += slice;
    }
    if (ownDescriptor) {
        ::close(descriptor);
    }
    return outcome;
}

bool IsFolder(const std::string& systemPath) {
    struct stat info;
    return ::stat(systemPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ResolveLooseFile(const std::string& rootSystemPath, std::string_view path, std::string* systemPath,
                      uint64_t* size) {
    const bool absolute = rootSystemPath.empty() && !path.empty() && (path.front() == '/' || path.front() == '\\');
    const std::vector<std::string> parts = SplitComponents(path);
    if (parts.empty()) {
        return false;
    }
    std::string current = rootSystemPath.empty() ? (absolute ? "/" : "") : rootSystemPath;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string next = Join(current, parts[i]);
        struct stat info;
        if (::stat(next.c_str(), &info) != 0) {
            // Not there as written: look for the one name in the folder that differs only in case.
            const std::string folder = current.empty() ? "." : current;
            next.clear();
            for (const std::string& name : FolderNames(folder)) {
                if (SameIgnoringCase(name, parts[i])) {
                    next = Join(current, name);
                    break;
                }
            }
            if (next.empty()) {
                return false;
            }
        }
        current = std::move(next);
    }
    struct stat info;
    if (::stat(current.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    *systemPath = current;
    *size = static_cast<uint64_t>(info.st_size);
    return true;
}

} // namespace Platform::Archive::Detail
