#pragma once
// The on-disk form of an archive, shared by the reader in this layer and the packer in tools/.
//
// Layout (all numbers little-endian):
//   [FileHeader, 32 bytes]
//   [table at FileHeader::tableOffset, FileHeader::tableSize bytes]
//       entryCount EntryRecord records (32 bytes each), then the string area: the entry paths and
//       attribute texts, not terminated, addressed by offset and length from the start of the area
//   [entry data; every entry starts at an offset that is a multiple of kDataAlignment]
// FileHeader::archiveSize is the size of the whole file; a file of another size is refused.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Archive::Format {

static_assert(std::endian::native == std::endian::little, "the archive structs are read and written in place");

constexpr char kMagic[4] = {'V', 'A', 'R', 'C'};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kDataAlignment = 32;

// Limits the reader enforces before it allocates anything.
constexpr uint32_t kMaxEntryCount = 1u << 20;
constexpr uint32_t kMaxTableSize = 256u << 20;
constexpr uint16_t kMaxPathLength = 1024;

struct FileHeader {
    char magic[4];        // kMagic
    uint16_t version;     // kVersion
    uint16_t headerSize;  // sizeof(FileHeader)
    uint32_t entryCount;  // records in the table
    uint32_t tableSize;   // bytes of records plus string area
    uint64_t tableOffset; // from the start of the file
    uint64_t archiveSize; // bytes of the whole file
};
static_assert(sizeof(FileHeader) == 32);

struct EntryRecord {
    uint64_t dataOffset;      // from the start of the file; a multiple of kDataAlignment
    uint32_t dataSize;        // bytes
    uint32_t pathOffset;      // into the string area
    uint32_t attributeOffset; // into the string area
    uint16_t pathLength;      // 1..kMaxPathLength
    uint16_t attributeLength; // 0 when the entry has no attribute text
    uint64_t reserved;        // written as 0, not read
};
static_assert(sizeof(EntryRecord) == 32);

// One entry as the reader hands it on: path and attribute as stored, data range in the file.
struct IndexEntry {
    std::string path;
    uint64_t offset = 0;
    uint32_t size = 0;
    std::string attribute;
};

// Rounds value up to the data alignment.
constexpr uint64_t AlignData(uint64_t value) {
    return (value + (kDataAlignment - 1)) & ~uint64_t{kDataAlignment - 1};
}

// Checks the header bytes (at least sizeof(FileHeader)) against the size of the file they came
// from. False with *error set when the magic, version, header size, archive size, entry count or
// table range is wrong; *header is filled only on success.
bool DecodeHeader(const void* bytes, size_t length, uint64_t fileSize, FileHeader* header, std::string* error);

// Decodes the table of a header that DecodeHeader accepted. `table` holds header.tableSize bytes
// read from header.tableOffset. Every record's path, attribute and data range is checked against
// the table and the file; a record outside them, an empty path, a path with a zero byte, data
// that is not aligned, or two paths that match alike (see NormalizeEntryPath) refuse the whole
// table: false with *error set and *entries left empty.
bool DecodeTable(const FileHeader& header, const void* table, size_t length, std::vector<IndexEntry>* entries,
                 std::string* error);

} // namespace Platform::Archive::Format
