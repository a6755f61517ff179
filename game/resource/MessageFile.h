#pragma once
// A read-only view of one message file (".msg") image: entries reachable by number, each with a
// label and one or more text variants. The view points at bytes it does not own; they must stay
// alive and unchanged while the view is used.
//
// Layout (little-endian; every offset counts from the first byte of the image; every string is
// UTF-8 ending in a zero byte):
//   header (24 bytes): 8 bytes unused, entry count N, label table offset, 4 bytes unused,
//                      entry table offset
//   label table: N rows of 16 bytes {label string offset, 12 bytes unused}
//   entry table: N rows of 8 bytes {variant count, variant table offset}
//   variant table: one row of 16 bytes per variant {text offset, 12 bytes unused}

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Vantor::Velk {

struct MessageFileHeader {
    uint8_t unused0[8];
    uint32_t entryCount;
    uint32_t labelTableOffset;
    uint32_t unused1;
    uint32_t entryTableOffset;
};
static_assert(sizeof(MessageFileHeader) == 24);

struct MessageFileLabelRow {
    uint32_t labelOffset;
    uint8_t unused[12];
};
static_assert(sizeof(MessageFileLabelRow) == 16);

struct MessageFileEntryRow {
    uint32_t variantCount;
    uint32_t variantTableOffset;
};
static_assert(sizeof(MessageFileEntryRow) == 8);

struct MessageFileVariantRow {
    uint32_t textOffset;
    uint8_t unused[12];
};
static_assert(sizeof(MessageFileVariantRow) == 16);

class MessageFile {
public:
    // Checks the whole image (header, every table row, every offset and every string's
    // terminating zero byte against size) and returns a view of it, or nothing when the image is
    // malformed (the reason goes to *error when given). A valid view never reads outside the
    // image.
    static std::optional<MessageFile> Open(const void* data, uint64_t size, std::string* error = nullptr);

    // Number of entries N.
    uint32_t Count() const { return m_count; }
    // Label of an entry; null when the entry is not below Count().
    const char* Label(uint32_t entry) const;
    // Number of text variants of an entry; 0 when the entry is not below Count().
    uint32_t VariantCount(uint32_t entry) const;
    // Text of one variant of an entry; null when the entry or the variant is out of range.
    const char* Variant(uint32_t entry, uint32_t variant) const;

    const uint8_t* Data() const { return m_data; }
    uint64_t Size() const { return m_size; }

private:
    MessageFile(const uint8_t* data, uint64_t size, uint32_t count, uint32_t labelTable, uint32_t entryTable)
        : m_data(data), m_size(size), m_count(count), m_labelTable(labelTable), m_entryTable(entryTable) {}

    uint32_t ReadU32(uint64_t offset) const;

    const uint8_t* m_data = nullptr;
    uint64_t m_size = 0;
    uint32_t m_count = 0;
    uint32_t m_labelTable = 0;
    uint32_t m_entryTable = 0;
};

} // namespace Vantor::Velk
