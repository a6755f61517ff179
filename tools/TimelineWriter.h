#pragma once
// Writer of timeline form files: an XML document with the root "TimelineResourceAdapter" and one
// "Line" element per line holding "Name", "Type" and its key elements; every value is element text.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Velk::Tools {

// One child element: a name with either a text or child elements of its own, in order. A child
// whose name ends in "/" is written as an empty element of the name without the slash.
struct TimelineChild {
    TimelineChild(std::string name, std::string text) : name(std::move(name)), text(std::move(text)) {}
    // An element holding the children in order (and no text).
    static TimelineChild Group(std::string name, std::vector<TimelineChild> children);

    std::string name;
    std::string text;
    std::vector<TimelineChild> children;
};

// One key element (such as "SpriteInfo") with its child elements in order.
struct TimelineKeyElement {
    std::string element;
    std::vector<TimelineChild> children;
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
