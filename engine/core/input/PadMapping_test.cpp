#include "engine/core/input/PadMapping.h"

#include "platform/os/PrivateProfile.h"
#include "platform/os/Text.h"

#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Vantor {
namespace {

TEST(PadMappingTest, IdentityMapsEveryAxisAndButtonToItself) {
    const PadMapping identity = PadMapping::Identity();
    for (int32_t j = 0; j < kPadAxisCount; ++j) {
        const PadAxisMapping& axis = identity.axes[static_cast<size_t>(j)];
        EXPECT_EQ(axis.target, j);
        EXPECT_EQ(axis.offset, 0);
        EXPECT_EQ(axis.range, 32767);
        EXPECT_EQ(axis.deadZone, 0);
    }
    for (int32_t b = 0; b < kPadButtonBits; ++b) {
        EXPECT_EQ(identity.buttonMap[static_cast<size_t>(b)], b);
    }
}

TEST(PadMappingTest, RegistrySetReplacesFindAnswersNullWhenAbsentAndClearEmpties) {
    PadMappingRegistry registry;
    EXPECT_EQ(registry.Find("XInput Device"), nullptr);

    PadMapping first = PadMapping::Identity();
    first.axes[1].range = -32767;
    registry.Set("XInput Device", first);
    ASSERT_NE(registry.Find("XInput Device"), nullptr);
    EXPECT_EQ(registry.Find("XInput Device")->axes[1].range, -32767);

    PadMapping second = PadMapping::Identity();
    second.buttonMap[16] = 19;
    registry.Set("XInput Device", second);
    EXPECT_EQ(registry.Size(), 1u);
    EXPECT_TRUE(*registry.Find("XInput Device") == second);

    registry.Set("028E045E-0000-0000-0000-504944564944", first);
    EXPECT_EQ(registry.Size(), 2u);
    EXPECT_EQ(registry.Entries().begin()->first, "028E045E-0000-0000-0000-504944564944"); // byte-wise order

    registry.Clear();
    EXPECT_EQ(registry.Size(), 0u);
    EXPECT_EQ(registry.Find("XInput Device"), nullptr);
}

constexpr const char* kPidVid = "-0000-0000-0000-504944564944";

TEST(PadMappingTest, BuiltInsRegisterSeventeenUidsAndTheLaterSharedRowWins) {
    size_t rows = 0;
    ASSERT_NE(GetBuiltInPadMappings(&rows), nullptr);
    EXPECT_EQ(rows, 18u);

    PadMappingRegistry registry;
    registry.RegisterBuiltIns();
    EXPECT_EQ(registry.Size(), 17u);

    const PadMapping* logitech = registry.Find(std::string("C216046D") + kPidVid);
    ASSERT_NE(logitech, nullptr);
    for (size_t j : {0u, 1u, 2u, 5u}) { // raw axes whose targets are the sticks
        EXPECT_EQ(logitech->axes[j].deadZone, 2000) << j;
    }
    EXPECT_EQ(logitech->axes[3].deadZone, 0);
    EXPECT_EQ(logitech->axes[5].target, 4);
    EXPECT_EQ(logitech->axes[5].range, -32767);
}

TEST(PadMappingTest, BuiltInRowsHoldTheirAxesAndButtons) {
    PadMappingRegistry registry;
    registry.RegisterBuiltIns();

    const PadMapping* xinput = registry.Find("XInput Device");
    ASSERT_NE(xinput, nullptr);
    EXPECT_EQ(xinput->axes[0].deadZone, 7849);
    EXPECT_EQ(xinput->axes[2].range, 255);
    EXPECT_EQ(xinput->axes[4].deadZone, 8689);
    EXPECT_EQ(xinput->buttonMap, PadMapping::Identity().buttonMap);

    const PadMapping* ds3 = registry.Find(std::string("0268054C") + kPidVid);
    ASSERT_NE(ds3, nullptr);
    // Raw X rotation -32768 gives a full left trigger, 32767 none.
    const PadAxisMapping& rx = ds3->axes[3];
    EXPECT_EQ(rx.target, 2);
    EXPECT_FLOAT_EQ((-32768.0f + static_cast<float>(rx.offset)) / static_cast<float>(rx.range), 1.0f);
    EXPECT_FLOAT_EQ((32767.0f + static_cast<float>(rx.offset)) / static_cast<float>(rx.range), 0.0f);
    EXPECT_EQ(ds3->buttonMap[16], 19);
    EXPECT_EQ(ds3->buttonMap[20], 26);
    EXPECT_EQ(ds3->buttonMap[3], 3);

    struct Row {
        const char* id;
        size_t byte;
        uint8_t expected;
    };
    const Row rows[] = {{"05C4054C", 16, 18}, {"00060079", 16, 19}, {"43200C45", 16, 16}, {"010A04B4", 18, 27},
                        {"010A04B4", 25, 26}, {"88880925", 20, 26}, {"011E0411", 22, 22}};
    for (const Row& row : rows) {
        const PadMapping* mapping = registry.Find(std::string(row.id) + kPidVid);
        ASSERT_NE(mapping, nullptr) << row.id;
        EXPECT_EQ(mapping->buttonMap[row.byte], row.expected) << row.id;
    }
    EXPECT_EQ(registry.Find(std::string("00030810") + kPidVid)->axes[2].target, 4);
    EXPECT_EQ(registry.Find(std::string("18020925") + kPidVid)->axes[3].target, 5);
    EXPECT_EQ(registry.Find(std::string("010A04B4") + kPidVid)->axes[5].range, 32767);
}

class PadSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = tempFolder / (std::string("pad_sections_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
        file = Platform::Os::Utf8ToUtf16(path);
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove(path); }

    void Put(const char* section, const char* key, const char* value) {
        ASSERT_TRUE(Platform::Os::WritePrivateProfileString(Platform::Os::Utf8ToUtf16(section).c_str(),
                                                            Platform::Os::Utf8ToUtf16(key).c_str(),
                                                            Platform::Os::Utf8ToUtf16(value).c_str(), file.c_str()));
    }

    Platform::Os::TestSupport::TempFolder tempFolder{"pad-sections"};
    std::string path;
    std::u16string file;
};

TEST_F(PadSectionsTest, SectionMergesOverTheRegisteredMapping) {
    PadMappingRegistry registry;
    registry.RegisterBuiltIns();
    const PadMapping before = *registry.Find("XInput Device");
    Put("PAD0", "UID", "XInput Device");
    Put("PAD0", "Analog_LX/Target", "Analog_RX");
    Put("PAD0", "Analog_LX/Offset", "-5");
    Put("PAD0", "Analog_LX/Range", "-32767");
    Put("PAD0", "Analog_LX/DeadZone", "1000");
    Put("PAD0", "Analog_LY/Target", "Bogus");
    Put("PAD0", "Button_01", "B");
    Put("PAD0", "DPad_Up", "Down");
    Put("PAD0", "Button_02", "Nothing");

    EXPECT_EQ(ApplyPadMappingSections(registry, file.c_str()), 1);
    const PadMapping* merged = registry.Find("XInput Device");
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->axes[0].target, 3);
    EXPECT_EQ(merged->axes[0].offset, -5);
    EXPECT_EQ(merged->axes[0].range, -32767);
    EXPECT_EQ(merged->axes[0].deadZone, 1000);
    EXPECT_EQ(merged->axes[1].target, 0); // a name outside the list
    EXPECT_EQ(merged->axes[2].range, 0);  // missing keys read as empty
    EXPECT_EQ(merged->buttonMap[16], 17);
    EXPECT_EQ(merged->buttonMap[0], 1);
    EXPECT_EQ(merged->buttonMap[17], 0);
    EXPECT_EQ(merged->buttonMap[5], before.buttonMap[5]); // bits without a key keep their byte
}

TEST_F(PadSectionsTest, ReadingStopsAtTheFirstSectionWithoutUidAndUnknownUidsAreSkipped) {
    PadMappingRegistry registry;
    registry.RegisterBuiltIns();
    const PadMapping before = *registry.Find("XInput Device");
    Put("PAD0", "Analog_LX/Range", "1");
    Put("PAD1", "UID", "XInput Device");
    Put("PAD1", "Analog_LX/Range", "1");
    EXPECT_EQ(ApplyPadMappingSections(registry, file.c_str()), 0);
    EXPECT_TRUE(*registry.Find("XInput Device") == before);

    Put("PAD0", "UID", "NOT-A-KNOWN-PAD");
    EXPECT_EQ(ApplyPadMappingSections(registry, file.c_str()), 1); // PAD1 is applied, PAD0 skipped
    EXPECT_EQ(registry.Find("NOT-A-KNOWN-PAD"), nullptr);
    EXPECT_EQ(registry.Find("XInput Device")->axes[0].range, 1);

    EXPECT_EQ(ApplyPadMappingSections(registry, nullptr), 0);
    EXPECT_EQ(ApplyPadMappingSections(registry, u"/nonexistent/dir/none.ini"), 0);
}

} // namespace
} // namespace Vantor
