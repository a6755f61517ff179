#pragma once
// Writes master-data tables in the XML form the game reads: a root element named after the table and one
// "Row" element per row whose columns are attributes, in the order given. Values are escaped.

#include <string>
#include <utility>
#include <vector>

namespace Velk::Tools {

// The text with '&', '<', '>' and '"' written as entities (for attribute values and element texts).
std::string EscapeXmlTableValue(const std::string& value);

class XmlTableWriter {
public:
    using Columns = std::vector<std::pair<std::string, std::string>>;

    explicit XmlTableWriter(std::string rootName) : m_rootName(std::move(rootName)) {}

    // Appends a row with the columns (name, value) in order; a column left out reads its default.
    XmlTableWriter& Row(Columns columns);
    size_t RowCount() const { return m_rows.size(); }

    // The file text.
    std::string Build() const;

private:
    std::string m_rootName;
    std::vector<Columns> m_rows;
};

} // namespace Velk::Tools
