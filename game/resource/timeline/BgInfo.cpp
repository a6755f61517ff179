#include "game/resource/timeline/BgInfo.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineValue.h"

namespace Vantor::Velk {

namespace {

std::shared_ptr<KeyInfo> MakeBgInfoRecord() {
    return MakeKeyRecord<BgInfo>();
}

void ReadBgFogBlock(const XmlNode& element, std::string_view name, FogBlock& fog) {
    const XmlNode* block = FindXmlChild(element, name);
    if (block == nullptr) {
        return;
    }
    ReadTimelineInt(*block, "Enable", fog.Enable);
    ReadTimelineFloat(*block, "Near", fog.Near);
    ReadTimelineFloat(*block, "Far", fog.Far);
    ReadTimelineFloat(*block, "HeightFogTop", fog.HeightFogTop);
    ReadTimelineFloat(*block, "HeightFogBottom", fog.HeightFogBottom);
    ReadTimelineFloat(*block, "HeightFogBegin", fog.HeightFogBegin);
    ReadTimelineFloat(*block, "HeightFogEnd", fog.HeightFogEnd);
    ReadTimelineFloatGroup(*block, "MultiColor", {"R", "G", "B"}, fog.MultiColor.data());
    ReadTimelineFloatGroup(*block, "AddColor", {"R", "G", "B"}, fog.AddColor.data());
}

void FillBgInfo(const XmlNode& element, KeyInfo& record) {
    auto& bg = static_cast<BgInfo&>(record);
    ReadTimelineString(element, "Path", bg.Path);
    ReadTimelineString(element, "CubeMapPath", bg.CubeMapPath);
    bg.Clip.Read(element);
    ReadTimelineString(element, "TransformLine", bg.TransformLine);
    ReadTimelineString(element, "SpeedLine", bg.SpeedLine);
    ReadTimelineInt(element, "FogEnable", bg.FogEnable);
    ReadBgFogBlock(element, "FogGround", bg.Fogs[0]);
    ReadBgFogBlock(element, "FogSky", bg.Fogs[1]);
}

} // namespace

void ReadBgInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target, {"BgInfo", LineType::Bg, KeyEndRule::ReadEnd, &MakeBgInfoRecord, &FillBgInfo, false});
}

} // namespace Vantor::Velk
