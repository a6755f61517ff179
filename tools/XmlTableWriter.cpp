#include "tools/XmlTableWriter.h"

namespace Velk::Tools {

std::string EscapeXmlTableValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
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
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

XmlTableWriter& XmlTableWriter::Row(Columns columns) {
    m_rows.push_back(std::move(columns));
    return *this;
}

std::string XmlTableWriter::Build() const {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + m_rootName + ">\n";
    for (const Columns& row : m_rows) {
        text += "  <Row";
        for (const auto& [name, value] : row) {
            text += " " + name + "=\"" + EscapeXmlTableValue(value) + "\"";
        }
        text += "/>\n";
    }
    text += "</" + m_rootName + ">\n";
    return text;
}

} // namespace Velk::Tools
