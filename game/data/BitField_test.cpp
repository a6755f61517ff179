#include "game/data/BitField.h"

#include "game/data/TritArray.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Vantor::Velk {
namespace {

TEST(BitFieldTest, WorkedExampleAndItsReversedOrder) {
    const BitFieldEntry entry{0, 5, 6};
    std::array<uint8_t, 2> block{};
    BitField::Write(0x2D, block.data(), 2, entry);
    EXPECT_EQ(block[0], 0xA0);
    EXPECT_EQ(block[1], 0x05);
    uint8_t value = 0;
    BitField::Read(entry, block.data(), 2, &value);
    EXPECT_EQ(value, 0x2D);

    // The first stored bit is the value's most significant bit: 1 lands on the field's last position.
    std::array<uint8_t, 1> one{};
    BitField::Write(1, one.data(), 1, BitFieldEntry{0, 0, 3});
    EXPECT_EQ(one[0], 0x04);
}

TEST(BitFieldTest, WidthsSignsAndLengths) {
    struct Case {
        const char* name;
        BitFieldEntry entry;
        uint32_t write;   // through the 32-bit writer unless signed8 / unsigned8 is set
        int signed8;      // 1: written as int8_t(write)
        int unsigned8;    // 1: written as uint8_t(write)
        uint32_t read32;  // the 32-bit read afterwards
    };
    const Case cases[] = {
        {"255 unsigned into 9 bits", {0, 3, 9}, 255, 0, 1, 0x0FF},
        {"-1 signed into 9 bits", {0, 3, 9}, 0xFF, 1, 0, 0x1FF},
        {"32 bits over five bytes", {1, 5, 32}, 0xDEADBEEF, 0, 0, 0xDEADBEEF},
        {"one bit at start bit 7", {2, 7, 1}, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 8> block{};
        if (c.signed8 != 0) {
            BitField::WriteSigned8(static_cast<int8_t>(c.write), block.data(), 8, c.entry);
        } else if (c.unsigned8 != 0) {
            BitField::Write(static_cast<uint8_t>(c.write), block.data(), 8, c.entry);
        } else {
            BitField::Write32(c.write, block.data(), 8, c.entry);
        }
        uint32_t read = 0;
        BitField::Read32(c.entry, block.data(), 8, &read);
        EXPECT_EQ(read, c.read32) << c.name;
    }

    // A 14-bit field read through the 8-bit reader gives its low 8 bits.
    std::array<uint8_t, 4> block{};
    BitField::Write16(0x2ABC, block.data(), 4, BitFieldEntry{0, 2, 14});
    uint8_t low = 0;
    BitField::Read(BitFieldEntry{0, 2, 14}, block.data(), 4, &low);
    EXPECT_EQ(low, 0xBC);

    // A field reaching past the length: the write changes nothing, the read leaves the output alone.
    std::array<uint8_t, 4> past{};
    BitField::Write32(0xFFFFFFFF, past.data(), 3, BitFieldEntry{1, 4, 16});
    EXPECT_EQ(past, (std::array<uint8_t, 4>{}));
    uint32_t untouched = 0x1234;
    past.fill(0xFF);
    BitField::Read32(BitFieldEntry{1, 4, 16}, past.data(), 3, &untouched);
    EXPECT_EQ(untouched, 0x1234u);
}

TEST(BitFieldTest, TheEightTablesSumToTheirBitsAndFitTheirBlocks) {
    struct Case {
        const char* name;
        const FieldTable& table;
        size_t entries;
        uint32_t bits;
        uint32_t blockSize;
    };
    const Case cases[] = {
        {"LicenseFieldsV1", LicenseFieldsV1(), 32, 229, 32},       {"LicenseFieldsV3", LicenseFieldsV3(), 30, 208, 32},
        {"LicenseFieldsV5", LicenseFieldsV5(), 37, 224, 32},       {"LicenseFieldsV9", LicenseFieldsV9(), 48, 355, 48},
        {"ProgressFieldsV1", ProgressFieldsV1(), 397, 3416, 432},  {"ProgressFieldsV3", ProgressFieldsV3(), 410, 3470, 460},
        {"ProgressFieldsV5", ProgressFieldsV5(), 434, 3570, 460},  {"ProgressFieldsV9", ProgressFieldsV9(), 444, 3662, 460},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.table.Size(), c.entries) << c.name;
        EXPECT_EQ(c.table.TotalBits(), c.bits) << c.name;
        const BitFieldEntry& last = c.table[c.table.Size() - 1];
        EXPECT_LT(last.offset + (last.startBit + last.bitCount - 1) / 8, c.blockSize) << c.name;
        EXPECT_EQ(c.table.IsComputed(), 1) << c.name;
    }
    // Offsets follow the widths: licence field 13 (19 bits) starts at bit 105.
    EXPECT_EQ(LicenseFieldsV9()[13].offset, 13u);
    EXPECT_EQ(LicenseFieldsV9()[13].startBit, 1);
}

TEST(BitFieldTest, AFirstWriteComputesTheOffsetsThatLaterReadsUse) {
    const FieldTable table{{1, 7}, {1, 9}, {1, 3}};
    EXPECT_EQ(table.IsComputed(), 0);
    std::array<uint8_t, 3> block{};
    WriteTableField(table, block.data(), 3, 1, 300);
    EXPECT_EQ(table.IsComputed(), 1);
    EXPECT_EQ(ReadTableField(table, block.data(), 3, 1), 300u);
    EXPECT_EQ(ReadTableField(table, block.data(), 3, 0), 0u);
    EXPECT_EQ(ReadTableField(table, block.data(), 3, 2), 0u);
}

TEST(TritArrayTest, DigitsOfOneByteAreIndependentAndTheRangeEndsAt750) {
    std::array<uint8_t, TritArray::kBytes> bytes{};
    const uint8_t values[5] = {2, 1, 0, 2, 1};
    for (uint32_t i = 0; i < 5; ++i) {
        TritArray::Set(bytes.data(), 40 + i, values[i]);
    }
    EXPECT_EQ(bytes[8], 2 + 3 * 1 + 27 * 2 + 81 * 1);
    for (uint32_t i = 0; i < 5; ++i) {
        TritArray::Set(bytes.data(), 40 + i, static_cast<uint8_t>((values[i] + 1) % 3));
        for (uint32_t j = 0; j < 5; ++j) {
            const uint8_t expected = j <= i ? static_cast<uint8_t>((values[j] + 1) % 3) : values[j];
            EXPECT_EQ(TritArray::Get(bytes.data(), 40 + j), expected) << i << " " << j;
        }
    }
    TritArray::Set(bytes.data(), 749, 2);
    EXPECT_EQ(TritArray::Get(bytes.data(), 749), 2);
    const std::array<uint8_t, TritArray::kBytes> before = bytes;
    TritArray::Set(bytes.data(), 750, 1);
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(TritArray::Get(bytes.data(), 750), 0);
}

} // namespace
} // namespace Vantor::Velk
