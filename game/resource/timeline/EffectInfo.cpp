#include "game/resource/timeline/EffectInfo.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

std::shared_ptr<KeyInfo> MakeEffectRecord() {
    return MakeKeyRecord<EffectInfo>();
}

// The next sibling after cursor with the name; the cursor moves to it when there is one.
const XmlNode* NextTargetElement(const XmlNode*& cursor, std::string_view name) {
    const XmlNode* found = cursor->next_sibling(name.data(), name.size());
    if (found != nullptr) {
        cursor = found;
    }
    return found;
}

void ReadTargetFloat(const XmlNode*& cursor, std::string_view name, float& out) {
    if (const XmlNode* found = NextTargetElement(cursor, name)) {
        out = ScanTimelineFloat(TimelineText(*found), -1.0f);
    }
}

// The two target blocks, searched forward from the "Start" element in a fixed order of names.
void ReadEffectTargets(const XmlNode& start, EffectInfo& effect) {
    const XmlNode* cursor = &start;
    for (EffectTarget& target : effect.Targets) {
        if (const XmlNode* found = NextTargetElement(cursor, "TargetLine")) {
            target.TargetLine.assign(TimelineText(*found));
        }
        if (const XmlNode* found = NextTargetElement(cursor, "Connect")) {
            target.Connect.assign(TimelineText(*found));
        }
        ReadTargetFloat(cursor, "StartAdd_X", target.StartAdd[0]);
        ReadTargetFloat(cursor, "StartAdd_Y", target.StartAdd[1]);
        ReadTargetFloat(cursor, "StartAdd_Z", target.StartAdd[2]);
        ReadTargetFloat(cursor, "StartAddRot_X", target.StartAddRot[0]);
        ReadTargetFloat(cursor, "StartAddRot_Y", target.StartAddRot[1]);
        ReadTargetFloat(cursor, "StartAddRot_Z", target.StartAddRot[2]);
        if (const XmlNode* found = NextTargetElement(cursor, "StartIsWorldAxis")) {
            target.StartIsWorldAxis = ScanTimelineInt(TimelineText(*found), -1);
        }
    }
}

void ReadEffectCurve(const XmlNode& element, std::string_view name, RateCurve& curve) {
    if (const XmlNode* holder = FindXmlChild(element, name)) {
        ReadRateCurve(*holder, curve);
    }
}

void FillEffectInfo(const XmlNode& element, KeyInfo& record) {
    auto& effect = static_cast<EffectInfo&>(record);
    ReadTimelineString(element, "Eepk", effect.Eepk);
    ReadTimelineInt(element, "PackageId", effect.PackageId);
    ReadTimelineInt(element, "IntermediatePos", effect.IntermediatePos);
    ReadTimelineInt(element, "NoRollTarget", effect.NoRollTarget);
    ReadTimelineInt(element, "UseVelk", effect.UseVelk);
    ReadTimelineInt(element, "CategoryId", effect.CategoryId);
    ReadTimelineInt(element, "FileId", effect.FileId);
    ReadTimelineString(element, "WhoseKidan", effect.WhoseKidan);
    ReadTimelineInt(element, "UseBg", effect.UseBg);
    ReadTimelineInt(element, "BgFileId", effect.BgFileId);
    ReadTimelineInt(element, "IsTrail", effect.IsTrail);
    ReadTimelineString(element, "SpeedLine", effect.SpeedLine);
    ReadTimelineInt(element, "IsValidRotate", effect.IsValidRotate);
    // The reader was called for an element with "Start"; the target search starts there.
    ReadEffectTargets(*FindXmlChild(element, "Start"), effect);
    ReadTimelineIntFrame(element, "ConnectFrame", effect.ConnectFrame);
    ReadTimelineFloat(element, "GoalAdd_X", effect.GoalAdd[0]);
    ReadTimelineFloat(element, "GoalAdd_Y", effect.GoalAdd[1]);
    ReadTimelineFloat(element, "GoalAdd_Z", effect.GoalAdd[2]);
    ReadTimelineString(element, "GoalTargetLine", effect.GoalTargetLine);
    ReadTimelineString(element, "GoalConnect", effect.GoalConnect);
    ReadTimelineString(element, "GoalTransformLine", effect.GoalTransformLine);
    ReadTimelineInt(element, "GoalIsWorldAxis", effect.GoalIsWorldAxis);
    ReadEffectCurve(element, "Goal_Rate", effect.GoalRate);
    ReadTimelineInt(element, "UseBillboard", effect.UseBillboard);
    ReadTimelineFloat(element, "BillboardDist", effect.BillboardDist);
    ReadTimelineFloat(element, "BaseScale", effect.BaseScale);
    ReadTimelineFloatGroup(element, "Color", {"R", "G", "B", "A"}, effect.Color.data());
    ReadEffectCurve(element, "Fade", effect.Fade);
    ReadTimelineFloat(element, "BaseRot_X", effect.BaseRot[0]);
    ReadTimelineFloat(element, "BaseRot_Y", effect.BaseRot[1]);
    ReadTimelineFloat(element, "BaseRot_Z", effect.BaseRot[2]);
}

} // namespace

void ReadEffectInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"EffectInfo", LineType::Effect, KeyEndRule::ReadEnd, &MakeEffectRecord, &FillEffectInfo, false});
}

} // namespace Vantor::Velk
