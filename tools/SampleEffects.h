#pragma once
// The sample effect data images (".emp") of the sample tree: written below
// "resource/Battle/effect/" and packed into the battle archive with the rest of that folder.

#include "tools/EmpImageWriter.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Velk::Tools {

// The sample images by file name. Every one finishes within 600 updates of one frame.
std::vector<std::pair<std::string, EmpImageWriter>> SampleEffectImages();

// Writes them below root/resource/Battle/effect/. False with *error when a file cannot be written.
bool WriteSampleEffects(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
