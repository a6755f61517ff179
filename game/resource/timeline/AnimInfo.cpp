#include "game/resource/timeline/AnimInfo.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

std::shared_ptr<KeyInfo> MakeAnimInfoRecord() {
    return MakeKeyRecord<AnimInfo>();
}

std::shared_ptr<KeyInfo> MakeNullInfoRecord() {
    return MakeKeyRecord<NullInfo>();
}

std::shared_ptr<KeyInfo> MakeTransformTargetInfoRecord() {
    return MakeKeyRecord<TransformTargetInfo>();
}

void FillAnimInfo(const XmlNode& element, KeyInfo& record) {
    auto& anim = static_cast<AnimInfo&>(record);
    if (const XmlNode* base = FindXmlChild(element, "BaseType")) {
        const std::string_view text = TimelineText(*base);
        const char* const kBaseTypes[] = {"NodeStart", "NodeEnd", "NodeFrame", "Ground"};
        for (int32_t index = 0; index < 4; ++index) {
            if (text == kBaseTypes[index]) {
                anim.BaseType = index;
                break;
            }
        }
    }
    ReadTimelineString(element, "NodeName", anim.NodeName);
    ReadTimelineFloat(element, "MotionFrame", anim.MotionFrame);
    ReadTimelineInt(element, "PrevWaistPos", anim.PrevWaistPos);
    ReadTimelineInt(element, "TransformRotFlag", anim.TransformRotFlag);
    ReadTimelineInt(element, "UseLipSync", anim.UseLipSync);
    ReadTimelineInt(element, "PrevKeyMerge", anim.PrevKeyMerge);
    anim.Clip.Read(element);
    ReadRateCurve(element, anim.Merge.Rate);
    ReadTimelineString(element, "TransformLine", anim.TransformLine);
    ReadTimelineString(element, "SpeedLine", anim.SpeedLine);
    ReadTimelineString(element, "FadeLine", anim.FadeLine);
}

void FillNullInfo(const XmlNode& element, KeyInfo& record) {
    auto& null = static_cast<NullInfo&>(record);
    null.Clip.Read(element);
    ReadTimelineString(element, "TransformLine", null.TransformLine);
}

void ReadTransformValue(const XmlNode& value, TransformValue& out) {
    ReadTimelineFloatGroup(value, "Translate", {"X", "Y", "Z"}, out.Translate.data());
    ReadTimelineFloatGroup(value, "Rotate", {"X", "Y", "Z"}, out.Rotate.data());
    ReadTimelineFloatGroup(value, "Scale", {"X", "Y", "Z"}, out.Scale.data());
}

void FillTransformTargetInfo(const XmlNode& element, KeyInfo& record) {
    auto& target = static_cast<TransformTargetInfo&>(record);
    if (const XmlNode* before = FindXmlChild(element, "Before")) {
        ReadTransformValue(*before, target.Transforms[0]);
        // Only an "After" that follows the first "Before" is read.
        if (const XmlNode* after = before->next_sibling("After")) {
            ReadTransformValue(*after, target.Transforms[1]);
        }
    }
    ReadTimelineInt(element, "IsNoFlipTransX", target.IsNoFlipTransX);
    ReadTimelineInt(element, "IsNoFlipRotateY", target.IsNoFlipRotateY);
}

} // namespace

void ReadAnimInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"AnimInfo", LineType::Animation, KeyEndRule::ReadEnd, &MakeAnimInfoRecord, &FillAnimInfo, false});
}

void ReadNullInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"NullInfo", LineType::Null, KeyEndRule::ReadEnd, &MakeNullInfoRecord, &FillNullInfo, false});
}

void ReadTransformTargetInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"TransformTargetInfo", LineType::TransformTarget, KeyEndRule::ReadEnd,
                     &MakeTransformTargetInfoRecord, &FillTransformTargetInfo, false});
}

} // namespace Vantor::Velk
