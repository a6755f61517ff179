#pragma once
// The message files of the sample resource tree: every one of the 39 message files in each of the
// nine text languages, with invented texts. The game reads "resource/message/..." from the archive
// "data_04_win.cpk" in its working folder; inside it the files are named "msg_" + file name +
// language file suffix + ".msg".

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

struct SampleMessageFile {
    std::string entryPath; // path inside the message archive, e.g. "msg_menu_eng.msg"
    std::vector<uint8_t> image;
};

// The archive that serves "resource/message".
inline constexpr const char* kMessageArchiveName = "data_04_win.cpk";

// Builds every sample message file. False with *error when a file cannot be built.
bool BuildSampleMessages(std::vector<SampleMessageFile>* files, std::string* error);

// Packs every sample message file into root / kMessageArchiveName (replacing it), root being the
// working folder the game runs in. False with *error when it cannot be written.
bool WriteSampleMessages(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
