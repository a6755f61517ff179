#pragma once
// A table resource: a small XML file ("TableResourceAdapter" root) that maps tag names to parameter
// strings, such as the battle demo selection tables (each row names a tag and the form file to play
// for it). Values are element texts; attributes are never read. Main thread only.

#include "game/resource/XmlResource.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::Velk {

class Table {
public:
    struct Row {
        std::string tagName;
        std::string param;
    };

    Table() = default;
    virtual ~Table() = default;

    std::string name;
    // In document order; an empty parameter is kept.
    std::vector<Row> rows;
};

class TableResource : public XmlResource {
public:
    // With a new empty table.
    TableResource();
    ~TableResource() override;

    // -5 without a table; otherwise reads the first "TableResourceAdapter" element: the table name
    // from its first "Name" child, a row per "Item" child that has both a "TagName" and a "Param"
    // child (the first of each); items lacking either are skipped. 0.
    int32_t ReadDocument(XmlDocument& document) override;

    // Null when the table could not be made.
    Table* GetTable() { return m_table.get(); }
    const Table* GetTable() const { return m_table.get(); }

private:
    std::unique_ptr<Table> m_table;
};

} // namespace Vantor::Velk
