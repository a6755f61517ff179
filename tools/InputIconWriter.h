#pragma once
// Writer of the input icon texture pack (an EMB container of icon images) at
// root/"resource/mox7/steam/input_icon.tex.emb".

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

inline constexpr const char* kInputIconPath = "resource/mox7/steam/input_icon.tex.emb";

// Writes the pack with one entry per image. False with *error when it cannot be written.
bool WriteInputIcons(const std::filesystem::path& root, const std::vector<std::vector<uint8_t>>& images,
                     std::string* error);

} // namespace Velk::Tools
