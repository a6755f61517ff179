#pragma once
// The invented card database of the sample data: a few cards, units and abilities, written once per
// language below root/resource/Battle for the sample archive writer to pack.

#include <filesystem>
#include <string>

namespace Velk::Tools {

// Writes "QVCardData64" + language suffix + ".wdb" for each of the nine languages into
// root/resource/Battle. False with *error when a file cannot be written.
bool WriteSampleCardData(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
