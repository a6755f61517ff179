#include "tools/SampleSpine.h"

#include "tools/InputIconWriter.h"
#include "tools/ShaderPackWriter.h"

#include "platform/gpu/ShaderBlob.h"

#include <vector>

namespace Velk::Tools {

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A compiled shader of the gpu layer: position in, the stage's code bytes made up.
std::vector<uint8_t> SampleShaderBlob(Platform::Gpu::ShaderStage stage) {
    Platform::Gpu::ShaderBlobDesc desc;
    desc.stage = stage;
    Platform::Gpu::SignatureParameter position;
    position.semanticName = "POSITION";
    desc.inputs.push_back(position);
    desc.code = Bytes(stage == Platform::Gpu::ShaderStage::Vertex ? "sample vertex shader" : "sample pixel shader");
    return Platform::Gpu::BuildShaderBlob(desc);
}

// A sprite package of one layout: "<name>.emb" (layout blocks) and "<name>_tex.emb" (per layout, an EMB
// of its images). The contents are invented placeholders.
bool WriteSpritePackage(const std::filesystem::path& root, const std::string& name, std::string* error) {
    const std::filesystem::path base = root / "resource" / name;
    const std::vector<uint8_t> layouts = BuildEmbContainer({{"", Bytes("sample layout " + name)}}, false);
    const std::vector<uint8_t> images = BuildEmbContainer({{"", Bytes("sample image " + name)}}, false);
    const std::vector<uint8_t> textures = BuildEmbContainer({{"", images}}, false);
    return WriteBinaryFile(base.string() + ".emb", layouts, error) &&
           WriteBinaryFile(base.string() + "_tex.emb", textures, error);
}

} // namespace

bool WriteSampleSpineData(const std::filesystem::path& root, std::string* error) {
    const bool shaders = WriteShaderPack(root, {{"Sample_VS.hlsl", SampleShaderBlob(Platform::Gpu::ShaderStage::Vertex)}},
                                         {{"Sample_PS.hlsl", SampleShaderBlob(Platform::Gpu::ShaderStage::Pixel)}},
                                         {"> Sample_VS\tSample_PS\t/MtxP WVP"}, error);
    if (!shaders) {
        return false;
    }
    if (!WriteInputIcons(root, {Bytes("sample input icon 0"), Bytes("sample input icon 1")}, error)) {
        return false;
    }
    for (const char* name : {"mox7/common/mox7_common_sprite", "Menu/sprite/menu_sprite", "Menu/sprite/menu_sprite_cmn",
                             "common/sprite/common_sprite_win"}) {
        if (!WriteSpritePackage(root, name, error)) {
            return false;
        }
    }
    return true;
}

} // namespace Velk::Tools
