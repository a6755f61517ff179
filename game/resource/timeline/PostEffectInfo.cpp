#include "game/resource/timeline/PostEffectInfo.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

std::shared_ptr<KeyInfo> MakePostEffectRecord() {
    return MakeKeyRecord<PostEffectInfo>();
}

void ReadDepth(const XmlNode& group, PostEffectInfo& info) {
    ReadTimelineInt(group, "DepthEnable", info.DepthEnable);
    ReadTimelineFloat(group, "DepthStartBgin", info.DepthStartBgin);
    ReadTimelineFloat(group, "DepthStartEnd", info.DepthStartEnd);
    ReadTimelineFloat(group, "DepthGoalBgin", info.DepthGoalBgin);
    ReadTimelineFloat(group, "DepthGoalEnd", info.DepthGoalEnd);
}

void ReadGlare(const XmlNode& group, PostEffectInfo& info) {
    ReadTimelineInt(group, "GlareEnable", info.GlareEnable);
    ReadTimelineFloat(group, "GlareThreshold", info.GlareThreshold);
    ReadTimelineFloat(group, "GlareColor_R", info.GlareColorR);
    ReadTimelineFloat(group, "GlareColor_G", info.GlareColorG);
    ReadTimelineFloat(group, "GlareColor_B", info.GlareColorB);
    ReadTimelineFloat(group, "GlareColorIntensity", info.GlareColorIntensity);
    ReadTimelineFloat(group, "GlareWidth", info.GlareWidth);
    ReadTimelineFloat(group, "GlareIntensity", info.GlareIntensity);
    ReadTimelineFloat(group, "GlareRate", info.GlareRate);
}

void ReadBlur(const XmlNode& group, PostEffectInfo& info) {
    ReadTimelineInt(group, "BlurEnable", info.BlurEnable);
    ReadTimelineInt(group, "BlurStretchEnable", info.BlurStretchEnable);
    ReadTimelineInt(group, "BlurRadialEnable", info.BlurRadialEnable);
    ReadTimelineFloat(group, "BlurThreshold", info.BlurThreshold);
    ReadTimelineFloat(group, "BlurCharaIntensity", info.BlurCharaIntensity);
    ReadTimelineFloat(group, "BlurStretchIntensity", info.BlurStretchIntensity);
    ReadTimelineFloat(group, "BlurAlpha", info.BlurAlpha);
    ReadTimelineFloat(group, "BlurWidth", info.BlurWidth);
    ReadTimelineFloat(group, "BlurBlendScale", info.BlurBlendScale);
    ReadTimelineFloat(group, "BlurRadial_X", info.BlurRadialX);
    ReadTimelineFloat(group, "BlurRadial_Y", info.BlurRadialY);
    ReadTimelineFloat(group, "BlurRadial_Z", info.BlurRadialZ);
    ReadTimelineFloat(group, "BlurRadialIntensity", info.BlurRadialIntensity);
    ReadTimelineInt(group, "BlurFeedbackEnable", info.BlurFeedbackEnable);
    ReadTimelineFloat(group, "BlurFeedbackAlpha", info.BlurFeedbackAlpha);
    ReadTimelineFloat(group, "BlurFeedbackScale", info.BlurFeedbackScale);
}

void ReadFishEye(const XmlNode& group, PostEffectInfo& info) {
    ReadTimelineInt(group, "FishEyeEnable", info.FishEyeEnable);
    ReadTimelineInt(group, "FishEyeReverse", info.FishEyeReverse);
    ReadTimelineFloat(group, "FishEyeDistortion", info.FishEyeDistortion);
}

// Values are read only under their groups.
void FillPostEffectInfo(const XmlNode& element, KeyInfo& record) {
    auto& info = static_cast<PostEffectInfo&>(record);
    if (const XmlNode* depth = FindXmlChild(element, "Depth")) {
        ReadDepth(*depth, info);
    }
    if (const XmlNode* glare = FindXmlChild(element, "Glare")) {
        ReadGlare(*glare, info);
    }
    if (const XmlNode* blur = FindXmlChild(element, "Blur")) {
        ReadBlur(*blur, info);
    }
    if (const XmlNode* fishEye = FindXmlChild(element, "FishEye")) {
        ReadFishEye(*fishEye, info);
    }
}

} // namespace

void ReadPostEffectInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"PostEffectInfo", LineType::PostEffect, KeyEndRule::ReadEnd, &MakePostEffectRecord,
                     &FillPostEffectInfo, false});
}

} // namespace Vantor::Velk
