#include "game/data/BitField.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

using namespace BitFieldDetail;

void WriteField(uint32_t widened, uint8_t* block, uint32_t length, const BitFieldEntry& entry) {
    if (!FieldInside(entry, length)) {
        return;
    }
    const uint64_t mask = FieldMask(entry.bitCount) << entry.startBit;
    const uint64_t bits = static_cast<uint64_t>(ReverseLow(widened, entry.bitCount)) << entry.startBit;
    const uint32_t bytes = WindowBytes(entry);
    for (uint32_t i = 0; i < bytes; ++i) {
        const uint8_t byteMask = static_cast<uint8_t>(mask >> (8 * i));
        uint8_t& target = block[entry.offset + i];
        target = static_cast<uint8_t>((target & ~byteMask) | (static_cast<uint8_t>(bits >> (8 * i)) & byteMask));
    }
}

} // namespace

FieldTable::FieldTable(std::initializer_list<std::pair<uint32_t, uint8_t>> runs) {
    for (const auto& [count, width] : runs) {
        for (uint32_t i = 0; i < count; ++i) {
            BitFieldEntry entry;
            entry.bitCount = width;
            m_entries.push_back(entry);
        }
    }
}

void FieldTable::Compute() const {
    for (size_t i = 1; i < m_entries.size(); ++i) {
        const uint32_t s = static_cast<uint32_t>(m_entries[i - 1].startBit) + m_entries[i - 1].bitCount;
        m_entries[i].offset = m_entries[i - 1].offset + s / 8;
        m_entries[i].startBit = static_cast<uint8_t>(s % 8);
    }
    m_computed = 1;
}

uint32_t FieldTable::TotalBits() const {
    uint32_t bits = 0;
    for (const BitFieldEntry& entry : m_entries) {
        bits += entry.bitCount;
    }
    return bits;
}

uint32_t FieldTable::MaxValue(size_t n) const {
    return static_cast<uint32_t>(FieldMask(m_entries[n].bitCount));
}

namespace BitField {

void Read(const BitFieldEntry& entry, const uint8_t* block, uint32_t length, uint8_t* out) {
    if (FieldInside(entry, length)) {
        *out = static_cast<uint8_t>(ReadField(entry, block, length));
    }
}

void Read32(const BitFieldEntry& entry, const uint8_t* block, uint32_t length, uint32_t* out) {
    if (FieldInside(entry, length)) {
        *out = ReadField(entry, block, length);
    }
}

void Write(uint8_t value, uint8_t* block, uint32_t length, const BitFieldEntry& entry) {
    WriteField(value, block, length, entry);
}

void WriteSigned8(int8_t value, uint8_t* block, uint32_t length, const BitFieldEntry& entry) {
    WriteField(static_cast<uint32_t>(static_cast<int32_t>(value)), block, length, entry);
}

void Write16(uint16_t value, uint8_t* block, uint32_t length, const BitFieldEntry& entry) {
    WriteField(value, block, length, entry);
}

void WriteSigned16(int16_t value, uint8_t* block, uint32_t length, const BitFieldEntry& entry) {
    WriteField(static_cast<uint32_t>(static_cast<int32_t>(value)), block, length, entry);
}

void Write32(uint32_t value, uint8_t* block, uint32_t length, const BitFieldEntry& entry) {
    WriteField(value, block, length, entry);
}

} // namespace BitField

const FieldTable& LicenseFieldsV1() {
    static const FieldTable table{{5, 7},  {1, 6}, {1, 11}, {1, 4}, {1, 6},  {1, 3}, {1, 7},  {1, 6},
                                  {1, 4},  {1, 2}, {1, 24}, {2, 1}, {1, 4},  {1, 1}, {1, 5},  {1, 20},
                                  {1, 1},  {1, 5}, {2, 1},  {1, 20}, {1, 7}, {1, 1}, {1, 19}, {1, 1},
                                  {1, 32}, {1, 1}};
    return table;
}

