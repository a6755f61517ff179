#include "tools/CueSheetWriter.h"

#include "platform/audio/CueSheetFormat.h"

#include <cstring>
#include <fstream>
#include <set>
#include <system_error>

namespace Velk::Tools {

namespace CueFormat = Platform::Audio::Format;

namespace {

bool FailCueSheet(std::string* error, std::string reason) {
    if (error) {
        *error = std::move(reason);
    }
    return false;
}

template <typename T> void Append(std::vector<uint8_t>* image, const T& value) {
    const size_t at = image->size();
    image->resize(at + sizeof(T));
    std::memcpy(image->data() + at, &value, sizeof(T));
}

bool WriteImage(const std::filesystem::path& path, const std::vector<uint8_t>& image, std::string* error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            return FailCueSheet(error, "cannot create " + path.parent_path().string() + ": " + ec.message());
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) {
        return FailCueSheet(error, "cannot write " + path.string());
    }
    return true;
}

} // namespace

void CueSheetWriter::Add(CueDefinition cue) {
    m_cues.push_back(std::move(cue));
}

bool CueSheetWriter::BuildCueData(uint32_t bankId, std::vector<uint8_t>* image, std::string* error) const {
    std::set<int32_t> ids;
    std::set<std::string> names;
    uint64_t nameBytes = 0;
    for (const CueDefinition& cue : m_cues) {
        const std::string what = "cue " + std::to_string(cue.id);
        if (cue.id < 0) {
            return FailCueSheet(error, what + ": negative id");
        }
        if (!ids.insert(cue.id).second) {
            return FailCueSheet(error, what + ": id repeated");
        }
        if (cue.name.empty() || cue.name.size() > UINT16_MAX) {
            return FailCueSheet(error, what + ": name empty or longer than 65535 bytes");
        }
        if (!names.insert(cue.name).second) {
            return FailCueSheet(error, what + ": name \"" + cue.name + "\" repeated");
        }
        nameBytes += cue.name.size();
    }
    const uint64_t tableSize = uint64_t{m_cues.size()} * sizeof(CueFormat::CueRecord);
    const uint64_t total = sizeof(CueFormat::CueSheetHeader) + tableSize + nameBytes;
    if (total > UINT32_MAX) {
        return FailCueSheet(error, "cue data would reach 4 GiB");
    }

    CueFormat::CueSheetHeader header{};
    std::memcpy(header.magic, CueFormat::kCueSheetMagic, 4);
    header.version = CueFormat::kVersion;
    header.headerSize = sizeof(CueFormat::CueSheetHeader);
    header.bankId = bankId;
    header.cueCount = static_cast<uint32_t>(m_cues.size());
    header.cueTableOffset = sizeof(CueFormat::CueSheetHeader);
    header.nameAreaOffset = static_cast<uint32_t>(sizeof(CueFormat::CueSheetHeader) + tableSize);
    header.nameAreaSize = static_cast<uint32_t>(nameBytes);

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total));
    Append(&out, header);
    uint32_t nameOffset = 0;
    for (const CueDefinition& cue : m_cues) {
        CueFormat::CueRecord record{};
        record.cueId = cue.id;
        record.lengthMs = cue.lengthMs;
        record.nameOffset = nameOffset;
        record.nameLength = static_cast<uint16_t>(cue.name.size());
        record.flags = cue.loop ? CueFormat::kCueFlagLoop : 0;
        Append(&out, record);
        nameOffset += static_cast<uint32_t>(cue.name.size());
    }
    for (const CueDefinition& cue : m_cues) {
        out.insert(out.end(), cue.name.begin(), cue.name.end());
    }
    if (image) {
        *image = std::move(out);
    }
    return true;
}

bool CueSheetWriter::WriteFiles(const std::filesystem::path& pathWithoutExtension, std::string* error) const {
    const uint32_t bankId = BankIdFor(pathWithoutExtension.filename().string());
    std::vector<uint8_t> cueData;
    if (!BuildCueData(bankId, &cueData, error)) {
        return false;
    }
    std::filesystem::path acb = pathWithoutExtension;
    acb += ".acb";
    std::filesystem::path awb = pathWithoutExtension;
    awb += ".awb";
    return WriteImage(acb, cueData, error) &&
           WriteImage(awb, BuildWaveBank(bankId, static_cast<uint32_t>(m_cues.size())), error);
}

std::vector<uint8_t> CueSheetWriter::BuildWaveBank(uint32_t bankId, uint32_t waveCount) {
    CueFormat::WaveBankHeader header{};
    std::memcpy(header.magic, CueFormat::kWaveBankMagic, 4);
    header.version = CueFormat::kVersion;
    header.headerSize = sizeof(CueFormat::WaveBankHeader);
    header.bankId = bankId;
    header.waveCount = waveCount;
    std::vector<uint8_t> out;
    Append(&out, header);
    return out;
}

uint32_t CueSheetWriter::BankIdFor(const std::string& sheetName) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : sheetName) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

std::vector<uint8_t> BuildAcf(uint32_t busCount) {
    CueFormat::AcfHeader header{};
    std::memcpy(header.magic, CueFormat::kAcfMagic, 4);
    header.version = CueFormat::kVersion;
    header.headerSize = sizeof(CueFormat::AcfHeader);
    header.busCount = busCount;
    std::vector<uint8_t> out;
    Append(&out, header);
    return out;
}

bool WriteAcfFile(const std::filesystem::path& path, uint32_t busCount, std::string* error) {
    return WriteImage(path, BuildAcf(busCount), error);
}

} // namespace Velk::Tools
