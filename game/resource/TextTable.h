#pragma once
// The text table of a model or battle package: lines "number,name" in entry 1 of the package's EMB
// image, naming the package's numbered items. Main thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor::Velk {

class TextTable {
public:
    // Reads the table from the package image (size bytes; null gives an empty table). Entry
    // offsets and sizes are checked against the image: an entry outside it counts as having no
    // data. A line whose first column is not a whole number leaves the table empty and logs the
    // conversion error.
    TextTable(const void* package, uint64_t size);
    virtual ~TextTable();
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    // A new table (null when out of memory).
    static TextTable* Create(const void* package, uint64_t size);

    // The number stored for the name, -1 when absent.
    int32_t Lookup(const std::string& name) const;
    // Clears the list, then appends the names ordered by their numbers, ascending.
    void GetNamesInNumberOrder(std::vector<std::string>& out) const;
    size_t Size() const { return m_names.size(); }

    const void* package = nullptr;
    // Entry 0's data in the package, or null.
    const uint8_t* firstEntry = nullptr;

private:
    std::unordered_map<std::string, int32_t> m_names;
};

} // namespace Vantor::Velk
