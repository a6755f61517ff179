#include "game/resource/timeline/ControlInfo.h"

#include "game/resource/StringUtil.h"
#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

template <class Record> std::shared_ptr<KeyInfo> MakeControlRecord() {
    return MakeKeyRecord<Record>();
}

void FillTimelineInfo(const XmlNode& element, KeyInfo& record) {
    ReadTimelineString(element, "Name", static_cast<TimelineInfo&>(record).Name);
}

void FillSpeedInfo(const XmlNode& element, KeyInfo& record) {
    ReadTimelineFloatFrame(element, "Speed", static_cast<SpeedInfo&>(record).Speed);
}

void FillLineSpeedInfo(const XmlNode& element, KeyInfo& record) {
    ReadTimelineFloatFrame(element, "Speed", static_cast<LineSpeedInfo&>(record).Speed);
}

void FillFlagInfo(const XmlNode& element, KeyInfo& record) {
    auto& flag = static_cast<FlagInfo&>(record);
    ReadTimelineString(element, "Type", flag.Type);
    for (int32_t i = 1; i <= 4; ++i) {
        char name[16];
        FormatToBuffer(name, sizeof(name), "Param%d", i);
        ReadTimelineString(element, name, flag.Params[static_cast<size_t>(i - 1)]);
    }
}

void FillGroupInfo(const XmlNode& element, KeyInfo& record) {
    auto& group = static_cast<GroupInfo&>(record);
    ReadTimelineInt(element, "ItemNum", group.ItemNum);
    if (FindXmlChild(element, "Expand") != nullptr) {
        group.Expand = 1;
    }
}

} // namespace

void ReadTimelineInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"TimelineInfo", LineType::Timeline, KeyEndRule::ReadEnd, &MakeControlRecord<TimelineInfo>,
                     &FillTimelineInfo, false});
}

void ReadPriorityInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(
        line, target,
        {"PriorityInfo", LineType::Priority, KeyEndRule::ReadEnd, &MakeControlRecord<PriorityInfo>, nullptr, false});
}

void ReadSpeedInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(
        line, target,
        {"SpeedInfo", LineType::Speed, KeyEndRule::StartPlusOne, &MakeControlRecord<SpeedInfo>, &FillSpeedInfo, false});
}

void ReadLineSpeedInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"LineSpeedInfo", LineType::LineSpeed, KeyEndRule::ReadEnd, &MakeControlRecord<LineSpeedInfo>,
                     &FillLineSpeedInfo, false});
}

void ReadFlagInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(
        line, target,
        {"FlagInfo", LineType::Flag, KeyEndRule::ReadEnd, &MakeControlRecord<FlagInfo>, &FillFlagInfo, false});
}

void ReadGroupInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(
        line, target,
        {"GroupInfo", LineType::Group, KeyEndRule::ReadEnd, &MakeControlRecord<GroupInfo>, &FillGroupInfo, true});
}

} // namespace Vantor::Velk
