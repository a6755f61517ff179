#include "tools/CueSheetWriter.h"

#include "platform/audio/CueSheetFormat.h"

#include "platform/os/ByteWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace Velk::Tools {
namespace {

namespace CueFormat = Platform::Audio::Format;

using Bytes = Platform::Os::ByteWriter;

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CueSheetWriter, BuildsGoldenCueData) {
    CueSheetWriter writer;
    writer.Add({3, "hit", 250, false});
    writer.Add({10, "bgm", 90000, true});
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(writer.BuildCueData(0xABCD, &image, &error)) << error;
    const auto expected = Bytes()
                              .Text("VACB") // magic
                              .U16(1)       // version
                              .U16(32)      // header size
                              .U32(0xABCD)  // bank id
                              .U32(2)       // cue count
                              .U32(32)      // cue table offset
                              .U32(64)      // name area offset
                              .U32(6)       // name area size
                              .U32(0)       // reserved
                              // record 0: id, length, name offset, name length, flags, reserved
                              .U32(3)
                              .U32(250)
                              .U32(0)
                              .U16(3)
                              .U8(0)
                              .U8(0)
                              // record 1
                              .U32(10)
                              .U32(90000)
                              .U32(3)
                              .U16(3)
                              .U8(1)
                              .U8(0)
                              .Text("hitbgm")
                              .Bytes();
    EXPECT_EQ(image, expected);
}

TEST(CueSheetWriter, BuildsGoldenWaveBankAndSettings) {
    EXPECT_EQ(CueSheetWriter::BuildWaveBank(0x01020304, 7),
              Bytes().Text("VAWB").U16(1).U16(16).U32(0x01020304).U32(7).Bytes());
    EXPECT_EQ(BuildAcf(8), Bytes().Text("VACF").U16(1).U16(16).U32(8).U32(0).Bytes());
}

TEST(CueSheetWriter, RoundTripsThroughTheReader) {
    CueSheetWriter writer;
    for (int32_t id = 0; id < 300; id += 3) {
        writer.Add({id, "cue " + std::to_string(id) + " \xE3\x81\x82", static_cast<uint32_t>(id * 7), id % 2 == 0});
    }
    std::vector<uint8_t> image;
    ASSERT_TRUE(writer.BuildCueData(42, &image, nullptr));
    CueFormat::CueSheet sheet;
    std::string error;
    ASSERT_TRUE(CueFormat::ParseCueSheet(image.data(), image.size(), &sheet, &error)) << error;
    EXPECT_EQ(sheet.bankId, 42u);
    ASSERT_EQ(sheet.cues.size(), writer.Cues().size());
    for (size_t i = 0; i < sheet.cues.size(); ++i) {
        EXPECT_EQ(sheet.cues[i].id, writer.Cues()[i].id);
        EXPECT_EQ(sheet.cues[i].name, writer.Cues()[i].name);
        EXPECT_EQ(sheet.cues[i].lengthMs, writer.Cues()[i].lengthMs);
        EXPECT_EQ(sheet.cues[i].loop, writer.Cues()[i].loop);
    }
}

TEST(CueSheetWriter, RefusesInvalidCues) {
    const std::vector<std::vector<CueDefinition>> cases = {
        {{-1, "negative", 10, false}},
        {{1, "a", 10, false}, {1, "b", 10, false}},
        {{1, "", 10, false}},
        {{1, "same", 10, false}, {2, "same", 10, false}},
        {{1, std::string(65536, 'x'), 10, false}},
    };
    for (const auto& cues : cases) {
        CueSheetWriter writer;
        for (const auto& cue : cues) {
            writer.Add(cue);
        }
        std::string error;
        EXPECT_FALSE(writer.BuildCueData(1, nullptr, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(CueSheetWriter, WritesPairedFiles) {
    static std::atomic<int> counter{0};
    const auto root = std::filesystem::temp_directory_path() /
                      ("velk-cuewriter-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    CueSheetWriter writer;
    writer.Add({0, "only", 100, false});
    std::string error;
    ASSERT_TRUE(writer.WriteFiles(root / "sub" / "CueSheet_X", &error)) << error;

    const auto acb = ReadFile(root / "sub" / "CueSheet_X.acb");
    const auto awb = ReadFile(root / "sub" / "CueSheet_X.awb");
    CueFormat::CueSheet sheet;
    CueFormat::WaveBank bank;
    ASSERT_TRUE(CueFormat::ParseCueSheet(acb.data(), acb.size(), &sheet, nullptr));
    ASSERT_TRUE(CueFormat::ParseWaveBank(awb.data(), awb.size(), &bank, nullptr));
    EXPECT_EQ(sheet.bankId, CueSheetWriter::BankIdFor("CueSheet_X"));
    EXPECT_EQ(bank.bankId, sheet.bankId);
    EXPECT_EQ(bank.waveCount, 1u);
    EXPECT_NE(CueSheetWriter::BankIdFor("CueSheet_X"), CueSheetWriter::BankIdFor("CueSheet_Y"));

    // A path below a plain file cannot be written.
    EXPECT_FALSE(writer.WriteFiles(root / "sub" / "CueSheet_X.acb" / "inner", &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Velk::Tools
