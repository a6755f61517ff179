#include "platform/archive/ArchiveFormat.h"

#include "platform/archive/ArchivePath.h"

#include <cstring>
#include <unordered_set>

namespace Platform::Archive::Format {

namespace {

bool Fail(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
    return false;
}

// True when [offset, offset + length) lies inside [0, limit), without overflow.
bool RangeInside(uint64_t offset, uint64_t length, uint64_t limit) {
    return offset <= limit && length <= limit - offset;
}

} // namespace

bool DecodeHeader(const void* bytes, size_t length, uint64_t fileSize, FileHeader* header, std::string* error) {
    if (bytes == nullptr || length < sizeof(FileHeader) || fileSize < sizeof(FileHeader)) {
        return Fail(error, "file shorter than an archive header");
    }
    FileHeader read;
    std::memcpy(&read, bytes, sizeof(read));
    if (std::memcmp(read.magic, kMagic, sizeof(kMagic)) != 0) {
        return Fail(error, "not an archive (bad magic)");
    }
    if (read.version != kVersion) {
        return Fail(error, "unsupported archive version " + std::to_string(read.version));
    }
    if (read.headerSize != sizeof(FileHeader)) {
        return Fail(error, "bad header size " + std::to_string(read.headerSize));
    }
    if (read.archiveSize != fileSize) {
        return Fail(error, "archive size " + std::to_string(read.archiveSize) + " differs from file size " +
                               std::to_string(fileSize));
    }
    if (read.entryCount > kMaxEntryCount) {
        return Fail(error, "too many entries: " + std::to_string(read.entryCount));
    }
    if (read.tableSize > kMaxTableSize) {
        return Fail(error, "table too large: " + std::to_string(read.tableSize));
    }
    if (uint64_t{read.entryCount} * sizeof(EntryRecord) > read.tableSize) {
        return Fail(error, "table too small for its entry count");
    }
    if (read.tableOffset < sizeof(FileHeader) || !RangeInside(read.tableOffset, read.tableSize, fileSize)) {
        return Fail(error, "table outside the file");
    }
    *header = read;
    return true;
}

bool DecodeTable(const FileHeader& header, const void* table, size_t length, std::vector<IndexEntry>* entries,
                 std::string* error) {
    entries->clear();
    if (table == nullptr && length != 0) {
        return Fail(error, "no table");
    }
    if (length != header.tableSize) {
        return Fail(error, "table length differs from the header");
    }
    const uint64_t recordBytes = uint64_t{header.entryCount} * sizeof(EntryRecord);
    if (recordBytes > length) {
        return Fail(error, "table too small for its entry count");
    }
    const auto* base = static_cast<const unsigned char*>(table);
    const char* strings = reinterpret_cast<const char*>(base + recordBytes);
    const uint64_t stringBytes = length - recordBytes;

    std::vector<IndexEntry> decoded;
    decoded.reserve(header.entryCount);
    std::unordered_set<std::string> seen;
    seen.reserve(header.entryCount);
    for (uint32_t i = 0; i < header.entryCount; ++i) {
        EntryRecord record;
        std::memcpy(&record, base + uint64_t{i} * sizeof(EntryRecord), sizeof(record));
        const std::string where = "entry " + std::to_string(i) + ": ";
        if (record.pathLength == 0 || record.pathLength > kMaxPathLength) {
            return Fail(error, where + "bad path length " + std::to_string(record.pathLength));
        }
        if (!RangeInside(record.pathOffset, record.pathLength, stringBytes)) {
            return Fail(error, where + "path outside the string area");
        }
        if (!RangeInside(record.attributeOffset, record.attributeLength, stringBytes)) {
            return Fail(error, where + "attribute outside the string area");
        }
        if (record.dataOffset % kDataAlignment != 0) {
            return Fail(error, where + "data not aligned");
        }
        if (!RangeInside(record.dataOffset, record.dataSize, header.archiveSize)) {
            return Fail(error, where + "data outside the file");
        }
        IndexEntry entry;
        entry.path.assign(strings + record.pathOffset, record.pathLength);
        entry.attribute.assign(strings + record.attributeOffset, record.attributeLength);
        if (entry.path.find('\0') != std::string::npos || entry.attribute.find('\0') != std::string::npos) {
            return Fail(error, where + "zero byte in a text");
        }
        if (!seen.insert(NormalizeEntryPath(entry.path)).second) {
            return Fail(error, where + "duplicate path \"" + entry.path + "\"");
        }
        entry.offset = record.dataOffset;
        entry.size = record.dataSize;
        decoded.push_back(std::move(entry));
    }
    *entries = std::move(decoded);
    return true;
}

} // namespace Platform::Archive::Format
