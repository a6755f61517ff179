#pragma once
// Test support: parses an XML text into a document that lives as long as this object.

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

class ParsedTimelineXml {
public:
    explicit ParsedTimelineXml(const std::string& text) : m_text(text.begin(), text.end()) {
        m_text.push_back('\0');
        m_document.parse<0>(m_text.data());
    }
    ParsedTimelineXml(const ParsedTimelineXml&) = delete;
    ParsedTimelineXml& operator=(const ParsedTimelineXml&) = delete;

    rapidxml::xml_document<char>& Document() { return m_document; }
    // The first "Line" element of the root.
    const rapidxml::xml_node<char>& FirstLine() const { return *m_document.first_node()->first_node("Line"); }

private:
    std::vector<char> m_text;
    rapidxml::xml_document<char> m_document;
};

// "<TimelineResourceAdapter>" + lines + "</TimelineResourceAdapter>".
inline std::string TimelineDocument(const std::string& lines) {
    return "<TimelineResourceAdapter>" + lines + "</TimelineResourceAdapter>";
}

// One "Line" element with its name, type and body.
inline std::string TimelineLineXml(const std::string& name, const std::string& type, const std::string& body) {
    return "<Line><Name>" + name + "</Name><Type>" + type + "</Type>" + body + "</Line>";
}

} // namespace Vantor::Velk::TestSupport
