#include "platform/audio/CueSheetFormat.h"

#include <bit>
#include <cstring>
#include <set>

namespace Platform::Audio::Format {

static_assert(std::endian::native == std::endian::little, "the file structs are read in place");

namespace {

bool Fail(std::string* error, std::string reason) {
    if (error) {
        *error = std::move(reason);
    }
    return false;
}

// True when [offset, offset + length) lies inside size bytes (no overflow: 64-bit arithmetic on
// 32-bit operands).
bool Inside(uint64_t offset, uint64_t length, size_t size) {
    return offset <= size && length <= size - offset;
}

template <typename Header>
bool ReadHeader(const uint8_t* data, size_t size, const char (&magic)[4], const char* what, Header* header,
                std::string* error) {
    if (data == nullptr || size < sizeof(Header)) {
        return Fail(error, std::string(what) + ": shorter than its header");
    }
    std::memcpy(header, data, sizeof(Header));
    if (std::memcmp(header->magic, magic, 4) != 0) {
        return Fail(error, std::string(what) + ": wrong magic");
    }
    if (header->version != kVersion) {
        return Fail(error, std::string(what) + ": unsupported version " + std::to_string(header->version));
    }
    if (header->headerSize != sizeof(Header)) {
        return Fail(error, std::string(what) + ": wrong header size " + std::to_string(header->headerSize));
    }
    return true;
}

} // namespace

bool ParseCueSheet(const uint8_t* data, size_t size, CueSheet* out, std::string* error) {
    CueSheetHeader header{};
    if (!ReadHeader(data, size, kCueSheetMagic, "cue sheet", &header, error)) {
        return false;
    }
    if (header.reserved != 0) {
        return Fail(error, "cue sheet: reserved header field set");
    }
    if (!Inside(header.cueTableOffset, uint64_t{header.cueCount} * sizeof(CueRecord), size)) {
        return Fail(error, "cue sheet: cue table outside the file");
    }
    if (!Inside(header.nameAreaOffset, header.nameAreaSize, size)) {
        return Fail(error, "cue sheet: name area outside the file");
    }
    const char* names = reinterpret_cast<const char*>(data + header.nameAreaOffset);

    CueSheet sheet;
    sheet.bankId = header.bankId;
    sheet.cues.reserve(header.cueCount);
    std::set<int32_t> ids;
    std::set<std::string> seenNames;
    for (uint32_t i = 0; i < header.cueCount; ++i) {
        CueRecord record{};
        std::memcpy(&record, data + header.cueTableOffset + uint64_t{i} * sizeof(CueRecord), sizeof(record));
        const std::string where = "cue sheet: record " + std::to_string(i);
        if (record.cueId < 0) {
            return Fail(error, where + ": negative cue id");
        }
        if ((record.flags & ~kCueFlagLoop) != 0 || record.reserved != 0) {
            return Fail(error, where + ": reserved bits set");
        }
        if (record.nameLength == 0) {
            return Fail(error, where + ": empty name");
        }
        if (!Inside(record.nameOffset, record.nameLength, header.nameAreaSize)) {
            return Fail(error, where + ": name outside the name area");
        }
        Cue cue;
        cue.id = record.cueId;
        cue.name.assign(names + record.nameOffset, record.nameLength);
        cue.lengthMs = record.lengthMs;
        cue.loop = (record.flags & kCueFlagLoop) != 0;
        if (!ids.insert(cue.id).second) {
            return Fail(error, where + ": cue id " + std::to_string(cue.id) + " repeated");
        }
        if (!seenNames.insert(cue.name).second) {
            return Fail(error, where + ": name repeated");
        }
        sheet.cues.push_back(std::move(cue));
    }
    if (out) {
        *out = std::move(sheet);
    }
    return true;
}

bool ParseWaveBank(const uint8_t* data, size_t size, WaveBank* out, std::string* error) {
    WaveBankHeader header{};
    if (!ReadHeader(data, size, kWaveBankMagic, "wave bank", &header, error)) {
        return false;
    }
    if (out) {
        out->bankId = header.bankId;
        out->waveCount = header.waveCount;
    }
    return true;
}

bool ParseAcf(const uint8_t* data, size_t size, AcfSettings* out, std::string* error) {
    AcfHeader header{};
    if (!ReadHeader(data, size, kAcfMagic, "settings", &header, error)) {
        return false;
    }
    if (header.busCount == 0) {
        return Fail(error, "settings: no bus");
    }
    if (header.reserved != 0) {
        return Fail(error, "settings: reserved header field set");
    }
    if (out) {
        out->busCount = header.busCount;
    }
    return true;
}

} // namespace Platform::Audio::Format
