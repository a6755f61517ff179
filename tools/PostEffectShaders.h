#pragma once
// The post-effect techniques of the game shader pack: "FocusDOF", "Fxaa" and "Sepia2", each over a
// vertex and a pixel shader of its own (gpu-layer blobs named "<T>_VS" and "<T>_PS"), with the
// technique lines that join them. The sample data writes them into the game pack; tests register
// them the same way.

#include "tools/ShaderPackWriter.h"

#include <string>
#include <vector>

namespace Velk::Tools {

// The technique names, in line order.
std::vector<std::string> PostEffectTechniqueNames();
// The pack entries ("<T>_VS.hlsl" / "<T>_PS.hlsl") of one stage.
std::vector<EmbEntry> PostEffectVertexShaders();
std::vector<EmbEntry> PostEffectPixelShaders();
// "<T> <T>_VS\t<T>_PS" per technique.
std::vector<std::string> PostEffectTechniqueLines();

} // namespace Velk::Tools
