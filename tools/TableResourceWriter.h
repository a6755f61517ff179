#pragma once
// Writes table resource files: a "TableResourceAdapter" root with a "Name" element and one "Item"
// per row holding its "TagName" and "Param" texts, in the order given. Texts are escaped.

#include <string>
#include <utility>
#include <vector>

namespace Velk::Tools {

class TableResourceWriter {
public:
    explicit TableResourceWriter(std::string name) : m_name(std::move(name)) {}

    // Appends a row (tag name, param).
    TableResourceWriter& Item(std::string tagName, std::string param);
    size_t ItemCount() const { return m_items.size(); }

    // The file text.
    std::string Build() const;

private:
    std::string m_name;
    std::vector<std::pair<std::string, std::string>> m_items;
};

} // namespace Velk::Tools
