#include "game/resource/timeline/LightInfo.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

#include <initializer_list>

namespace Vantor::Velk {

namespace {

std::shared_ptr<KeyInfo> MakeLightRecord() {
    return MakeKeyRecord<LightInfo>();
}

// A present group sets every component: scanned when its child is there, -1.0 when it is not.
void ReadLightGroup(const XmlNode& light, std::string_view name, std::initializer_list<std::string_view> components,
                    std::array<float, 4>& values) {
    const XmlNode* group = FindXmlChild(light, name);
    if (group == nullptr) {
        return;
    }
    size_t index = 0;
    for (std::string_view component : components) {
        if (!ReadTimelineFloat(*group, component, values[index])) {
            values[index] = -1.0f;
        }
        ++index;
    }
}

void FillLightInfo(const XmlNode& element, KeyInfo& record) {
    auto& info = static_cast<LightInfo&>(record);
    ReadTimelineInt(element, "AnimationEnable", info.AnimationEnable);
    info.Clip.Read(element);
    ReadTimelineInt(element, "CameraDirection", info.CameraDirection);
    const char* const kLightNames[] = {"Light0", "Light1"};
    for (size_t n = 0; n < info.Lights.size(); ++n) {
        const XmlNode* light = FindXmlChild(element, kLightNames[n]);
        if (light == nullptr) {
            continue;
        }
        LightBlock& block = info.Lights[n];
        ReadLightGroup(*light, "Direction", {"X", "Y", "Z"}, block.Direction);
        ReadLightGroup(*light, "Diffuse", {"R", "G", "B", "Intensity"}, block.Diffuse);
        ReadLightGroup(*light, "Specular", {"R", "G", "B", "Intensity"}, block.Specular);
    }
    ReadTimelineString(element, "SpeedLine", info.SpeedLine);
}

} // namespace

void ReadLightInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"LightInfo", LineType::Light, KeyEndRule::ReadEnd, &MakeLightRecord, &FillLightInfo, false});
}

} // namespace Vantor::Velk
