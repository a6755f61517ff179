#include "tools/DemoPackageWriter.h"

#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Velk::Tools {
namespace {

template <typename T> T DemoWriterTestField(const std::vector<uint8_t>& bytes, size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

std::string DemoWriterTestText(const std::vector<uint8_t>& bytes, uint64_t at) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + at));
}

TEST(DemoPackageWriterTest, LayoutSortsEntriesClosesWithEndAndStoresRecordsOnce) {
    DemoPackageWriter writer;
    DemoScript demo{"first", 20, {}};
    demo.entries.push_back({15, "ＳＥ２", {DemoValue::String("self"), DemoValue::Int(3)}});
    demo.entries.push_back({5, "Ｍ再生速度１", {DemoValue::Float(0.5f)}});
    demo.entries.push_back({5, "ＳＥ２", {DemoValue::String("self"), DemoValue::Byte(9)}});
    writer.AddDemo(demo);
    writer.AddDemo({"late", 4, {{9, "進行停止０", {}}}});
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(writer.Build(&bytes, &error)) << error;
    ASSERT_EQ(bytes[0], '#');
    ASSERT_EQ(DemoWriterTestField<int32_t>(bytes, 4), 2);
    const uint64_t first = DemoWriterTestField<uint64_t>(bytes, 8);
    EXPECT_EQ(DemoWriterTestText(bytes, DemoWriterTestField<uint64_t>(bytes, first)), "first");
    ASSERT_EQ(DemoWriterTestField<int32_t>(bytes, first + 8), 4);
    EXPECT_EQ(DemoWriterTestField<int32_t>(bytes, first + 12), 20);
    // Frame order, equal frames in the given order, the closing entry at the length.
    const int32_t frames[] = {5, 5, 15, 20};
    const char* commands[] = {"Ｍ再生速度１", "ＳＥ２", "ＳＥ２", "ＥＮＤ"};
    std::vector<uint64_t> records;
    std::vector<uint64_t> stringSlots;
    for (size_t entry = 0; entry < 4; ++entry) {
        EXPECT_EQ(DemoWriterTestField<int32_t>(bytes, first + 16 + 16 * entry), frames[entry]);
        const uint64_t record = DemoWriterTestField<uint64_t>(bytes, first + 16 + 16 * entry + 8);
        records.push_back(record);
        EXPECT_EQ(DemoWriterTestText(bytes, DemoWriterTestField<uint64_t>(bytes, record)), commands[entry]);
        const int16_t count = DemoWriterTestField<int16_t>(bytes, record + 12);
        const uint32_t mask = DemoWriterTestField<uint32_t>(bytes, record + 8);
        for (int16_t k = 0; k < count; ++k) {
            const uint64_t value = DemoWriterTestField<uint64_t>(bytes, record + 16 + 8 * k);
            EXPECT_EQ(value % 4, 0u);
            if (mask & (1u << k)) {
                stringSlots.push_back(value);
                EXPECT_EQ(DemoWriterTestText(bytes, DemoWriterTestField<uint64_t>(bytes, value)), "self");
            }
        }
    }
    EXPECT_FLOAT_EQ(DemoWriterTestField<float>(bytes, DemoWriterTestField<uint64_t>(bytes, records[0] + 16)), 0.5f);
    EXPECT_EQ(bytes[DemoWriterTestField<uint64_t>(bytes, records[1] + 24)], 9);
    EXPECT_EQ(DemoWriterTestField<uint32_t>(bytes, records[1] + 8), 1u);
    // Each record and each string value slot has its own place; the text "self" is shared.
    EXPECT_NE(records[1], records[2]);
    ASSERT_EQ(stringSlots.size(), 2u);
    EXPECT_NE(stringSlots[0], stringSlots[1]);
    EXPECT_EQ(DemoWriterTestField<uint64_t>(bytes, stringSlots[0]), DemoWriterTestField<uint64_t>(bytes, stringSlots[1]));
    // An entry later than the length moves the closing entry to its frame.
    const uint64_t late = DemoWriterTestField<uint64_t>(bytes, 16);
    ASSERT_EQ(DemoWriterTestField<int32_t>(bytes, late + 8), 2);
    EXPECT_EQ(DemoWriterTestField<int32_t>(bytes, late + 16 + 16), 9);
}

TEST(DemoPackageWriterTest, RefusesWhatTheFormatCannotHoldAndWritesFiles) {
    std::vector<uint8_t> bytes;
    std::string error;
    DemoPackageWriter clash;
    std::vector<DemoValue> values(33, DemoValue::Int(0));
    values[32] = DemoValue::String("x"); // parameter 0 is not a string
    clash.AddDemo({"d", 1, {{0, "テキスト１４", values}}});
    EXPECT_FALSE(clash.Build(&bytes, &error));
    EXPECT_NE(error.find("32"), std::string::npos);

    DemoPackageWriter tooMany;
    tooMany.AddDemo({"d", 1, {{0, "テキスト１４", std::vector<DemoValue>(32768, DemoValue::Int(0))}}});
    EXPECT_FALSE(tooMany.Build(&bytes, &error));

    DemoPackageWriter nul;
    nul.AddDemo({std::string("a\0b", 3), 1, {}});
    EXPECT_FALSE(nul.Build(&bytes, &error));

    ::Platform::Os::TestSupport::TempFolder folder;
    DemoPackageWriter writer;
    writer.AddDemo({"d", 1, {}});
    const std::filesystem::path path = folder.Path() / "sub" / "X.dem";
    ASSERT_TRUE(writer.WriteFile(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(writer.Build(&bytes, &error));
    EXPECT_EQ(written, bytes);
}

} // namespace
} // namespace Velk::Tools
