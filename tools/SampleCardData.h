#pragma once
// The invented card database of the sample data: a few cards, units and abilities, written once per
// language below root/resource/Battle for the sample archive writer to pack.

#include <filesystem>
#include <string>

namespace Velk::Tools {

// Writes "QVCardData64" + language suffix + ".wdb" for each of the nine languages into
// root/resource/Battle. With `characterCards`, the card table also holds the representative cards of the
// sample character tables (tools/SampleCharaTables.h) and the character forms of their dictionary, the
// sample cards at the indexes those leave free. False with *error when a file cannot be written.
bool WriteSampleCardData(const std::filesystem::path& root, std::string* error, bool characterCards = true);

} // namespace Velk::Tools
