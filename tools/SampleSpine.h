#pragma once
// The files of the sample resource tree that start-up waits for besides the card and battle data: the
// game shader pack, the input icon pack and the named sprite packages the title screen and menus
// acquire (empty EMB packages), all below root/"resource/..." inside archive folders.

#include <filesystem>
#include <string>

namespace Velk::Tools {

// Writes them below root (the folder that holds "resource"). Run before WriteSampleArchives. False
// with *error when a file cannot be written.
bool WriteSampleSpineData(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
