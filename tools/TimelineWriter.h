#pragma once
// Writer of timeline form files: an XML document with the root "TimelineResourceAdapter" and one
// "Line" element per line holding "Name", "Type" and its key elements; every value is element text.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Velk::Tools {

// One key element (such as "SpriteInfo") with its child elements in order. A child whose name
// ends in "/" is written as an empty element of the name without the slash.
struct TimelineKeyElement {
    std::string element;
    std::vector<std::pair<std::string, std::string>> children;
};

struct TimelineFileLine {
    std::string name;
    std::string type;
    std::vector<TimelineKeyElement> keys;
};

// The document text; texts are escaped for XML.
std::string MakeTimelineXml(const std::vector<TimelineFileLine>& lines);
// Writes the document to path (making its folder). False with *error when it cannot be written.
bool WriteTimelineFile(const std::filesystem::path& path, const std::vector<TimelineFileLine>& lines,
                       std::string* error);

} // namespace Velk::Tools
