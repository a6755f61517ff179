#pragma once
// Writers of the game shader pack files (two EMB shader packs and the technique table) and of EMB
// containers in general. Little-endian; layouts as the game's readers check them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

struct EmbEntry {
    std::string name;          // written to the name table when names are written
    std::vector<uint8_t> data; // empty = absent entry (offset 0)
};

// An EMB container: "#EMB", count at 12, entry table offset at 24, name table offset at 28 (0 without
// names), 8-byte rows {offset from the row, size}, then the name offsets and texts, then the data.
std::vector<uint8_t> BuildEmbContainer(const std::vector<EmbEntry>& entries, bool withNames);

// A technique table: line count at 12, line table offset at 16, offsets to NUL-terminated lines.
std::vector<uint8_t> BuildTechniqueTable(const std::vector<std::string>& lines);

// Writes the three files below root/"resource/common/shader/" with the given shaders and lines. False
// with *error when a file cannot be written.
bool WriteShaderPack(const std::filesystem::path& root, const std::vector<EmbEntry>& vertexShaders,
                     const std::vector<EmbEntry>& pixelShaders, const std::vector<std::string>& techniques,
                     std::string* error);

// Writes bytes to path (creating folders). False with *error on failure.
bool WriteBinaryFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error);

} // namespace Velk::Tools
