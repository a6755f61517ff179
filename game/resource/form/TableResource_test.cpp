#include "game/resource/form/TableResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

std::vector<std::string> RowsOf(const Table& table) {
    std::vector<std::string> rows;
    for (const Table::Row& row : table.rows) {
        rows.push_back(row.tagName + "=" + row.param);
    }
    return rows;
}

TEST(TableResourceTest, ReadsNameAndItemsInDocumentOrder) {
    const std::string xml = "<TableResourceAdapter><Name>demo</Name><Name>second</Name>"
                            "<Item><TagName>a</TagName><Param>a.frm</Param><Param>later.frm</Param></Item>"
                            "<Item><TagName>b</TagName></Item>"
                            "<Item><Param>only.frm</Param></Item>"
                            "<Item><TagName>c</TagName><Param></Param></Item>"
                            "<Item><TagName>a</TagName><Param>again.frm</Param></Item>"
                            "<item><TagName>d</TagName><Param>d.frm</Param></item>"
                            "</TableResourceAdapter>";
    TableResource table;
    ASSERT_EQ(0, table.Parse(xml.data(), xml.size()));
    EXPECT_EQ("demo", table.GetTable()->name);
    EXPECT_EQ((std::vector<std::string>{"a=a.frm", "c=", "a=again.frm"}), RowsOf(*table.GetTable()));
}

TEST(TableResourceTest, ADocumentWithoutTheRootGivesAnEmptyTable) {
    const std::string xml = "<Other><Name>x</Name></Other>";
    TableResource table;
    ASSERT_EQ(0, table.Parse(xml.data(), xml.size()));
    EXPECT_EQ("", table.GetTable()->name);
    EXPECT_TRUE(table.GetTable()->rows.empty());
}

} // namespace
} // namespace Vantor::Velk
