#pragma once
// The manifest of the engine's built-in shaders and techniques, and the writer of the three files
// the engine reads them from at start-up:
//
// - "resource/gamedata/builtin_shader_vs.emb": the 220 built-in vertex shaders, an EMB container
//   with names (the game shader pack's format), in table order;
// - "resource/gamedata/builtin_shader_ps.emb": the 309 built-in pixel shaders, likewise;
// - "resource/gamedata/builtin_technique.sds": the 428 technique lines, a technique table (line
//   count at 12, line table offset at 16, offsets to NUL-terminated lines), in table order. The
//   engine appends the 429th technique, ">", itself.
//
// Every shader is a gpu-layer shader blob named after the shader (position input; vertex shaders
// also read TEXCOORD0). The lines of "SimpleDif", "White" and "Spc_W" are the engine's own; every
// other technique "<T>" is "<T> <T>_VS\t<T>_PS\t/MtxP WVP", where a shader that the manifest does
// not list is replaced by Position_VS or White_PS.

#include "engine/graphics/BuiltInShaderData.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

inline constexpr const char* kBuiltInVertexShaderFile = Vantor::BuiltInShaderData::kVertexShaderPath;
inline constexpr const char* kBuiltInPixelShaderFile = Vantor::BuiltInShaderData::kPixelShaderPath;
inline constexpr const char* kBuiltInTechniqueFile = Vantor::BuiltInShaderData::kTechniquePath;

std::vector<std::string> BuiltInVertexShaderNames();
std::vector<std::string> BuiltInPixelShaderNames();
std::vector<std::string> BuiltInTechniqueLines();

// Writes the three files below root. False with *error when one cannot be written.
bool WriteBuiltInShaderData(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
