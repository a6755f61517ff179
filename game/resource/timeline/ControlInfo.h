#pragma once
// Records and readers of the control lines: nested timelines, priority, speed, line speed, flags
// and groups. Each reader takes one "Line" element and the line being filled and reads every
// element of its own name (the group reader only the first).

#include "game/resource/layout/FrameTime.h"
#include "game/resource/timeline/KeyInfo.h"

#include <array>
#include <string>

namespace rapidxml {
template <class Ch> class xml_node;
} // namespace rapidxml

namespace Vantor::Velk {

using XmlNode = rapidxml::xml_node<char>;
class TimelineLine;

// A key that nests another form file (Name, as the XML loader takes it; empty nests nothing).
class TimelineInfo : public KeyInfo {
public:
    TimelineInfo() { type = LineType::Timeline; }
    std::string Name;
};

// A key that carries nothing but its frames.
class PriorityInfo : public KeyInfo {
public:
    PriorityInfo() { type = LineType::Priority; }
};

// A speed factor for the frame of its key (1.0 normal). SpeedInfo and LineSpeedInfo lay the factor
// out alike.
class SpeedInfo : public KeyInfo {
public:
    SpeedInfo() { type = LineType::Speed; }
    FrameTime Speed{1.0f};
};

class LineSpeedInfo : public KeyInfo {
public:
    LineSpeedInfo() { type = LineType::LineSpeed; }
    FrameTime Speed{1.0f};
};

// A named event: the handler name and four text parameters ("Param1" .. "Param4").
class FlagInfo : public KeyInfo {
public:
    FlagInfo() { type = LineType::Flag; }
    std::string Type;
    std::array<std::string, 4> Params;
};

// An item count and an expand flag (0 or 1).
class GroupInfo : public KeyInfo {
public:
    GroupInfo() { type = LineType::Group; }
    int32_t ItemNum = 0;
    int32_t Expand = 0;
};

void ReadTimelineInfo(const XmlNode& line, TimelineLine& target);
void ReadPriorityInfo(const XmlNode& line, TimelineLine& target);
// The key's end frame becomes start + 1; "End" is not read.
void ReadSpeedInfo(const XmlNode& line, TimelineLine& target);
void ReadLineSpeedInfo(const XmlNode& line, TimelineLine& target);
void ReadFlagInfo(const XmlNode& line, TimelineLine& target);
// Only the first "GroupInfo" of the line; "Expand" counts by its presence alone.
void ReadGroupInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
