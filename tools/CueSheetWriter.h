#pragma once
// Writes the audio kit's files (platform/audio/CueSheetFormat.h): cue data (".acb") with its wave
// bank (".awb"), and the project settings file (".acf"). Shared by the tests and the sample data.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

struct CueDefinition {
    int32_t id = 0;
    std::string name;
    uint32_t lengthMs = 0;
    bool loop = false;
};

class CueSheetWriter {
public:
    void Add(CueDefinition cue);
    const std::vector<CueDefinition>& Cues() const { return m_cues; }

    // The cue data image, cues in the order added. False with *error for a negative or repeated
    // id, an empty, repeated or over-long (65,535 bytes) name, or an image that would reach 4 GiB.
    bool BuildCueData(uint32_t bankId, std::vector<uint8_t>* image, std::string* error) const;

    // Writes <pathWithoutExtension>.acb and .awb (replacing them), creating missing folders; the
    // bank id is BankIdFor(file name). False with *error when the cues are invalid or a file
    // cannot be written.
    bool WriteFiles(const std::filesystem::path& pathWithoutExtension, std::string* error) const;

    // A wave bank image for the cue data of bankId.
    static std::vector<uint8_t> BuildWaveBank(uint32_t bankId, uint32_t waveCount);
    // The bank id the writer gives a sheet: FNV-1a (32-bit) of its name.
    static uint32_t BankIdFor(const std::string& sheetName);

private:
    std::vector<CueDefinition> m_cues;
};

// A settings file image.
std::vector<uint8_t> BuildAcf(uint32_t busCount);
// Writes a settings file (replacing it), creating missing folders. False with *error on failure.
bool WriteAcfFile(const std::filesystem::path& path, uint32_t busCount, std::string* error);

} // namespace Velk::Tools
