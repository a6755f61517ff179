#pragma once
// The battle tables of the sample data: a small battle file table and effect id table, and the battle
// base package the game loads at start, written below root/resource/Battle for the archive writer to pack.

#include <filesystem>
#include <string>

namespace Velk::Tools {

// The folder (relative to "resource/") and name of the sample battle base package (row 0 of group 0).
inline constexpr const char* kSampleBattleBaseFolder = "Battle/common/";
inline constexpr const char* kSampleBattleBaseName = "BBBASE.emb";
// Column 3 of the base row: one file in each language folder below the base folder ("ja/" ... "ru/").
inline constexpr const char* kSampleBattleLanguageName = "BBLANG.emb";

// Writes root/resource/Battle/QVFileTable64.bin, root/resource/Battle/QVEfctIDTable.etb and every file
// they name: the base package with its nine language files, the system demo package (two invented demos)
// and the common stage package. False with *error when a file cannot be written.
bool WriteSampleBattleTables(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
