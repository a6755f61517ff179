#pragma once
// The timeline file reader: an XML document with the root "TimelineResourceAdapter" and one "Line"
// element per line ("Name", "Type" and the key elements of every kind) fills a TimelineData.

#include "game/resource/timeline/KeyInfo.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace rapidxml {
template <class Ch> class xml_document;
template <class Ch> class xml_node;
} // namespace rapidxml

namespace Vantor::Velk {

using XmlDocument = rapidxml::xml_document<char>;
using XmlNode = rapidxml::xml_node<char>;
class TimelineData;
class TimelineLine;

// The 25 type names in type order ("Camera" .. "BlackOut").
const std::array<std::string_view, LineType::kSlotCount>& TimelineTypeNames();
// The type of a type name, matched exactly; none (26) for any other text.
TimelineLineType TimelineTypeOfName(std::string_view name);

// Reads every "Line" of the first top-level "TimelineResourceAdapter" into data, without clearing
// it first: the name is listed for every "Line" (duplicates too), its line is found or made, its
// type set from "Type", and every key-element reader runs on it. 0 when every "Line" was read; -1
// when the root has no "Line" (data unchanged); -4 without the root, or at the first "Line" that
// lacks "Name" or "Type" (the lines before it stay; a "Line" without "Type" stays listed and made).
int32_t ReadTimelineFile(TimelineData& data, const XmlDocument& document);

// "NoneInfo" elements: keys with start and end frames and no record.
void ReadNoneInfo(const XmlNode& line, TimelineLine& target);

// The key-element readers in the order they run on every line: Camera ... Group, None,
// PostEffect, FadeTarget, BlackOut.
using KeyElementReaderFunction = void (*)(const XmlNode& line, TimelineLine& target);
const std::array<KeyElementReaderFunction, 26>& TimelineKeyReaders();

} // namespace Vantor::Velk