// Fields 0..16, shared by the layouts from 3 on.
#define VELK_LICENSE_FIELDS_0_16 {1, 32}, {5, 7}, {1, 6}, {1, 11}, {1, 4}, {1, 6}, {1, 3}, {1, 7}, {1, 1}, \
                                 {1, 19}, {1, 6}, {1, 4}, {1, 2}

const FieldTable& LicenseFieldsV3() {
    static const FieldTable table{VELK_LICENSE_FIELDS_0_16, {1, 24}, {2, 1}, {1, 4}, {1, 6}, {1, 4},
                                  {3, 1},                   {1, 20}, {1, 7}, {2, 1}};
    return table;
}

const FieldTable& LicenseFieldsV5() {
    static const FieldTable table{VELK_LICENSE_FIELDS_0_16, {1, 24}, {2, 1}, {1, 4}, {1, 6}, {1, 4}, {3, 1},
                                  {1, 20}, {1, 7}, {2, 1},  {1, 4},  {1, 5}, {1, 2}, {2, 1}, {1, 2}, {1, 1}};
    return table;
}

const FieldTable& LicenseFieldsV9() {
    static const FieldTable table{VELK_LICENSE_FIELDS_0_16, {1, 32}, {2, 1}, {1, 4}, {1, 6}, {1, 4}, {3, 1},
                                  {1, 20}, {1, 1},  {1, 6},  {2, 1},  {1, 4}, {1, 5}, {1, 2}, {2, 1}, {1, 2},
                                  {2, 1},  {2, 32}, {3, 12}, {1, 2},  {2, 7}, {1, 6}};
    return table;
}

#undef VELK_LICENSE_FIELDS_0_16

const FieldTable& ProgressFieldsV1() {
    static const FieldTable table{{1, 7},   {3, 8}, {1, 14}, {1, 7}, {1, 6},  {10, 1}, {3, 14}, {1, 16},
                                  {2, 7},   {5, 3}, {5, 7},  {350, 9}, {1, 3}, {1, 14}, {1, 5}, {1, 4},
                                  {1, 5},   {1, 14}, {1, 5}, {1, 4}, {1, 5},  {1, 4},  {1, 1},  {1, 5},
                                  {1, 1},   {1, 6}};
    return table;
}

// Fields 0..409, shared by the layouts from 3 on.
#define VELK_PROGRESS_FIELDS_0_409 {1, 7}, {3, 8}, {1, 14}, {1, 7}, {1, 6}, {10, 1}, {3, 14}, {1, 16}, {2, 7}, \
    {2, 6}, {5, 3}, {1, 3}, {5, 7}, {350, 9}, {8, 7}, {10, 2}, {1, 14}, {1, 5}, {1, 4}, {1, 5}, {1, 10}, {1, 1}
// Fields 410..433, shared by the layouts from 5 on.
#define VELK_PROGRESS_FIELDS_410_433 {1, 2}, {1, 5}, {3, 3}, {2, 6}, {1, 7}, {1, 12}, {1, 8}, {5, 1}, {1, 14}, \
    {1, 11}, {2, 1}, {1, 3}, {2, 2}, {1, 4}, {1, 2}

const FieldTable& ProgressFieldsV3() {
    static const FieldTable table{VELK_PROGRESS_FIELDS_0_409};
    return table;
}

const FieldTable& ProgressFieldsV5() {
    static const FieldTable table{VELK_PROGRESS_FIELDS_0_409, VELK_PROGRESS_FIELDS_410_433};
    return table;
}

const FieldTable& ProgressFieldsV9() {
    static const FieldTable table{VELK_PROGRESS_FIELDS_0_409, VELK_PROGRESS_FIELDS_410_433,
                                  {1, 4},  {1, 7},  {1, 30}, {1, 10}, {1, 11}, {2, 3}, {1, 6}, {1, 7}, {1, 11}};
    return table;
}

#undef VELK_PROGRESS_FIELDS_0_409
#undef VELK_PROGRESS_FIELDS_410_433

} // namespace Vantor::Velk

namespace Vantor::Velk {

void WriteTableField(const FieldTable& table, uint8_t* block, uint32_t length, size_t n, uint32_t value) {
    BitField::Write32(value, block, length, table[n]);
}

} // namespace Vantor::Velk
