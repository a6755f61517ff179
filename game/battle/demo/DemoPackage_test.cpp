#include "game/battle/demo/DemoPackage.h"

#include "game/battle/demo/DemoCommandTable.h"
#include "tools/DemoPackageWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::DemoEntry;
using ::Velk::Tools::DemoPackageWriter;
using ::Velk::Tools::DemoScript;
using ::Velk::Tools::DemoValue;

uint64_t DemoTestU64(const std::vector<uint8_t>& bytes, size_t at) {
    uint64_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

class DemoPackageTest : public ::testing::Test {
protected:
    void SetUp() override { DemoCommandTable::Build(); }

    static std::vector<uint8_t> Build(const DemoPackageWriter& writer) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(writer.Build(&bytes, &error)) << error;
        return bytes;
    }

    // Two demos: "intro" with a move, a string command and a float; "outro" with one colour command.
    static std::vector<uint8_t> SamplePackage() {
        DemoPackageWriter writer;
        DemoScript intro{"intro", 60, {}};
        intro.entries.push_back({10, "ＳＥ２", {DemoValue::String("self"), DemoValue::Int(7)}});
        intro.entries.push_back({0, "位置セット４", {DemoValue::String("self"), DemoValue::Int(10), DemoValue::Int(-20),
                                                   DemoValue::Float(2.5f)}});
        intro.entries.push_back({-1, "位置セット７", {DemoValue::Int(1)}}); // unknown: other digits
        writer.AddDemo(intro);
        DemoScript outro{"outro", 30, {}};
        outro.entries.push_back({5, "背景色指定３", {DemoValue::Byte(255), DemoValue::Byte(128), DemoValue::Byte(1)}});
        writer.AddDemo(outro);
        return Build(writer);
    }
};

TEST_F(DemoPackageTest, AWriterMadePackageRelocatesAndReadsBack) {
    std::vector<uint8_t> package = SamplePackage();
    ASSERT_EQ(package[0], '#');
    EXPECT_EQ(DemoPackage::FindDemo(package.data(), "intro"), -1); // not relocated yet
    ASSERT_TRUE(DemoPackage::Relocate(package.data(), package.size()));
    EXPECT_TRUE(DemoPackage::IsRelocated(package.data()));
    const uint8_t* p = package.data();
    ASSERT_EQ(DemoPackage::GetDemoCount(p), 2);
    EXPECT_STREQ(DemoPackage::GetDemoName(p, 0), "intro");
    EXPECT_EQ(DemoPackage::GetDemoLength(p, 0), 60);
    EXPECT_EQ(DemoPackage::FindDemo(p, "outro"), 1);
    EXPECT_EQ(DemoPackage::FindDemo(p, "missing"), -1);
    EXPECT_EQ(DemoPackage::FindDemo(nullptr, "intro"), -1);

    // Entries in frame order, closed by the end command.
    ASSERT_EQ(DemoPackage::GetEntryCount(p, 0), 4);
    const int32_t frames[] = {-1, 0, 10, 60};
    for (int32_t entry = 0; entry < 4; ++entry) {
        EXPECT_EQ(DemoPackage::GetEntryFrame(p, 0, entry), frames[entry]) << entry;
    }
    const DemoCommandRecord unknown = DemoPackage::GetEntryCommand(p, 0, 0);
    EXPECT_EQ(unknown.GetId(), -1); // a known name with other digits
    EXPECT_STREQ(unknown.GetName(), "位置セット７");
    const DemoCommandRecord move = DemoPackage::GetEntryCommand(p, 0, 1);
    EXPECT_EQ(move.GetId(), 3);
    ASSERT_EQ(move.GetCount(), 4);
    EXPECT_STREQ(move.GetString(0), "self");
    EXPECT_EQ(move.GetInt(1), 10);
    EXPECT_EQ(move.GetInt(2), -20);
    EXPECT_FLOAT_EQ(move.GetFloat(3), 2.5f);
    EXPECT_EQ(move.GetValue(4), nullptr);
    EXPECT_EQ(move.GetValue(-1), nullptr);
    // Value addresses point into the package, 4-byte aligned from its start.
    for (int32_t k = 0; k < 4; ++k) {
        const uint8_t* value = move.GetValue(k);
        ASSERT_GE(value, p);
        ASSERT_LT(value, p + package.size());
        EXPECT_EQ((value - p) % 4, 0) << k;
    }
    const DemoCommandRecord sound = DemoPackage::GetEntryCommand(p, 0, 2);
    EXPECT_EQ(sound.GetId(), 109);
    EXPECT_STREQ(sound.GetString(0), "self"); // the shared text
    EXPECT_EQ(DemoPackage::GetEntryCommand(p, 0, 3).GetId(), 0);
    const DemoCommandRecord colour = DemoPackage::GetEntryCommand(p, 1, 0);
    EXPECT_EQ(colour.GetId(), 167);
    EXPECT_EQ(colour.GetByte(0), 255);
    EXPECT_EQ(colour.GetByte(1), 128);
    EXPECT_EQ(colour.GetByte(2), 1);
    EXPECT_EQ(DemoCommandTable::GetRow(colour.GetId())->handler, nullptr);
}

