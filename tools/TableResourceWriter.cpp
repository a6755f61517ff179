#include "tools/TableResourceWriter.h"

#include "tools/XmlTableWriter.h"

namespace Velk::Tools {

TableResourceWriter& TableResourceWriter::Item(std::string tagName, std::string param) {
    m_items.emplace_back(std::move(tagName), std::move(param));
    return *this;
}

std::string TableResourceWriter::Build() const {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TableResourceAdapter>\n";
    text += "  <Name>" + EscapeXmlTableValue(m_name) + "</Name>\n";
    for (const auto& [tagName, param] : m_items) {
        text += "  <Item><TagName>" + EscapeXmlTableValue(tagName) + "</TagName><Param>" +
                EscapeXmlTableValue(param) + "</Param></Item>\n";
    }
    text += "</TableResourceAdapter>\n";
    return text;
}

} // namespace Velk::Tools
