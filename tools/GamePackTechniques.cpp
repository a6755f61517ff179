#include "tools/GamePackTechniques.h"

#include "tools/BuiltInShaderManifest.h"

namespace Velk::Tools {

namespace {

std::vector<EmbEntry> GamePackShaderEntries(const std::vector<std::string>& techniques,
                                            Platform::Gpu::ShaderStage stage, const char* suffix) {
    std::vector<EmbEntry> entries;
    for (const std::string& technique : techniques) {
        const std::string name = technique + suffix;
        entries.push_back({name + ".hlsl", BuiltInShaderBlob(stage, name)});
    }
    return entries;
}

} // namespace

std::vector<std::string> PostEffectTechniqueNames() {
    return {"FocusDOF", "Fxaa", "Sepia2"};
}

std::vector<std::string> TextTechniqueNames() {
    return {"MultiChannelFont", "MultiChannelFontRect"};
}

std::vector<EmbEntry> GamePackVertexShaders(const std::vector<std::string>& techniques) {
    return GamePackShaderEntries(techniques, Platform::Gpu::ShaderStage::Vertex, "_VS");
}

std::vector<EmbEntry> GamePackPixelShaders(const std::vector<std::string>& techniques) {
    return GamePackShaderEntries(techniques, Platform::Gpu::ShaderStage::Pixel, "_PS");
}

std::vector<std::string> GamePackTechniqueLines(const std::vector<std::string>& techniques) {
    std::vector<std::string> lines;
    for (const std::string& technique : techniques) {
        lines.push_back(technique + " " + technique + "_VS\t" + technique + "_PS");
    }
    return lines;
}

} // namespace Velk::Tools
