#pragma once
// The character descriptions of the sample data: one "CharacterResourceAdapter" document per character of
// the sample card database (ARL, BRS, CRV, DAL), written as loose files below "resource/form/character"
// (packed into the form archive by WriteSampleArchives). The model, motion, sprite and sound files they
// name are not part of the sample tree.

#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

// The character codes that get a description.
const std::vector<std::string>& SampleCharacterCodes();

// "resource/form/character/<code>/<code>.xml": the path the game builds for a character's plain
// description (no variant, no type).
std::string SampleCharacterDescriptionPath(const std::string& code);

// Writes every sample description below root (the folder that holds "resource"). False with *error when
// a file cannot be written.
bool WriteSampleCharacters(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
