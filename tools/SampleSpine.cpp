#include "tools/SampleSpine.h"

#include "tools/BuiltInShaderManifest.h"
#include "tools/DdsImageWriter.h"
#include "tools/InputIconWriter.h"
#include "tools/LayoutFileWriter.h"
#include "tools/GamePackTechniques.h"
#include "tools/ShaderPackWriter.h"

#include "platform/gpu/ShaderBlob.h"
#include "platform/image/Image.h"

#include <cstdio>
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

// A sprite package: "<name>.emb" (one layout per entry) and "<name>_tex.emb" (per layout, an EMB of its
// placeholder images). `scenes` lists the scene names of each layout.
bool WriteSpritePackage(const std::filesystem::path& root, const std::string& name,
                        const std::vector<std::vector<std::string>>& scenes, std::string* error) {
    const std::filesystem::path base = root / "resource" / name;
    const SpritePackageImages images = BuildSpritePackage(scenes);
    return WriteBinaryFile(base.string() + ".emb", images.layouts, error) &&
           WriteBinaryFile(base.string() + "_tex.emb", images.textures, error);
}

// Scene names "<prefix>0" to "<prefix><count - 1>".
std::vector<std::string> NumberedScenes(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(prefix + std::to_string(i));
    }
    return names;
}

} // namespace

SpritePackageImages BuildSpritePackage(const std::vector<std::vector<std::string>>& scenes) {
    std::vector<EmbEntry> layouts;
    std::vector<EmbEntry> textures;
    for (const std::vector<std::string>& names : scenes) {
        layouts.push_back({"", WriteLayoutFile(MakeSimpleLayout(names, 100))});
        textures.push_back({"", BuildEmbContainer({{"", BuildDdsImage(4, 4, 0x80C0FFFF)}}, false)});
    }
    return {BuildEmbContainer(layouts, false), BuildEmbContainer(textures, false)};
}

SampleSpriteLayouts MakeSampleSpriteLayouts() {
    SampleSpriteLayouts out;
    const std::vector<std::string> timer = {"Timer_Back", "Timer_Figure_10", "Timer_Figure_01", "Timer_Figure_Danger_S",
                                            "Timeout"};
    out.battle.assign(23, {"Sprite"});
    out.battle[21] = {"Fade_in_Black", "Fade_out_Black", "Fade_in_White_Full", "Fade_out_White_Full"};
    out.battle[22] = {"Flash", "Fade_in_White", "Fade_out_White"};
    // The common menu sprites: 2 the fades, 3 the eleven marker icons, 10 the message window frames and
    // their text anchors (scenes 0 to 21), 13 the access sign and its three captions.
    out.menuCommon.assign(14, {"Sprite"});
    out.menuCommon[2] = NumberedScenes("Fade_", 10);
    out.menuCommon[3] = NumberedScenes("Icon_", 11);
    out.menuCommon[10] = NumberedScenes("MessageWindow_", 22);
    out.menuCommon[13] = {"Access", "Access_Save", "Access_Load", "Access_Connect"};
    // The common windows: 0 and 5 the timers, 1 the buttons (scenes 0 to 3 and 19).
    out.window.assign(6, {"Window"});
    out.window[0] = timer;
    out.window[5] = timer;
    out.window[1] = NumberedScenes("Button_", 20);
    // The menu sprites: 15 the card login message box (scene 0) and its text anchors (2 to 4).
    out.menu.assign(16, {"Sprite"});
    out.menu[0] = NumberedScenes("Menu", 4);
    out.menu[15] = NumberedScenes("LoginMessage_", 5);
    out.title.assign(8, {"Sprite"});
    for (size_t i = 0; i < out.title.size(); ++i) {
        out.title[i] = NumberedScenes("Title" + std::to_string(i) + "_", 2);
    }
    // Layout 3: the operation guide's panel (scene 0, frames 0 to 5) and its text anchor (scene 1).
    out.title[3] = {"Guide_Panel", "Guide_Text"};
    // Layout 4 holds the 41 scenes of the menus' appearing sprites.
    out.title[4] = NumberedScenes("Appear_", 41);
    // Layout 7 shows a player's title: scenes 0 to 4.
    out.title[7] = NumberedScenes("Shougou_", 5);
    return out;
}

