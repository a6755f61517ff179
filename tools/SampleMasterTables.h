#pragma once
// The master tables of the sample resource tree with invented rows: items and shop tables, lotteries,
// tips and talks, rewards, seal parts, blank cards, mission-editor, hero-lab, hero-town and online
// tables, as XML data tables below resource/mox7 (packed into the mox7 archive by WriteSampleArchives).
// Ids ascend wherever the game searches by halving.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Velk::Tools {

// Every table as (resource path, XML text).
std::vector<std::pair<std::string, std::string>> SampleMasterTables();

// Writes the tables to root / their resource paths (replacing them). False with *error when a file
// cannot be written.
bool WriteSampleMasterTables(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
