#include "engine/graphics/PackedNameTable.h"

#include "engine/core/Log.h"

namespace Vantor {

namespace {

constexpr const char* kLogChannel = "Graphics";
constexpr size_t kCountOffset = 0;
constexpr size_t kArrayOffsetOffset = 12;

uint32_t PackedNameTableReadU32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

int16_t ReadS16(const uint8_t* bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

enum class Compare { Equal, Different, Unterminated };

// Compares the stored name at table[offset..size) with the argument.
Compare CompareName(const uint8_t* table, size_t size, size_t offset, const char* name) {
    for (size_t i = 0;; ++i) {
        if (offset + i >= size) {
            return Compare::Unterminated;
        }
        const char stored = static_cast<char>(table[offset + i]);
        if (FoldCase(stored) != FoldCase(name[i])) {
            // A difference before the stored name ends: still check that it ends inside the table,
            // so that a bad table is reported the same way whatever is looked up.
            for (size_t j = offset + i; j < size; ++j) {
                if (table[j] == 0) {
                    return Compare::Different;
                }
            }
            return Compare::Unterminated;
        }
        if (stored == '\0') {
            return Compare::Equal;
        }
    }
}

} // namespace

int32_t NameTable::Find(const void* table, size_t tableSize, const char* name) {
    if (table == nullptr || name == nullptr) {
        return -1;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(table);
    if (tableSize < kHeaderSize) {
        LogPrint(kLogChannel, "name table of %zu bytes is shorter than its header", tableSize);
        return -1;
    }
    const int32_t count = ReadS16(bytes + kCountOffset);
    if (count <= 0) {
        return -1;
    }
    const uint64_t arrayOffset = PackedNameTableReadU32(bytes + kArrayOffsetOffset);
    if (arrayOffset + uint64_t{4} * static_cast<uint64_t>(count) > tableSize) {
        LogPrint(kLogChannel, "name table: offset array of %d names at %llu lies outside its %zu bytes", count,
                   static_cast<unsigned long long>(arrayOffset), tableSize);
        return -1;
    }
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t nameOffset = PackedNameTableReadU32(bytes + arrayOffset + 4 * static_cast<size_t>(i));
        switch (CompareName(bytes, tableSize, nameOffset, name)) {
        case Compare::Equal:
            return i;
        case Compare::Different:
            break;
        case Compare::Unterminated:
            LogPrint(kLogChannel, "name table: name %d at %u does not end inside the table's %zu bytes", i,
                       nameOffset, tableSize);
            return -1;
        }
    }
    return -1;
}

} // namespace Vantor
