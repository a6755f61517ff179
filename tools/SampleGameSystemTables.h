#pragma once
// The game system's data tables of the sample resource tree, with invented values: the stamp master table,
// the stamp reward conditions, the level-up rules and the BGM list table, as XML data tables below resource/mox7 (packed into
// the mox7 archive by WriteSampleArchives).

#include <filesystem>
#include <string>

namespace Velk::Tools {

// The XML texts of the four tables.
std::string SampleStampMasterTableXml();
std::string SampleStampRewardTableXml();
std::string SampleLevelUpRewardTableXml();
std::string SampleBgmListTableXml();

// Writes the four tables to root / their resource paths (replacing them), root being the working folder
// that holds "resource/". False with *error when a file cannot be written.
bool WriteSampleGameSystemTables(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
