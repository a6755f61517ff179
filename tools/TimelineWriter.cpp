#include "tools/TimelineWriter.h"

#include <fstream>
#include <system_error>

namespace Velk::Tools {

namespace {

std::string EscapeTimelineText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

void AppendTimelineElement(std::string& out, const std::string& name, const std::string& text) {
    out += "<" + name + ">" + EscapeTimelineText(text) + "</" + name + ">";
}

void AppendTimelineChild(std::string& out, const TimelineChild& child) {
    if (!child.name.empty() && child.name.back() == '/') {
        out += "<" + child.name.substr(0, child.name.size() - 1) + "/>";
    } else if (!child.children.empty()) {
        out += "<" + child.name + ">";
        for (const TimelineChild& inner : child.children) {
            AppendTimelineChild(out, inner);
        }
        out += "</" + child.name + ">";
    } else {
        AppendTimelineElement(out, child.name, child.text);
    }
}

} // namespace

TimelineChild TimelineChild::Group(std::string name, std::vector<TimelineChild> children) {
    TimelineChild group(std::move(name), std::string());
    group.children = std::move(children);
    return group;
}

std::string MakeTimelineXml(const std::vector<TimelineFileLine>& lines) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TimelineResourceAdapter>\n";
    for (const TimelineFileLine& line : lines) {
        out += "  <Line>";
        AppendTimelineElement(out, "Name", line.name);
        AppendTimelineElement(out, "Type", line.type);
        out += "\n";
        for (const TimelineKeyElement& key : line.keys) {
            out += "    <" + key.element + ">";
            for (const TimelineChild& child : key.children) {
                AppendTimelineChild(out, child);
            }
            out += "</" + key.element + ">\n";
        }
        out += "  </Line>\n";
    }
    out += "</TimelineResourceAdapter>\n";
    return out;
}

bool WriteTimelineFile(const std::filesystem::path& path, const std::vector<TimelineFileLine>& lines,
                       std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string text = MakeTimelineXml(lines);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        if (error != nullptr) {
            *error = "cannot write " + path.string();
        }
        return false;
    }
    return true;
}

} // namespace Velk::Tools
