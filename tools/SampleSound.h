#pragma once
// The sound files of the sample resource tree: the project settings file, the four cue sheets the
// game loads at start-up, the menu BGM sheet and the menu cue sheets, with invented cues. They are
// written as loose files below "resource/sound", which the game reads when no sound archive is
// bound.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

struct SampleSoundSheet {
    std::string path; // without extension, relative to the resource root: "resource/sound/..."
    int32_t cueCount; // cues 0 .. cueCount - 1
    bool music;       // music cues loop
};

// The settings file, relative to the resource root.
inline constexpr const char* kSampleAcfPath = "resource/sound/GPproject.acf";

// Every sheet WriteSampleSound writes, in writing order.
const std::vector<SampleSoundSheet>& SampleSoundSheets();

// Writes the settings file and every sample sheet (".acb" and ".awb") below resourceRoot, the
// folder that holds "resource" (the game's working folder), replacing older files. False with
// *error when a file cannot be written.
bool WriteSampleSound(const std::filesystem::path& resourceRoot, std::string* error);

} // namespace Velk::Tools
