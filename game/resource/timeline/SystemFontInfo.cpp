#include "game/resource/timeline/SystemFontInfo.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

std::shared_ptr<KeyInfo> MakeSystemFontRecord() {
    return MakeKeyRecord<SystemFontInfo>();
}

// "TypeMessage" decides which of the folder fields are read; they are read nowhere else.
void ReadMessageSource(const XmlNode& element, SystemFontInfo& font) {
    int32_t typeMessage = 0;
    if (!ReadTimelineInt(element, "TypeMessage", typeMessage)) {
        return;
    }
    font.CharaName.clear();
    font.TeamNo = -1;
    font.TeamCharaNo = -1;
    switch (typeMessage) {
    case 1:
        font.TypeMessage = 1;
        ReadTimelineString(element, "CharaName", font.CharaName);
        break;
    case 2:
    case 3:
        font.TypeMessage = typeMessage;
        ReadTimelineInt(element, "TeamNo", font.TeamNo);
        ReadTimelineInt(element, "TeamCharaNo", font.TeamCharaNo);
        break;
    default:
        font.TypeMessage = 0;
        break;
    }
}

void FillSystemFontInfo(const XmlNode& element, KeyInfo& record) {
    auto& font = static_cast<SystemFontInfo&>(record);
    ReadMessageSource(element, font);
    ReadTimelineString(element, "File", font.File);
    ReadTimelineString(element, "Section", font.Section);
    ReadTimelineString(element, "Node", font.Node);
    ReadTimelineInt(element, "Layout", font.Layout);
    ReadTimelineFloatGroup(element, "Color", {"R", "G", "B", "A"}, font.Color.data());
    ReadTimelineFloatGroup(element, "Size", {"Body", "Ruby"}, font.Size.data());
    ReadTimelineFloatGroup(element, "Position", {"X", "Y", "Z"}, font.Position.data());
    ReadTimelineFloatGroup(element, "Offset", {"V"}, &font.Offset);
    ReadTimelineFloatGroup(element, "Pitch", {"Char", "Line"}, font.Pitch.data());
}

} // namespace

void ReadSystemFontInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"SystemFontInfo", LineType::SystemFont, KeyEndRule::ReadEnd, &MakeSystemFontRecord,
                     &FillSystemFontInfo, false});
}

} // namespace Vantor::Velk
