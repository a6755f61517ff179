#include "game/resource/MessageFile.h"

#include "tools/MessageFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::MessageEntry;
using ::Velk::Tools::MessageFileWriter;

std::vector<uint8_t> Build(const MessageFileWriter& writer) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(writer.Build(&image, &error)) << error;
    return image;
}

void PutU32(std::vector<uint8_t>& image, size_t offset, uint32_t value) {
    std::memcpy(image.data() + offset, &value, 4);
}

uint32_t GetU32(const std::vector<uint8_t>& image, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, image.data() + offset, 4);
    return value;
}

TEST(MessageFileWriter, WritesGoldenImage) {
    MessageFileWriter writer;
    writer.Add("A", "x");
    const std::vector<uint8_t> image = Build(writer);
    // clang-format off
    const std::vector<uint8_t> expected = {
        0, 0, 0, 0, 0, 0, 0, 0,                 // unused
        1, 0, 0, 0,                             // N = 1
        24, 0, 0, 0,                            // label table at 24
        0, 0, 0, 0,                             // unused
        40, 0, 0, 0,                            // entry table at 40 (24 + 1 * 16)
        64, 0, 0, 0,                            // label row 0: label at 64
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     //              unused
        1, 0, 0, 0,                             // entry row 0: one variant
        48, 0, 0, 0,                            //              variant table at 48
        66, 0, 0, 0,                            // variant row 0: text at 66
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     //                unused
        'A', 0,                                 // label
        'x', 0,                                 // text
    };
    // clang-format on
    EXPECT_EQ(image, expected);
}

TEST(MessageFile, RoundTripsEntriesLabelsAndVariants) {
    MessageFileWriter writer;
    writer.Add("MENU_000", "Start");
    writer.Add(MessageEntry{"MENU_001", {"first", "second", "third"}});
    writer.Add(MessageEntry{"MENU_002", {}});
    writer.Add("", "");
    const std::vector<uint8_t> image = Build(writer);

    std::string error;
    std::optional<MessageFile> file = MessageFile::Open(image.data(), image.size(), &error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->Count(), 4u);
    EXPECT_STREQ(file->Label(0), "MENU_000");
    EXPECT_EQ(file->VariantCount(0), 1u);
    EXPECT_STREQ(file->Variant(0, 0), "Start");
    EXPECT_EQ(file->VariantCount(1), 3u);
    EXPECT_STREQ(file->Variant(1, 2), "third");
    EXPECT_EQ(file->VariantCount(2), 0u);
    EXPECT_EQ(file->Variant(2, 0), nullptr);
    EXPECT_STREQ(file->Label(3), "");
    EXPECT_STREQ(file->Variant(3, 0), "");
    // Out of range reads give nothing.
    EXPECT_EQ(file->Label(4), nullptr);
    EXPECT_EQ(file->VariantCount(4), 0u);
    EXPECT_EQ(file->Variant(1, 3), nullptr);
}

TEST(MessageFile, AcceptsEmptyFile) {
    MessageFileWriter writer;
    const std::vector<uint8_t> image = Build(writer);
    std::optional<MessageFile> file = MessageFile::Open(image.data(), image.size());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Count(), 0u);
}

// Each case damages a valid two-entry image; every one must be rejected.
struct Damage {
    const char* name;
    void (*apply)(std::vector<uint8_t>& image);
};

TEST(MessageFile, RejectsOffsetsOutsideTheFile) {
    MessageFileWriter writer;
    writer.Add("L0", "text zero");
    writer.Add(MessageEntry{"L1", {"one", "two"}});
    const std::vector<uint8_t> valid = Build(writer);
    ASSERT_TRUE(MessageFile::Open(valid.data(), valid.size()));

    const Damage cases[] = {
        {"shorter than the header", [](std::vector<uint8_t>& image) { image.resize(23); }},
        {"huge entry count", [](std::vector<uint8_t>& image) { PutU32(image, 8, 0x10000000); }},
        {"entry count one too many", [](std::vector<uint8_t>& image) { PutU32(image, 8, GetU32(image, 8) + 100); }},
        {"label table past the end", [](std::vector<uint8_t>& image) { PutU32(image, 12, 0xFFFFFFF0); }},
        {"entry table past the end", [](std::vector<uint8_t>& image) { PutU32(image, 20, uint32_t(image.size())); }},
        {"label offset past the end", [](std::vector<uint8_t>& image) { PutU32(image, 24, uint32_t(image.size())); }},
        {"variant table past the end",
         [](std::vector<uint8_t>& image) { PutU32(image, GetU32(image, 20) + 12, 0xFFFFFFFF); }},
        {"variant count too large",
         [](std::vector<uint8_t>& image) { PutU32(image, GetU32(image, 20) + 8, 0x7FFFFFFF); }},
        {"text offset past the end",
         [](std::vector<uint8_t>& image) {
             const uint32_t table = GetU32(image, GetU32(image, 20) + 12);
             PutU32(image, table + 16, uint32_t(image.size()) + 5);
         }},
        {"last string without its zero byte", [](std::vector<uint8_t>& image) { image.pop_back(); }},
    };
    for (const Damage& damage : cases) {
        std::vector<uint8_t> image = valid;
        damage.apply(image);
        std::string error;
        EXPECT_FALSE(MessageFile::Open(image.data(), image.size(), &error)) << damage.name;
        EXPECT_FALSE(error.empty()) << damage.name;
    }
    EXPECT_FALSE(MessageFile::Open(nullptr, 100));
}

TEST(MessageFileWriter, RefusesZeroBytesInTexts) {
    MessageFileWriter writer;
    writer.Add("L", std::string("a\0b", 3));
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_FALSE(writer.Build(&image, &error));
    EXPECT_NE(error.find("zero byte"), std::string::npos);
}

} // namespace
} // namespace Vantor::Velk
