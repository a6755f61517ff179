#pragma once
// The techniques the sample game shader pack adds behind the built-in ones: the post-effect
// techniques "FocusDOF", "Fxaa" and "Sepia2" and the text techniques "MultiChannelFont" and
// "MultiChannelFontRect" (the second clips to a rectangle). Each stands on a vertex and a pixel
// shader of its own (gpu-layer blobs named "<T>_VS" and "<T>_PS"), joined by one technique line.
// The sample data writes them into the game pack; tests register them the same way.

#include "tools/ShaderPackWriter.h"

#include <string>
#include <vector>

namespace Velk::Tools {

// The technique names of each family, in line order.
std::vector<std::string> PostEffectTechniqueNames();
std::vector<std::string> TextTechniqueNames();
// The pack entries ("<T>_VS.hlsl" / "<T>_PS.hlsl") of one stage for the named techniques.
std::vector<EmbEntry> GamePackVertexShaders(const std::vector<std::string>& techniques);
std::vector<EmbEntry> GamePackPixelShaders(const std::vector<std::string>& techniques);
// "<T> <T>_VS\t<T>_PS" per named technique.
std::vector<std::string> GamePackTechniqueLines(const std::vector<std::string>& techniques);

} // namespace Velk::Tools
