#include "platform/audio/CueSheetFormat.h"

#include "platform/os/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Audio::Format {
namespace {

using Bytes = Platform::Os::ByteWriter;

// Two cues: id 3 "hit" (250 ms), id 10 "bgm" (90,000 ms, looping). Header 0..31, records 32..63,
// names 64..69.
std::vector<uint8_t> GoldenSheet() {
    return Bytes()
        .Text("VACB") // magic
        .U16(1)       // version
        .U16(32)      // header size
        .U32(0xABCD)  // bank id
        .U32(2)       // cue count
        .U32(32)      // cue table offset
        .U32(64)      // name area offset
        .U32(6)       // name area size
        .U32(0)       // reserved
        // record 0
        .U32(3)   // cue id
        .U32(250) // length ms
        .U32(0)   // name offset
        .U16(3)   // name length
        .U8(0)    // flags
        .U8(0)    // reserved
        // record 1
        .U32(10)
        .U32(90000)
        .U32(3)
        .U16(3)
        .U8(1) // loops
        .U8(0)
        // names
        .Text("hitbgm")
        .Bytes();
}

void Poke32(std::vector<uint8_t>* bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes->data() + offset, &value, 4);
}
void Poke16(std::vector<uint8_t>* bytes, size_t offset, uint16_t value) {
    std::memcpy(bytes->data() + offset, &value, 2);
}

TEST(CueSheetFormat, ReadsGoldenSheet) {
    const auto bytes = GoldenSheet();
    CueSheet sheet;
    std::string error;
    ASSERT_TRUE(ParseCueSheet(bytes.data(), bytes.size(), &sheet, &error)) << error;
    EXPECT_EQ(sheet.bankId, 0xABCDu);
    ASSERT_EQ(sheet.cues.size(), 2u);
    EXPECT_EQ(sheet.cues[0].id, 3);
    EXPECT_EQ(sheet.cues[0].name, "hit");
    EXPECT_EQ(sheet.cues[0].lengthMs, 250u);
    EXPECT_FALSE(sheet.cues[0].loop);
    EXPECT_EQ(sheet.cues[1].id, 10);
    EXPECT_EQ(sheet.cues[1].name, "bgm");
    EXPECT_EQ(sheet.cues[1].lengthMs, 90000u);
    EXPECT_TRUE(sheet.cues[1].loop);
}

TEST(CueSheetFormat, ReadsEmptySheet) {
    const auto bytes = Bytes().Text("VACB").U16(1).U16(32).U32(1).U32(0).U32(32).U32(32).U32(0).U32(0).Bytes();
    CueSheet sheet;
    ASSERT_TRUE(ParseCueSheet(bytes.data(), bytes.size(), &sheet, nullptr));
    EXPECT_TRUE(sheet.cues.empty());
}

TEST(CueSheetFormat, RejectsBadSheets) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>*)> corrupt;
    };
    const Case cases[] = {
        {"shorter than the header", [](auto* b) { b->resize(31); }},
        {"empty", [](auto* b) { b->clear(); }},
        {"wrong magic", [](auto* b) { (*b)[0] = 'X'; }},
        {"version 2", [](auto* b) { Poke16(b, 4, 2); }},
        {"header size 28", [](auto* b) { Poke16(b, 6, 28); }},
        {"reserved header field", [](auto* b) { Poke32(b, 28, 1); }},
        {"cue count past the end", [](auto* b) { Poke32(b, 12, 3); }},
        {"huge cue count", [](auto* b) { Poke32(b, 12, 0xFFFFFFFF); }},
        {"cue table offset past the end", [](auto* b) { Poke32(b, 16, 60); }},
        {"cue table offset wraps", [](auto* b) { Poke32(b, 16, 0xFFFFFFF0); }},
        {"name area past the end", [](auto* b) { Poke32(b, 24, 7); }},
        {"name area offset past the end", [](auto* b) { Poke32(b, 20, 0xFFFFFFFF); }},
        {"name beyond the name area", [](auto* b) { Poke32(b, 48 + 8, 4); }},
        {"name offset wraps", [](auto* b) { Poke32(b, 48 + 8, 0xFFFFFFFE); }},
        {"empty name", [](auto* b) { Poke16(b, 32 + 12, 0); }},
        {"negative cue id", [](auto* b) { Poke32(b, 32, 0xFFFFFFFF); }},
        {"repeated cue id", [](auto* b) { Poke32(b, 48, 3); }},
        {"repeated name", [](auto* b) { Poke32(b, 48 + 8, 0); }},
        {"unknown flag", [](auto* b) { (*b)[32 + 14] = 0x02; }},
        {"reserved record byte", [](auto* b) { (*b)[32 + 15] = 1; }},
    };
    for (const Case& c : cases) {
        auto bytes = GoldenSheet();
        c.corrupt(&bytes);
        CueSheet sheet;
        std::string error;
        EXPECT_FALSE(ParseCueSheet(bytes.data(), bytes.size(), &sheet, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(CueSheetFormat, RejectsNullData) {
    EXPECT_FALSE(ParseCueSheet(nullptr, 100, nullptr, nullptr));
}

TEST(CueSheetFormat, ReadsWaveBankAndSettings) {
    const auto bank = Bytes().Text("VAWB").U16(1).U16(16).U32(0xABCD).U32(2).Bytes();
    WaveBank waveBank;
    ASSERT_TRUE(ParseWaveBank(bank.data(), bank.size(), &waveBank, nullptr));
    EXPECT_EQ(waveBank.bankId, 0xABCDu);
    EXPECT_EQ(waveBank.waveCount, 2u);

    const auto acf = Bytes().Text("VACF").U16(1).U16(16).U32(8).U32(0).Bytes();
    AcfSettings settings;
    ASSERT_TRUE(ParseAcf(acf.data(), acf.size(), &settings, nullptr));
    EXPECT_EQ(settings.busCount, 8u);
}

TEST(CueSheetFormat, RejectsBadWaveBanksAndSettings) {
    const auto goodBank = Bytes().Text("VAWB").U16(1).U16(16).U32(1).U32(0).Bytes();
    const auto goodAcf = Bytes().Text("VACF").U16(1).U16(16).U32(8).U32(0).Bytes();
    struct Case {
        const char* name;
        bool acf;
        std::function<void(std::vector<uint8_t>*)> corrupt;
    };
    const Case cases[] = {
        {"short bank", false, [](auto* b) { b->resize(15); }},
        {"bank magic", false, [](auto* b) { (*b)[3] = 'X'; }},
        {"bank version", false, [](auto* b) { Poke16(b, 4, 0); }},
        {"bank header size", false, [](auto* b) { Poke16(b, 6, 32); }},
        {"short settings", true, [](auto* b) { b->resize(8); }},
        {"settings magic", true, [](auto* b) { (*b)[0] = 'v'; }},
        {"settings without buses", true, [](auto* b) { Poke32(b, 8, 0); }},
        {"settings reserved", true, [](auto* b) { Poke32(b, 12, 5); }},
        {"cue data given as settings", true, [](auto* b) { *b = GoldenSheet(); }},
    };
    for (const Case& c : cases) {
        auto bytes = c.acf ? goodAcf : goodBank;
        c.corrupt(&bytes);
        std::string error;
        const bool ok = c.acf ? ParseAcf(bytes.data(), bytes.size(), nullptr, &error)
                              : ParseWaveBank(bytes.data(), bytes.size(), nullptr, &error);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

} // namespace
} // namespace Platform::Audio::Format