TEST_F(DemoPackageTest, ASecondRelocateChangesNoByte) {
    std::vector<uint8_t> package = SamplePackage();
    ASSERT_TRUE(DemoPackage::Relocate(package.data(), package.size()));
    const std::vector<uint8_t> once = package;
    EXPECT_FALSE(DemoPackage::Relocate(package.data(), package.size()));
    EXPECT_EQ(package, once);
}

TEST_F(DemoPackageTest, ZeroAndThirtyThreeParameterRecords) {
    DemoPackageWriter writer;
    std::vector<DemoValue> many;
    many.push_back(DemoValue::String("first"));
    for (int32_t k = 1; k < 32; ++k) {
        many.push_back(DemoValue::Int(k));
    }
    many.push_back(DemoValue::String("thirty-two")); // shares mask bit 0 with parameter 0
    writer.AddDemo({"d", 10, {{0, "カメラ振動クリア０", {}}, {1, "テキスト１４", many}}});
    std::vector<uint8_t> package = Build(writer);
    const std::vector<uint8_t> stored = package;
    ASSERT_TRUE(DemoPackage::Relocate(package.data(), package.size()));
    const uint64_t base = reinterpret_cast<uintptr_t>(package.data());

    // The 0-parameter record: only its name offset and its mask word (now the id) change.
    const uint64_t demo = DemoTestU64(stored, 8);
    const uint64_t record = DemoTestU64(stored, demo + 16 + 8);
    std::vector<size_t> changed;
    for (size_t at = record; at < record + 16; ++at) {
        if (package[at] != stored[at]) {
            changed.push_back(at - record);
        }
    }
    for (size_t at : changed) {
        EXPECT_TRUE(at < 8 || (at >= 8 && at < 12)) << at;
    }
    EXPECT_EQ(DemoTestU64(package, record), DemoTestU64(stored, record) + base);
    EXPECT_EQ(DemoPackage::GetEntryCommand(package.data(), 0, 0).GetId(), 123);

    const DemoCommandRecord text = DemoPackage::GetEntryCommand(package.data(), 0, 1);
    EXPECT_EQ(text.GetId(), 233);
    ASSERT_EQ(text.GetCount(), 33);
    EXPECT_STREQ(text.GetString(0), "first");
    EXPECT_STREQ(text.GetString(32), "thirty-two");
    EXPECT_EQ(text.GetInt(31), 31);
}

TEST_F(DemoPackageTest, TwoDemosOfOneNameGiveTheLowerIndex) {
    DemoPackageWriter writer;
    writer.AddDemo({"other", 1, {}});
    writer.AddDemo({"same", 2, {}});
    writer.AddDemo({"same", 3, {}});
    std::vector<uint8_t> package = Build(writer);
    ASSERT_TRUE(DemoPackage::Relocate(package.data(), package.size()));
    EXPECT_EQ(DemoPackage::FindDemo(package.data(), "same"), 1);
    EXPECT_EQ(DemoPackage::GetDemoLength(package.data(), 1), 2);
}

