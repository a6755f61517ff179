#pragma once
// Base of the XML master-data tables: one table per file, rows as "Row" children of a root element
// named after the file, columns as attributes of the Row element. Row-list tables keep owned row
// records in file order; label-grouped tables keep rows by the group their "label" column opened.
// Main thread only; a table is loaded once and read-only afterwards.

#include "game/resource/XmlResource.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Velk {

// Results of a table's row reader.
constexpr int32_t kXmlTableNotRead = 0;  // nothing read yet (missing file or malformed XML)
constexpr int32_t kXmlTableRead = -1;    // the rows were read (also when there were none)
constexpr int32_t kXmlTableBadData = -2; // a column value was not valid: the rows were cleared
constexpr int32_t kXmlTableNoRoot = -4;  // the root element is missing: no rows

// Thrown by the column readers for a number column whose text is not a number; what() is "bad cast".
class XmlBadCast : public std::runtime_error {
public:
    XmlBadCast() : std::runtime_error("bad cast") {}
};

class XmlDataTable : public XmlResource {
public:
    XmlDataTable() = default;
    ~XmlDataTable() override = default;

    // Tables without a row reader read nothing.
    int32_t ReadDocument(XmlDocument& document) override;

    // The file name without folders and without its first ".xml"; empty before LoadDataTableFile.
    const std::string& GetTableName() const { return m_tableName; }
    void SetTableName(std::string name) { m_tableName = std::move(name); }
    // The result of the last row reader (kXmlTable... values).
    int32_t GetReadResult() const { return m_readResult; }

    // Column readers on a Row element's attributes (first attribute of the name counts).
    // String: the default when missing, the value (also empty) otherwise.
    static void ReadAttrString(const XmlNode& row, std::string_view name, std::string& out,
                               const std::string& fallback);
    // Integer: the default when missing or empty; otherwise an optional sign and decimal digits in the
    // 32-bit range, else XmlBadCast.
    static void ReadAttrInt(const XmlNode& row, std::string_view name, int32_t& out, int32_t fallback);
    // Float: 0.0 when missing or empty; otherwise a decimal number, else XmlBadCast.
    static void ReadAttrFloat(const XmlNode& row, std::string_view name, float& out);

    // The integer and float text rules of the column readers.
    static int32_t ParseInt(std::string_view text);
    static float ParseFloat(std::string_view text);

protected:
    // Finds the root (exact name) and calls readRow for each "Row" child in order. A thrown error
    // (XmlBadCast or any other) is caught and logged, clear() empties the rows appended so far and the
    // result is kXmlTableBadData. Results: kXmlTableRead, kXmlTableNoRoot or kXmlTableBadData.
    int32_t ReadRowElements(XmlDocument& document, std::string_view rootName,
                            const std::function<void(const XmlNode& row)>& readRow, const std::function<void()>& clear);

private:
    std::string m_tableName;
    int32_t m_readResult = kXmlTableNotRead;
};

// A table of owned row records in file order. The derived class names its root and reads one row.
template <class Row> class XmlRowTable : public XmlDataTable {
public:
    const std::vector<std::unique_ptr<Row>>& Rows() const { return m_rows; }

    int32_t ReadDocument(XmlDocument& document) override {
        m_rows.clear();
        return ReadRowElements(
            document, RootName(),
            [this](const XmlNode& node) {
                auto row = std::make_unique<Row>();
                ReadRow(node, *row);
                if (KeepRow(*row)) {
                    m_rows.push_back(std::move(row));
                }
            },
            [this] { m_rows.clear(); });
    }

protected:
    // The root element's name: a fixed name, or GetTableName() for classes that serve several files.
    virtual std::string RootName() const = 0;
    // Reads the columns of one Row element into a record whose numbers are 0 and strings empty.
    virtual void ReadRow(const XmlNode& node, Row& row) = 0;
    // False drops a row after it was read (all rows are kept unless the class says otherwise).
    virtual bool KeepRow(const Row& /*row*/) const { return true; }

private:
    std::vector<std::unique_ptr<Row>> m_rows;
};

// A table of rows grouped by a key column ("label" unless the class names another): a non-empty key
// opens its group (a key that comes back appends to its group), other rows join the group opened
// last, rows before the first key join the starting group.
template <class Row> class XmlLabelTable : public XmlDataTable {
public:
    explicit XmlLabelTable(std::string startingGroup, std::string keyColumn = "label")
        : m_startingGroup(std::move(startingGroup)), m_keyColumn(std::move(keyColumn)) {}

    const std::map<std::string, std::vector<Row>>& Groups() const { return m_groups; }
    // The rows of a group, or null.
    const std::vector<Row>* FindGroup(const std::string& label) const {
        auto found = m_groups.find(label);
        return found != m_groups.end() ? &found->second : nullptr;
    }

    int32_t ReadDocument(XmlDocument& document) override {
        m_groups.clear();
        std::string current = m_startingGroup;
        return ReadRowElements(
            document, RootName(),
            [this, &current](const XmlNode& node) {
                std::string label;
                ReadAttrString(node, m_keyColumn, label, std::string());
                if (!label.empty()) {
                    current = label;
                }
                Row row{};
                ReadRow(node, row);
                m_groups[current].push_back(std::move(row));
            },
            [this] { m_groups.clear(); });
    }

protected:
    virtual std::string RootName() const = 0;
    virtual void ReadRow(const XmlNode& node, Row& row) = 0;

private:
    std::string m_startingGroup;
    std::string m_keyColumn;
    std::map<std::string, std::vector<Row>> m_groups;
};

// Loads a table from a resource path: names it after the last "/" component minus its first ".xml",
// reads and parses the file at once and runs its row reader. True when the rows were read; false for a
// missing file, malformed XML, a missing root or a bad column value (the table is then empty).
bool LoadDataTableFile(XmlDataTable& table, const std::string& path);

// Binary search over rows in ascending id order (rows whose record starts with the 32-bit `id`): the
// index, or -1.
template <class Row> int32_t FindRowIndexById(const std::vector<std::unique_ptr<Row>>& rows, int32_t id) {
    const int32_t count = static_cast<int32_t>(rows.size());
    int32_t low = 0;
    int32_t high = count;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        if (middle >= count) {
            return -1;
        }
        const int32_t rowId = rows[static_cast<size_t>(middle)]->id;
        if (id == rowId) {
            return middle;
        }
        if (id < rowId) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

// Logs (once per table) when the rows' ids are not in ascending order, which makes FindRowIndexById miss
// rows; the table is kept as it is. True when the order is ascending.
bool CheckIdsAscending(const std::vector<int32_t>& ids, const std::string& tableName);
template <class Row>
bool CheckRowIdsAscending(const std::vector<std::unique_ptr<Row>>& rows, const std::string& tableName) {
    std::vector<int32_t> ids;
    ids.reserve(rows.size());
    for (const std::unique_ptr<Row>& row : rows) {
        ids.push_back(row->id);
    }
    return CheckIdsAscending(ids, tableName);
}

// The row at a position, or null for a negative position or one at or past the row count.
template <class Row> const Row* RowAtIndex(const std::vector<std::unique_ptr<Row>>& rows, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < rows.size() ? rows[static_cast<size_t>(index)].get() : nullptr;
}

} // namespace Vantor::Velk
