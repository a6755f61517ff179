#pragma once
// The files the engine's built-in shaders and techniques come from (formats in
// tools/BuiltInShaderManifest.h): read whole and synchronously at engine start, before any archive
// is bound, and handed to the shader tables and the technique registry as their built-in data.

#include <string>

namespace Vantor::BuiltInShaderData {

inline constexpr const char* kVertexShaderPath = "resource/gamedata/builtin_shader_vs.emb";
inline constexpr const char* kPixelShaderPath = "resource/gamedata/builtin_shader_ps.emb";
inline constexpr const char* kTechniquePath = "resource/gamedata/builtin_technique.sds";
// The nine programs of the device's default shader set (DefaultShaderSet).
inline constexpr const char* kDefaultShaderPath = "resource/gamedata/default_shader.emb";

// Reads the four files below root ("" reads them as loose files of the working folder) and
// installs them; the default shader set is made at once when a device is running (else the device
// makes it when it starts). False, with a log line and nothing installed, when one is missing or
// bad.
bool Install(const std::string& root);

} // namespace Vantor::BuiltInShaderData
