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

} // namespace

std::string MakeTimelineXml(const std::vector<TimelineFileLine>& lines) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TimelineResourceAdapter>\n";
    for (const TimelineFileLine& line : lines) {
        out += "  <Line>";
        AppendTimelineElement(out, "Name", line.name);
        AppendTimelineElement(out, "Type", line.type);
        out += "\n";
        for (const TimelineKeyElement& key : line.keys) {
            out += "    <" + key.element + ">";
            for (const auto& [name, text] : key.children) {
                if (!name.empty() && name.back() == '/') {
                    out += "<" + name.substr(0, name.size() - 1) + "/>";
                } else {
                    AppendTimelineElement(out, name, text);
                }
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
