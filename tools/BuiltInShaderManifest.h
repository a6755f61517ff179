#pragma once
// The manifest of the engine's built-in shaders and techniques, and the writer of the three files
// the engine reads them from at start-up:
//
// - "resource/gamedata/builtin_shader_vs.emb": the 220 built-in vertex shaders, an EMB container
//   with names (the game shader pack's format), in table order;
// - "resource/gamedata/builtin_shader_ps.emb": the 309 built-in pixel shaders, likewise;
// - "resource/gamedata/builtin_technique.sds": the 428 technique lines, a technique table (line
//   count at 12, line table offset at 16, offsets to NUL-terminated lines), in table order. The
//   engine appends the 429th technique, ">", itself;
// - "resource/gamedata/default_shader.emb": the device's nine default programs, an EMB container
//   with names holding "Default<N>_VS" and "Default<N>_PS" (N = 0..8): vertex shaders whose inputs
//   are the slot's vertex elements, each blob naming its constants and resources.
//
// Every shader is a gpu-layer shader blob named after the shader (position input; vertex shaders
// also read TEXCOORD0). The lines of "SimpleDif", "White" and "Spc_W" are the engine's own; every
// other technique "<T>" is "<T> <T>_VS\t<T>_PS\t/MtxP WVP", where a shader that the manifest does
// not list is replaced by Position_VS or White_PS.

#include "engine/graphics/BuiltInShaderData.h"
#include "platform/gpu/Enums.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

inline constexpr const char* kBuiltInVertexShaderFile = Vantor::BuiltInShaderData::kVertexShaderPath;
inline constexpr const char* kBuiltInPixelShaderFile = Vantor::BuiltInShaderData::kPixelShaderPath;
inline constexpr const char* kBuiltInTechniqueFile = Vantor::BuiltInShaderData::kTechniquePath;
inline constexpr const char* kDefaultShaderFile = Vantor::BuiltInShaderData::kDefaultShaderPath;

std::vector<std::string> BuiltInVertexShaderNames();
std::vector<std::string> BuiltInPixelShaderNames();
std::vector<std::string> BuiltInTechniqueLines();

// A gpu-layer shader blob named after the shader: position in (vertex shaders also TEXCOORD0), the
// name as its code.
std::vector<uint8_t> BuiltInShaderBlob(Platform::Gpu::ShaderStage stage, const std::string& name);

// The default programs' package (the fourth file's bytes).
std::vector<uint8_t> BuildDefaultShaderPackage();

// Writes the four files below root. False with *error when one cannot be written.
bool WriteBuiltInShaderData(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
