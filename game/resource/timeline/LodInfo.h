#pragma once
// The record of a level-of-detail key: one part group of a model set to a named pattern. A key
// holds a list of them; Index is the record's position in that list.

#include "game/resource/timeline/KeyInfo.h"

#include <string>

namespace rapidxml {
template <class Ch> class xml_node;
} // namespace rapidxml

namespace Vantor::Velk {

using XmlNode = rapidxml::xml_node<char>;
class TimelineLine;

class LodInfo : public KeyInfo {
public:
    LodInfo() { type = LineType::Lod; }

    std::string Group;
    std::string Pattern;
    int32_t Index = 0;
};

// Reads every "LodInfo" child of the line: the key at its start (made even without packages) gets
// one record appended per "Package" holding both "Group" and "Pattern", in document order. "End" is
// not read.
void ReadLodInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
