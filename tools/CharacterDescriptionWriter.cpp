#include "tools/CharacterDescriptionWriter.h"

#include "tools/ShaderPackWriter.h"
#include "tools/XmlTableWriter.h"

#include <cstdio>

namespace Velk::Tools {

namespace {

// A float written with enough digits to read back as the same value.
std::string CharacterDescriptionFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

class CharacterDescriptionText {
public:
    void Open(const char* name) {
        Indent();
        m_text += "<" + std::string(name) + ">\n";
        ++m_depth;
    }
    void Close(const char* name) {
        --m_depth;
        Indent();
        m_text += "</" + std::string(name) + ">\n";
    }
    void Text(const char* name, const std::string& value) {
        Indent();
        m_text += "<" + std::string(name) + ">" + EscapeXmlTableValue(value) + "</" + name + ">\n";
    }
    void Text(const char* name, const std::optional<std::string>& value) {
        if (value.has_value()) {
            Text(name, *value);
        }
    }
    void Int(const char* name, int64_t value) { Text(name, std::to_string(value)); }
    void Float(const char* name, float value) { Text(name, CharacterDescriptionFloat(value)); }
    void Vector(const char* name, const CharacterDescriptionVector& value) {
        Open(name);
        Float("X", value[0]);
        Float("Y", value[1]);
        Float("Z", value[2]);
        Float("W", value[3]);
        Close(name);
    }
    void Model(const char* name, const CharacterModelElement& model) {
        Open(name);
        Text("Group", model.group);
        Text("Connect", model.connect);
        Text("Pattern", model.pattern);
        Text("Model", model.model);
        Text("Material", model.material);
        Text("Texture", model.texture);
        Close(name);
    }
    void Collisions(const std::vector<CharacterCollisionElement>& collisions) {
        for (const CharacterCollisionElement& collision : collisions) {
            Open("Collision");
            Text("Name", collision.name);
            Vector("Offset", collision.offset);
            Close("Collision");
        }
    }
    void Chain(const CharacterChainElement& chain) {
        Open("Parts");
        Text("Name", chain.name);
        Int("Flag", static_cast<int32_t>(chain.flag)); // read back as a signed 32-bit number
        Int("Level", chain.level);
        Vector("RotRate", chain.rotRate);
        Vector("CwLimit", chain.cwLimit);
        Vector("CcwLimit", chain.ccwLimit);
        Float("SpringRate", chain.springRate);
        Float("LerpRate", chain.lerpRate);
        Float("FrictionRate", chain.frictionRate);
        Float("Weight", chain.weight);
        Collisions(chain.collisions);
        Vector("Effector", chain.effector);
        Close("Parts");
    }
    void Mantle(const CharacterMantleElement& mantle) {
        Open("Mantle");
        Int("FrontTexIndex", mantle.frontTexIndex);
        Int("BackTexIndex", mantle.backTexIndex);
        Int("ShaderFrontTexIndex", mantle.shaderFrontTexIndex);
        Int("XPointNum", mantle.xPointNum);
        Int("ZPointNum", mantle.zPointNum);
        Int("RepeatNum", mantle.repeatNum);
        Float("Weight", mantle.weight);
        Float("SpringRate", mantle.springRate);
        Float("FrictionMin", mantle.frictionMin);
        Float("FrictionMax", mantle.frictionMax);
        for (const float length : mantle.pointLengths) {
            Float("PointLength", length);
        }
        for (const std::string& connect : mantle.connectNames) {
            Text("ConnectName", connect);
        }
        Collisions(mantle.collisions);
        Float("WideVal", mantle.wideVal);
        Close("Mantle");
    }
    void Secondary(const CharacterSecondaryElement& secondary) {
        Open("Secondary");
        for (const CharacterChainElement& chain : secondary.chains) {
            Chain(chain);
        }
        if (secondary.mantle.has_value()) {
            Mantle(*secondary.mantle);
        }
        Close("Secondary");
    }
    const std::string& Result() const { return m_text; }

private:
    void Indent() { m_text.append(static_cast<size_t>(m_depth) * 2, ' '); }

    std::string m_text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    int m_depth = 0;
};

} // namespace

std::string BuildCharacterDescription(const CharacterDescription& description) {
    CharacterDescriptionText out;
    out.Open("CharacterResourceAdapter");
    out.Text("Name", description.name);
    out.Text("Skeleton", description.skeleton);
    out.Text("Motion", description.motion);
    out.Text("FingerMotion", description.fingerMotion);
    out.Text("TailMotion", description.tailMotion);
    out.Text("WingMotion", description.wingMotion);
    out.Text("LipMotion", description.lipMotion);
    out.Text("Sprite", description.sprite);
    out.Text("MenuSprite", description.menuSprite);
    out.Text("Sound", description.sound);
    if (description.translate.has_value()) {
        out.Open("Translate");
        out.Float("X", (*description.translate)[0]);
        out.Float("Y", (*description.translate)[1]);
        out.Float("Z", (*description.translate)[2]);
        out.Close("Translate");
    }
    out.Text("Kidan", description.kidan);
    out.Text("Effect", description.effect);
    for (const CharacterModelElement& model : description.mainInfos) {
        out.Model("MainInfo", model);
    }
    for (const CharacterModelElement& model : description.infos) {
        out.Model("Info", model);
    }
    if (description.secondary.has_value()) {
        out.Secondary(*description.secondary);
    }
    for (const CharacterEffectElement& effect : description.effectInfos) {
        out.Open("EffectInfo");
        out.Text("Group", effect.group);
        if (effect.id.has_value()) {
            out.Int("Id", *effect.id);
        }
        out.Text("Middle", effect.middle);
        out.Close("EffectInfo");
    }
    out.Close("CharacterResourceAdapter");
    return out.Result();
}

std::string BuildSecondaryPresetTable(const std::vector<SecondaryPresetElement>& presets,
                                      const std::vector<SkeletonPresetElement>& skeletons) {
    CharacterDescriptionText out;
    out.Open("SecondaryPresetTable");
    for (const SecondaryPresetElement& preset : presets) {
        out.Open("Preset");
        out.Int("Id", preset.id);
        out.Secondary(preset.secondary);
        out.Close("Preset");
    }
    for (const SkeletonPresetElement& skeleton : skeletons) {
        out.Open("Skeleton");
        out.Text("Name", skeleton.name);
        out.Int("Preset", skeleton.preset);
        out.Close("Skeleton");
    }
    out.Close("SecondaryPresetTable");
    return out.Result();
}

bool WriteCharacterDescription(const std::filesystem::path& path, const CharacterDescription& description,
                               std::string* error) {
    const std::string text = BuildCharacterDescription(description);
    return WriteBinaryFile(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

} // namespace Velk::Tools
