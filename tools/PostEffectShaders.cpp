#include "tools/PostEffectShaders.h"

#include "tools/BuiltInShaderManifest.h"

namespace Velk::Tools {

namespace {

std::vector<EmbEntry> PostEffectShaderEntries(Platform::Gpu::ShaderStage stage, const char* suffix) {
    std::vector<EmbEntry> entries;
    for (const std::string& technique : PostEffectTechniqueNames()) {
        const std::string name = technique + suffix;
        entries.push_back({name + ".hlsl", BuiltInShaderBlob(stage, name)});
    }
    return entries;
}

} // namespace

std::vector<std::string> PostEffectTechniqueNames() {
    return {"FocusDOF", "Fxaa", "Sepia2"};
}

std::vector<EmbEntry> PostEffectVertexShaders() {
    return PostEffectShaderEntries(Platform::Gpu::ShaderStage::Vertex, "_VS");
}

std::vector<EmbEntry> PostEffectPixelShaders() {
    return PostEffectShaderEntries(Platform::Gpu::ShaderStage::Pixel, "_PS");
}

std::vector<std::string> PostEffectTechniqueLines() {
    std::vector<std::string> lines;
    for (const std::string& technique : PostEffectTechniqueNames()) {
        lines.push_back(technique + " " + technique + "_VS\t" + technique + "_PS");
    }
    return lines;
}

} // namespace Velk::Tools
