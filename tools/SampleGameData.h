#pragma once
// The game-data file of the sample resource tree, with invented values: every section the game
// reads, filled so that each look-up finds a text.

#include "tools/GameDataWriter.h"

#include <filesystem>
#include <string>

namespace Velk::Tools {

// Where the game-data file lies below the working folder the game runs in.
inline constexpr const char* kSampleGameDataPath = "resource/common/gamedata/gamedata.txt";

// Adds every sample section to the writer.
void AddSampleGameData(GameDataWriter* writer);

// Writes the sample game-data file to resourceRoot / kSampleGameDataPath (replacing it),
// resourceRoot being the working folder that holds "resource/". False with *error when it cannot
// be written.
bool WriteSampleGameData(const std::filesystem::path& resourceRoot, std::string* error);

} // namespace Velk::Tools