namespace {

bool WriteSampleSpritePackages(const std::filesystem::path& root, std::string* error) {
    const SampleSpriteLayouts sprites = MakeSampleSpriteLayouts();
    const bool packages = WriteSpritePackage(root, "Battle/sprite/battle_sprite", sprites.battle, error) &&
                          WriteSpritePackage(root, "Menu/sprite/menu_sprite_cmn", sprites.menuCommon, error) &&
                          WriteSpritePackage(root, "common/sprite/common_sprite_win", sprites.window, error) &&
                          WriteSpritePackage(root, "Menu/sprite/menu_sprite", sprites.menu, error) &&
                          WriteSpritePackage(root, "mox7/common/mox7_common_sprite", sprites.title, error);
    if (!packages || !WriteBinaryFile((root / "resource" / "Battle/waza/sprite/BW_WAZA_CMN.ems").string(),
                                      WriteLayoutFile(MakeSimpleLayout({"Waza"}, 100)), error)) {
        return false;
    }
    // Title images of the first three titles in every language folder.
    for (const char* language : {"ja", "en", "it", "fr", "ge", "es", "ns", "br", "ru"}) {
        const std::filesystem::path folder = root / "resource/mox7/common/texture/shougou" / language;
        for (int title = 1; title <= 3; ++title) {
            char name[32];
            std::snprintf(name, sizeof(name), "shougou_%03d.dds", title);
            if (!WriteBinaryFile(folder / name, BuildDdsImage(16, 4, 0xFF000000u | (0x404040u * title)), error)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool WriteSampleSpineData(const std::filesystem::path& root, std::string* error) {
    if (!WriteBuiltInShaderData(root, error)) {
        return false;
    }
    // The game pack: the sample technique, the post-effect techniques and the text techniques.
    std::vector<EmbEntry> vertexShaders = {{"Sample_VS.hlsl", SampleShaderBlob(Platform::Gpu::ShaderStage::Vertex)}};
    std::vector<EmbEntry> pixelShaders = {{"Sample_PS.hlsl", SampleShaderBlob(Platform::Gpu::ShaderStage::Pixel)}};
    std::vector<std::string> techniques = {"> Sample_VS\tSample_PS\t/MtxP WVP"};
    for (const std::vector<std::string>& family : {PostEffectTechniqueNames(), TextTechniqueNames()}) {
        for (EmbEntry& entry : GamePackVertexShaders(family)) {
            vertexShaders.push_back(std::move(entry));
        }
        for (EmbEntry& entry : GamePackPixelShaders(family)) {
            pixelShaders.push_back(std::move(entry));
        }
        for (std::string& line : GamePackTechniqueLines(family)) {
            techniques.push_back(std::move(line));
        }
    }
    const bool shaders = WriteShaderPack(root, vertexShaders, pixelShaders, techniques, error);
    if (!shaders) {
        return false;
    }
    // The card mask every card image is drawn through.
    if (!WriteBinaryFile(root / "resource" / "mox7" / "card" / "mask.dds", BuildDdsImage(8, 8, 0xFFFFFFFF), error)) {
        return false;
    }
    // Two tiny PNG icons (white and grey, opaque).
    const std::vector<uint8_t> white = Platform::Image::EncodePng(4, 4, 4, std::vector<uint8_t>(64, 0xFF));
    std::vector<uint8_t> grey(64, 0x80);
    for (size_t i = 3; i < grey.size(); i += 4) {
        grey[i] = 0xFF;
    }
    if (!WriteInputIcons(root, {white, Platform::Image::EncodePng(4, 4, 4, grey)}, error)) {
        return false;
    }
    return WriteSampleSpritePackages(root, error);
}

} // namespace Velk::Tools
