#pragma once
// On-disk formats of the audio kit. Every integer is little-endian; offsets count from the start
// of the file.
//
// Cue data (".acb"): the cues of one cue sheet.
//   0   CueSheetHeader (32 bytes)
//   cueTableOffset: cueCount CueRecord entries (16 bytes each)
//   nameAreaOffset: nameAreaSize bytes of UTF-8 cue names; each record names its own by an offset
//                   into this area and a length (no terminating zero)
//   Cue ids are 0 or more and unique, names are non-empty and unique; a cue that does not loop ends
//   after lengthMs milliseconds of play.
//
// Wave bank (".awb"): the companion of a cue data file.
//   0   WaveBankHeader (16 bytes); bankId equals the bankId of its cue data file.
//
// Settings (".acf"): the project settings registered once after initialisation.
//   0   AcfHeader (16 bytes)
//
// The parsers check every offset, count and length against the bytes they are given and turn a bad
// file into false with a reason; they never read outside the buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Audio::Format {

constexpr char kCueSheetMagic[4] = {'V', 'A', 'C', 'B'};
constexpr char kWaveBankMagic[4] = {'V', 'A', 'W', 'B'};
constexpr char kAcfMagic[4] = {'V', 'A', 'C', 'F'};
constexpr uint16_t kVersion = 1;

// CueRecord::flags
constexpr uint8_t kCueFlagLoop = 0x01;

#pragma pack(push, 1)
struct CueSheetHeader {
    char magic[4];           // kCueSheetMagic
    uint16_t version;        // kVersion
    uint16_t headerSize;     // sizeof(CueSheetHeader)
    uint32_t bankId;         // pairs the file with its wave bank
    uint32_t cueCount;       // records in the cue table
    uint32_t cueTableOffset; // of the first record
    uint32_t nameAreaOffset; // of the name area
    uint32_t nameAreaSize;   // bytes of the name area
    uint32_t reserved;       // 0
};
static_assert(sizeof(CueSheetHeader) == 32);

struct CueRecord {
    int32_t cueId;       // 0 or more, unique in the sheet
    uint32_t lengthMs;   // play length of one pass
    uint32_t nameOffset; // into the name area
    uint16_t nameLength; // bytes, at least 1
    uint8_t flags;       // kCueFlagLoop; other bits 0
    uint8_t reserved;    // 0
};
static_assert(sizeof(CueRecord) == 16);

struct WaveBankHeader {
    char magic[4];       // kWaveBankMagic
    uint16_t version;    // kVersion
    uint16_t headerSize; // sizeof(WaveBankHeader)
    uint32_t bankId;     // the bankId of the cue data file
    uint32_t waveCount;  // waveforms in the bank (informational)
};
static_assert(sizeof(WaveBankHeader) == 16);

struct AcfHeader {
    char magic[4];       // kAcfMagic
    uint16_t version;    // kVersion
    uint16_t headerSize; // sizeof(AcfHeader)
    uint32_t busCount;   // mixer buses the project defines, 1 or more
    uint32_t reserved;   // 0
};
static_assert(sizeof(AcfHeader) == 16);
#pragma pack(pop)

// A cue as the kit knows it.
struct Cue {
    int32_t id = 0;
    std::string name;
    uint32_t lengthMs = 0;
    bool loop = false;
};

struct CueSheet {
    uint32_t bankId = 0;
    std::vector<Cue> cues; // in file order
};

struct WaveBank {
    uint32_t bankId = 0;
    uint32_t waveCount = 0;
};

struct AcfSettings {
    uint32_t busCount = 0;
};

// Each returns false and sets *error (when not null) for a file that is too short, has a wrong
// magic, version or header size, an offset, count or length outside the data, reserved bits set,
// a negative or repeated cue id, or an empty or repeated name.
bool ParseCueSheet(const uint8_t* data, size_t size, CueSheet* out, std::string* error);
bool ParseWaveBank(const uint8_t* data, size_t size, WaveBank* out, std::string* error);
bool ParseAcf(const uint8_t* data, size_t size, AcfSettings* out, std::string* error);

} // namespace Platform::Audio::Format
