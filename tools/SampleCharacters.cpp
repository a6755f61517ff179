#include "tools/SampleCharacters.h"

#include "tools/CharacterDescriptionWriter.h"
#include "tools/ShaderPackWriter.h"

namespace Velk::Tools {

namespace {

CharacterDescription SampleCharacterDescription(const std::string& code, size_t index) {
    const std::string folder = "chara/" + code + "/";
    CharacterDescription description;
    description.name = code;
    description.skeleton = folder + code + ".skl";
    description.motion = folder + code + "_body.mot";
    description.fingerMotion = folder + code + "_finger.mot";
    description.lipMotion = folder + code + "_lip.mot";
    description.sprite = "BC" + code + "_00.emb";
    description.menuSprite = "MC" + code + "_00.emb";
    description.sound = "CueSheet_" + code;
    description.translate = std::array<float, 3>{0.0f, 0.0f, 0.0f};
    description.kidan = std::to_string(index % 12);
    description.effect = folder + code + ".eepk";
    description.mainInfos = {
        {"", "", "body", code + "_body.mdl", code + "_body.mat", code + "_body.tex"},
        {"", "", "face", code + "_face.mdl", code + "_face.mat", code + "_face.tex"},
    };
    description.infos = {
        {"hand", "r_hand", "open", code + "_hand_open.mdl", code + "_hand.mat", code + "_hand.tex"},
        {"hand", "r_hand", "fist", code + "_hand_fist.mdl", code + "_hand.mat", code + "_hand.tex"},
        {"weapon", "r_weapon", "sword", code + "_sword.mdl", code + "_sword.mat", code + "_sword.tex"},
    };
    description.effectInfos = {{"SHINYEYE", 0, "eye_l"}, {"SHINYEYE", 0, "eye_r"}};
    CharacterSecondaryElement secondary;
    CharacterChainElement hair;
    hair.name = "hair";
    hair.flag = 1;
    hair.level = 3;
    hair.rotRate = {0.5f, 0.5f, 0.5f, 0.0f};
    hair.cwLimit = {30.0f, 0.0f, 30.0f, 0.0f};
    hair.ccwLimit = {-30.0f, 0.0f, -30.0f, 0.0f};
    hair.springRate = 0.2f;
    hair.lerpRate = 0.5f;
    hair.frictionRate = 0.1f;
    hair.weight = 1.0f;
    hair.collisions = {{"head", {0.0f, 0.1f, 0.0f, 0.12f}}};
    hair.effector = {0.0f, -1.0f, 0.0f, 0.0f};
    secondary.chains.push_back(hair);
    if (index % 2 == 0) {
        CharacterMantleElement mantle;
        mantle.xPointNum = 4;
        mantle.zPointNum = 3;
        mantle.repeatNum = 2;
        mantle.weight = 1.0f;
        mantle.springRate = 0.3f;
        mantle.frictionMin = 0.05f;
        mantle.frictionMax = 0.2f;
        mantle.pointLengths = {0.1f, 0.1f, 0.12f};
        mantle.connectNames = {"shoulder_l", "neck", "shoulder_r"};
        mantle.collisions = {{"spine", {0.0f, 0.0f, 0.0f, 0.2f}}};
        mantle.wideVal = 0.4f;
        secondary.mantle = mantle;
    }
    description.secondary = secondary;
    return description;
}

} // namespace

const std::vector<std::string>& SampleCharacterCodes() {
    static const std::vector<std::string> codes = {"ARL", "BRS", "CRV", "DAL"};
    return codes;
}

std::string SampleCharacterDescriptionPath(const std::string& code) {
    return "resource/form/character/" + code + "/" + code + ".xml";
}

bool WriteSampleCharacters(const std::filesystem::path& root, std::string* error) {
    const std::vector<std::string>& codes = SampleCharacterCodes();
    std::vector<SecondaryPresetElement> presets;
    std::vector<SkeletonPresetElement> skeletons;
    for (size_t index = 0; index < codes.size(); ++index) {
        const CharacterDescription description = SampleCharacterDescription(codes[index], index);
        if (!WriteCharacterDescription(root / SampleCharacterDescriptionPath(codes[index]), description, error)) {
            return false;
        }
        // Invented built-in presets: every sample character's two skeletons share its chains.
        presets.push_back({static_cast<int32_t>(index), *description.secondary});
        skeletons.push_back({"BC" + codes[index] + "B01", static_cast<int32_t>(index)});
        skeletons.push_back({"BC" + codes[index] + "B02", static_cast<int32_t>(index)});
    }
    const std::string table = BuildSecondaryPresetTable(presets, skeletons);
    return WriteBinaryFile(root / "resource/common/gamedata/SecondaryPresets.xml",
                           std::vector<uint8_t>(table.begin(), table.end()), error);
}

} // namespace Velk::Tools
