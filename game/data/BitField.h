#pragma once
// Bit-packed blocks described by tables of bit widths. A field table lists, field by field, how many
// bits each value takes; fields follow one another without gaps in table order, and their byte offsets
// and start bits are derived from the widths on the first use of the table. The bits of a byte are
// consumed from its least significant bit upwards, bytes in increasing order, and the first bit of a
// field is the most significant bit of its value.
//
// Readers store into their output only when the whole field lies inside the given length; writers
// change nothing when the field's last byte lies at or past it. Tables are process-wide and read-only
// apart from the one-time offset computation, which always yields the same values. Main thread only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Vantor::Velk {

struct BitFieldEntry {
    uint32_t offset = 0;  // byte of the field's first bit, from the start of the block
    uint8_t startBit = 0; // 0..7, 0 = least significant bit of that byte
    uint8_t bitCount = 0; // 1..32
};

class FieldTable {
public:
    // Runs of {field count, bit width} in table order.
    FieldTable(std::initializer_list<std::pair<uint32_t, uint8_t>> runs);

    // Entry n (below Size()), with offsets computed on the first call.
    const BitFieldEntry& Entry(size_t n) const {
        if (m_computed == 0) {
            Compute();
        }
        return m_entries[n];
    }
    const BitFieldEntry& operator[](size_t n) const { return Entry(n); }
    size_t Size() const { return m_entries.size(); }
    // The sum of the widths.
    uint32_t TotalBits() const;
    // The largest value the field holds (2^width - 1).
    uint32_t MaxValue(size_t n) const;
    // 1 once the offsets have been computed.
    int32_t IsComputed() const { return m_computed; }

private:
    void Compute() const;

    mutable std::vector<BitFieldEntry> m_entries;
    mutable int32_t m_computed = 0;
};

namespace BitField {

// Reads the field into out (the low bits of a wider field); out is unchanged when the field runs past
// length.
void Read(const BitFieldEntry& entry, const uint8_t* block, uint32_t length, uint8_t* out);
void Read32(const BitFieldEntry& entry, const uint8_t* block, uint32_t length, uint32_t* out);
// Writes the value's low bits, its least significant bit on the field's last position. Unsigned sources
// fill field bits above their width with 0, signed ones with their sign.
void Write(uint8_t value, uint8_t* block, uint32_t length, const BitFieldEntry& entry);
void WriteSigned8(int8_t value, uint8_t* block, uint32_t length, const BitFieldEntry& entry);
void Write16(uint16_t value, uint8_t* block, uint32_t length, const BitFieldEntry& entry);
void WriteSigned16(int16_t value, uint8_t* block, uint32_t length, const BitFieldEntry& entry);
void Write32(uint32_t value, uint8_t* block, uint32_t length, const BitFieldEntry& entry);

} // namespace BitField

// The eight tables of the licence and progress records, by layout generation.
const FieldTable& LicenseFieldsV1();
const FieldTable& LicenseFieldsV3();
const FieldTable& LicenseFieldsV5();
const FieldTable& LicenseFieldsV9();
const FieldTable& ProgressFieldsV1();
const FieldTable& ProgressFieldsV3();
const FieldTable& ProgressFieldsV5();
const FieldTable& ProgressFieldsV9();

} // namespace Vantor::Velk

namespace Vantor::Velk {

// The read path, inline for the record accessors.
namespace BitFieldDetail {

constexpr uint64_t FieldMask(uint32_t count) {
    return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

// The low `count` bits of value in reverse order (bit 0 becomes bit count - 1).
inline uint32_t ReverseLow(uint32_t value, uint32_t count) {
    uint32_t v = value;
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = __builtin_bswap32(v);
    return count >= 32 ? v : v >> (32 - count);
}

// Bytes of the window that holds the field: from its offset to its last byte.
inline uint32_t WindowBytes(const BitFieldEntry& entry) {
    return (static_cast<uint32_t>(entry.startBit) + entry.bitCount - 1) / 8 + 1;
}

inline bool FieldInside(const BitFieldEntry& entry, uint32_t length) {
    return entry.bitCount > 0 && static_cast<uint64_t>(entry.offset) + WindowBytes(entry) <= length;
}

inline uint64_t LoadWindow(const uint8_t* block, uint32_t length, const BitFieldEntry& entry) {
    uint64_t raw = 0;
    if (static_cast<uint64_t>(entry.offset) + sizeof(raw) <= length) {
        std::memcpy(&raw, block + entry.offset, sizeof(raw));
        return raw;
    }
    const uint32_t bytes = WindowBytes(entry);
    for (uint32_t i = 0; i < bytes; ++i) {
        raw |= static_cast<uint64_t>(block[entry.offset + i]) << (8 * i);
    }
    return raw;
}

inline uint32_t ReadField(const BitFieldEntry& entry, const uint8_t* block, uint32_t length) {
    const uint64_t raw = LoadWindow(block, length, entry) >> entry.startBit;
    return ReverseLow(static_cast<uint32_t>(raw & FieldMask(entry.bitCount)), entry.bitCount);
}

} // namespace BitFieldDetail

// Field n of a table in a block: the field read as 32 bits (0 when it runs past length), and written
// from an unsigned or a signed 32-bit value.
inline uint32_t ReadTableField(const FieldTable& table, const uint8_t* block, uint32_t length, size_t n) {
    const BitFieldEntry& entry = table[n];
    uint64_t raw;
    if (static_cast<uint64_t>(entry.offset) + sizeof(raw) <= length) {
        // An eight-byte window inside the block holds every field (at most five bytes).
        std::memcpy(&raw, block + entry.offset, sizeof(raw));
    } else if (BitFieldDetail::FieldInside(entry, length)) {
        raw = BitFieldDetail::LoadWindow(block, length, entry);
    } else {
        return 0;
    }
    const uint32_t bits = static_cast<uint32_t>((raw >> entry.startBit) & BitFieldDetail::FieldMask(entry.bitCount));
    return BitFieldDetail::ReverseLow(bits, entry.bitCount);
}
void WriteTableField(const FieldTable& table, uint8_t* block, uint32_t length, size_t n, uint32_t value);

} // namespace Vantor::Velk
