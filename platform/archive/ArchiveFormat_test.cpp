#include "platform/archive/ArchiveFormat.h"

#include "platform/archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace Platform::Archive::Format {
namespace {

using TestSupport::GoldenArchive;
using TestSupport::Poke16;
using TestSupport::Poke32;
using TestSupport::Poke64;

// Decodes a whole image the way the reader does: header first, then the table it names.
bool DecodeImage(const std::vector<uint8_t>& image, std::vector<IndexEntry>* entries, std::string* error) {
    FileHeader header;
    if (!DecodeHeader(image.data(), image.size(), image.size(), &header, error)) {
        return false;
    }
    return DecodeTable(header, image.data() + header.tableOffset, header.tableSize, entries, error);
}

TEST(ArchiveFormat, DecodesGoldenImage) {
    std::vector<IndexEntry> entries;
    std::string error;
    ASSERT_TRUE(DecodeImage(GoldenArchive(), &entries, &error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "sprite/Title.ems");
    EXPECT_EQ(entries[0].offset, 160u);
    EXPECT_EQ(entries[0].size, 11u);
    EXPECT_EQ(entries[0].attribute, "CRI_CFATTR:ENC1");
    EXPECT_EQ(entries[1].path, "text/a.msg");
    EXPECT_EQ(entries[1].offset, 192u);
    EXPECT_EQ(entries[1].size, 3u);
    EXPECT_EQ(entries[1].attribute, "");
}

TEST(ArchiveFormat, AlignsDataTo32Bytes) {
    EXPECT_EQ(AlignData(0), 0u);
    EXPECT_EQ(AlignData(1), 32u);
    EXPECT_EQ(AlignData(32), 32u);
    EXPECT_EQ(AlignData(33), 64u);
}

struct Corruption {
    const char* name;
    void (*apply)(std::vector<uint8_t>*);
};

// Offsets of the fields: header 0..31; record 0 at 32, record 1 at 64 (data offset +0, data size
// +8, path offset +12, attribute offset +16, path length +20, attribute length +22).
const Corruption kCorruptions[] = {
    {"bad magic", [](std::vector<uint8_t>* b) { (*b)[0] = 'X'; }},
    {"other version", [](std::vector<uint8_t>* b) { Poke16(b, 4, 2); }},
    {"bad header size", [](std::vector<uint8_t>* b) { Poke16(b, 6, 31); }},
    {"count past limit", [](std::vector<uint8_t>* b) { Poke32(b, 8, kMaxEntryCount + 1); }},
    {"count past table", [](std::vector<uint8_t>* b) { Poke32(b, 8, 4); }},
    {"table too small", [](std::vector<uint8_t>* b) { Poke32(b, 12, 63); }},
    {"table past end", [](std::vector<uint8_t>* b) { Poke64(b, 16, 200); }},
    {"table over header", [](std::vector<uint8_t>* b) { Poke64(b, 16, 0); }},
    {"table offset overflow", [](std::vector<uint8_t>* b) { Poke64(b, 16, ~uint64_t{0} - 10); }},
    {"archive size differs", [](std::vector<uint8_t>* b) { Poke64(b, 24, 225); }},
    {"truncated file", [](std::vector<uint8_t>* b) { b->resize(200); }},
    {"shorter than header", [](std::vector<uint8_t>* b) { b->resize(20); }},
    {"data not aligned", [](std::vector<uint8_t>* b) { Poke64(b, 32, 161); }},
    {"data past end", [](std::vector<uint8_t>* b) { Poke64(b, 64, 224); }},
    {"data size past end", [](std::vector<uint8_t>* b) { Poke32(b, 40, 0xFFFFFFFFu); }},
    {"data offset overflow", [](std::vector<uint8_t>* b) { Poke64(b, 32, ~uint64_t{31}); }},
    {"empty path", [](std::vector<uint8_t>* b) { Poke16(b, 52, 0); }},
    {"path past strings", [](std::vector<uint8_t>* b) { Poke32(b, 76, 35); }},
    {"attribute past strings", [](std::vector<uint8_t>* b) { Poke32(b, 48, 30); }},
    {"zero byte in path", [](std::vector<uint8_t>* b) { (*b)[96 + 3] = 0; }},
    {"duplicate path",
     [](std::vector<uint8_t>* b) {
         Poke32(b, 76, 0);
         Poke16(b, 84, 16);
     }},
};

TEST(ArchiveFormat, RefusesCorruptImages) {
    for (const Corruption& corruption : kCorruptions) {
        std::vector<uint8_t> image = GoldenArchive();
        corruption.apply(&image);
        std::vector<IndexEntry> entries;
        std::string error;
        EXPECT_FALSE(DecodeImage(image, &entries, &error)) << corruption.name;
        EXPECT_FALSE(error.empty()) << corruption.name;
        EXPECT_TRUE(entries.empty()) << corruption.name;
    }
}

TEST(ArchiveFormat, RefusesPathsThatMatchAlike) {
    // Entry 1 renamed to "SPRITE\\title.EMS", which matches entry 0: the name goes into the padding
    // after the string area (137..159), the table grows by 16 bytes and the data stays where it is.
    std::vector<uint8_t> image = GoldenArchive();
    const std::string alike = "SPRITE\\title.EMS";
    std::copy(alike.begin(), alike.end(), image.begin() + 137); // into the zero padding 137..159
    Poke32(&image, 12, 64 + 41 + 16);
    Poke32(&image, 76, 41);
    Poke16(&image, 84, 16);
    std::vector<IndexEntry> entries;
    std::string error;
    EXPECT_FALSE(DecodeImage(image, &entries, &error));
    EXPECT_NE(error.find("duplicate"), std::string::npos) << error;
}

TEST(ArchiveFormat, DecodesEmptyArchive) {
    const std::vector<uint8_t> image = TestSupport::ByteWriter()
                                           .Text("VARC")
                                           .U16(1)
                                           .U16(32)
                                           .U32(0) // no entries
                                           .U32(0) // empty table
                                           .U64(32)
                                           .U64(32)
                                           .Bytes();
    std::vector<IndexEntry> entries;
    std::string error;
    EXPECT_TRUE(DecodeImage(image, &entries, &error)) << error;
    EXPECT_TRUE(entries.empty());
}

} // namespace
} // namespace Platform::Archive::Format