TEST_F(DemoPackageTest, MalformedPackagesAreLeftUntouched) {
    const std::vector<uint8_t> good = SamplePackage();
    const uint64_t demo0 = DemoTestU64(good, 8);
    const uint64_t demo1 = DemoTestU64(good, 16);
    const uint64_t record0 = DemoTestU64(good, demo0 + 16 + 8);       // entry 0 of demo 0 (1 parameter)
    const uint64_t moveRecord = DemoTestU64(good, demo0 + 16 + 16 + 8); // entry 1 (4 parameters, string first)
    const uint64_t moveString = DemoTestU64(good, moveRecord + 16);     // the string value slot
    const uint64_t soundRecord = DemoTestU64(good, demo0 + 16 + 32 + 8);
    struct Case {
        const char* what;
        size_t at;
        uint64_t value;
        size_t bytes;
    };
    const Case cases[] = {
        {"negative demo count", 4, 0xFFFFFFFFu, 4},
        {"demo count past the end", 4, 0x10000u, 4},
        {"demo offset outside", 8, good.size(), 8},
        {"demo offset near the end", 8, good.size() - 8, 8},
        {"entry count 0", demo0 + 8, 0, 4},
        {"entry count past the end", demo0 + 8, 0x100000u, 4},
        {"demo name outside", demo0, good.size() + 5, 8},
        {"demo name inside a rewritten record", demo0, moveRecord + 1, 8},
        {"record offset outside", demo0 + 16 + 8, good.size(), 8},
        {"command name outside", record0, ~uint64_t{0}, 8},
        {"parameter count past the end", record0 + 12, 0x7FFF, 2},
        {"negative parameter count", record0 + 12, 0x8000, 2},
        {"int value outside", record0 + 16, good.size() - 2, 8},
        {"string value slot outside", moveRecord + 16, good.size() - 4, 8},
        {"string outside", moveString, good.size() + 1, 8},
        {"record reached twice", demo0 + 16 + 16 + 8, soundRecord, 8},
        {"demo reached twice", 16, demo0, 8},
        {"demo record overlapping the header", 8, 4, 8},
        {"string value slot reached twice", soundRecord + 16, moveString, 8},
        {"string value slot inside a record", moveRecord + 16, moveRecord + 16, 8},
        {"demo 1 name past the end", demo1, good.size(), 8},
    };
    for (const Case& test : cases) {
        std::vector<uint8_t> package = good;
        std::memcpy(package.data() + test.at, &test.value, test.bytes);
        const std::vector<uint8_t> before = package;
        EXPECT_FALSE(DemoPackage::Relocate(package.data(), package.size())) << test.what;
        EXPECT_EQ(package, before) << test.what;
        EXPECT_EQ(DemoPackage::FindDemo(package.data(), "intro"), -1) << test.what;
    }
    // A package cut short, and one whose text runs to the very end unterminated.
    std::vector<uint8_t> package = good;
    EXPECT_FALSE(DemoPackage::Relocate(package.data(), 7));
    EXPECT_FALSE(DemoPackage::Relocate(package.data(), package.size() - 1));
    EXPECT_EQ(package, good);
    // Only a stored package is relocated.
    package[0] = '!';
    EXPECT_FALSE(DemoPackage::Relocate(package.data(), package.size()));
    package[0] = 'x';
    EXPECT_FALSE(DemoPackage::Relocate(package.data(), package.size()));
    EXPECT_FALSE(DemoPackage::Relocate(nullptr, 100));
    // The unchanged package still relocates.
    package = good;
    EXPECT_TRUE(DemoPackage::Relocate(package.data(), package.size()));
}

TEST(DemoCommandTableRowsTest, RowsCarryNameAndIdAndNoHandlerYet) {
    for (int32_t id = 0; id < 237; ++id) {
        const DemoCommandRow* row = DemoCommandTable::GetRow(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->id, id);
        EXPECT_EQ(row->handler, nullptr);
    }
    EXPECT_STREQ(DemoCommandTable::GetRow(0)->name, "ＥＮＤ");
    EXPECT_EQ(DemoCommandTable::GetRow(-1), nullptr);
    EXPECT_EQ(DemoCommandTable::GetRow(237), nullptr);
}

} // namespace
} // namespace Vantor::Velk
