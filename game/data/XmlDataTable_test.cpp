#include "game/data/XmlDataTable.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

struct TestRow {
    int32_t id = 0;
    int32_t count = 0;
    float rate = 0.0f;
    std::string name;
};

class TestTable : public XmlRowTable<TestRow> {
protected:
    std::string RootName() const override { return "TestTable"; }
    void ReadRow(const XmlNode& node, TestRow& row) override {
        ReadAttrInt(node, "id", row.id, -1);
        ReadAttrInt(node, "count", row.count, 5);
        ReadAttrFloat(node, "rate", row.rate);
        ReadAttrString(node, "name", row.name, "none");
    }
};

struct LabelRow {
    int32_t value = 0;
};

class TestLabelTable : public XmlLabelTable<LabelRow> {
public:
    TestLabelTable() : XmlLabelTable<LabelRow>("dummy") {}

protected:
    std::string RootName() const override { return GetTableName(); }
    void ReadRow(const XmlNode& node, LabelRow& row) override { ReadAttrInt(node, "value", row.value, -1); }
};

int32_t ParseText(XmlResource& table, const std::string& text) {
    return table.Parse(text.data(), text.size());
}

TEST(XmlDataTableTest, ReadsRowsFromAttributesWithTheirDefaults) {
    TestTable table;
    ASSERT_EQ(ParseText(table, R"(<?xml version="1.0"?>
<Other><Row id="99"/></Other>
<TestTable>
  <Row id="1" count="+7" rate="2.5" name="first" name="second"/>
  <Comment id="5"/>
  <Row/>
  <Row id="-3" count="" rate="" name=""/>
</TestTable>)"),
              kXmlTableRead);
    ASSERT_EQ(table.Rows().size(), 3u);
    EXPECT_EQ(table.Rows()[0]->id, 1);
    EXPECT_EQ(table.Rows()[0]->count, 7);
    EXPECT_FLOAT_EQ(table.Rows()[0]->rate, 2.5f);
    EXPECT_EQ(table.Rows()[0]->name, "first");
    EXPECT_EQ(table.Rows()[1]->id, -1);
    EXPECT_EQ(table.Rows()[1]->count, 5);
    EXPECT_FLOAT_EQ(table.Rows()[1]->rate, 0.0f);
    EXPECT_EQ(table.Rows()[1]->name, "none");
    EXPECT_EQ(table.Rows()[2]->id, -3);
    EXPECT_EQ(table.Rows()[2]->count, 5);
    EXPECT_EQ(table.Rows()[2]->name, "");
    EXPECT_EQ(table.GetReadResult(), kXmlTableRead);
}

TEST(XmlDataTableTest, IntegerAndFloatTextRules) {
    struct IntCase {
        const char* text;
        bool valid;
        int32_t value;
    };
    const IntCase ints[] = {
        {"+7", true, 7},
        {"-7", true, -7},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {" 7", false, 0},
        {"7 ", false, 0},
        {"7.0", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"+", false, 0},
        {"0x10", false, 0},
        {"abc", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const IntCase& test : ints) {
        if (test.valid) {
            EXPECT_EQ(XmlDataTable::ParseInt(test.text), test.value) << test.text;
        } else {
            EXPECT_THROW(XmlDataTable::ParseInt(test.text), XmlBadCast) << test.text;
        }
    }
    EXPECT_FLOAT_EQ(XmlDataTable::ParseFloat("-1.25"), -1.25f);
    EXPECT_FLOAT_EQ(XmlDataTable::ParseFloat("3"), 3.0f);
    EXPECT_FLOAT_EQ(XmlDataTable::ParseFloat("1e2"), 100.0f);
    for (const char* text : {" 1.0", "1.0 ", "abc", "0x1p3", "inf", ".", "1.0.0"}) {
        EXPECT_THROW(XmlDataTable::ParseFloat(text), XmlBadCast) << text;
    }
    try {
        XmlDataTable::ParseInt("7.0");
        FAIL();
    } catch (const XmlBadCast& error) {
        EXPECT_STREQ(error.what(), "bad cast");
    }
}

TEST(XmlDataTableTest, BadCastClearsTheRowsAndReportsFailure) {
    for (const char* value : {" 7", "7.0", "2147483648"}) {
        TestTable table;
        const std::string text =
            std::string(R"(<TestTable><Row id="1"/><Row id="2"/><Row id=")") + value + R"("/></TestTable>)";
        EXPECT_EQ(ParseText(table, text), kXmlTableBadData) << value;
        EXPECT_EQ(table.GetReadResult(), kXmlTableBadData);
        EXPECT_TRUE(table.Rows().empty()) << value;
    }
}

TEST(XmlDataTableTest, MalformedXmlAndMissingRootLeaveTheTableEmpty) {
    TestTable malformed;
    ParseText(malformed, "<TestTable><Row id=\"1\"></TestTable>"); // the parser's error: no rows read
    EXPECT_EQ(malformed.GetReadResult(), kXmlTableNotRead);
    EXPECT_TRUE(malformed.Rows().empty());

    TestTable noRoot;
    EXPECT_EQ(ParseText(noRoot, "<testtable><Row id=\"1\"/></testtable>"), kXmlTableNoRoot);
    EXPECT_TRUE(noRoot.Rows().empty());

    TestTable empty;
    EXPECT_EQ(ParseText(empty, "<TestTable/>"), kXmlTableRead);
    EXPECT_TRUE(empty.Rows().empty());
}

TEST(XmlDataTableTest, LabelGroupsStartWithTheStartingGroup) {
    TestLabelTable table;
    table.SetTableName("Groups");
    ASSERT_EQ(ParseText(table, R"(<Groups>
  <Row value="1"/>
  <Row label="b" value="2"/>
  <Row value="3"/>
  <Row label="" value="4"/>
  <Row label="a" value="5"/>
  <Row label="b" value="6"/>
</Groups>)"),
              kXmlTableRead);
    ASSERT_EQ(table.Groups().size(), 3u);
    EXPECT_EQ(table.Groups().begin()->first, "a"); // byte-wise order
    const std::vector<LabelRow>* dummy = table.FindGroup("dummy");
    ASSERT_NE(dummy, nullptr);
    ASSERT_EQ(dummy->size(), 1u);
    EXPECT_EQ((*dummy)[0].value, 1);
    const std::vector<LabelRow>* b = table.FindGroup("b");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->size(), 4u);
    EXPECT_EQ((*b)[2].value, 4);
    EXPECT_EQ((*b)[3].value, 6);
    EXPECT_EQ(table.FindGroup("c"), nullptr);
}

TEST(XmlDataTableTest, LoadDataTableFileNamesTheTable) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"resource/mox7/common/data/ItemDataTable.xml", "ItemDataTable"},
        {"resource/mox7/common/data/a.xml.xml", "a.xml"},
        {"resource\\mox7\\b.xml", "resource\\mox7\\b"},
        {"Plain", "Plain"},
    };
    for (const Case& test : cases) {
        TestTable table;
        EXPECT_FALSE(LoadDataTableFile(table, test.path)) << test.path; // no such file
        EXPECT_EQ(table.GetTableName(), test.name) << test.path;
        EXPECT_TRUE(table.Rows().empty());
    }
}

TEST(XmlDataTableTest, FindRowIndexByIdSearchesAscendingIds) {
    std::vector<std::unique_ptr<TestRow>> rows;
    EXPECT_EQ(FindRowIndexById(rows, 1), -1);
    rows.push_back(std::make_unique<TestRow>(TestRow{4, 0, 0.0f, ""}));
    EXPECT_EQ(FindRowIndexById(rows, 4), 0);
    EXPECT_EQ(FindRowIndexById(rows, 5), -1);
    for (int32_t id : {8, 15, 16, 23, 42}) {
        rows.push_back(std::make_unique<TestRow>(TestRow{id, 0, 0.0f, ""}));
    }
    EXPECT_EQ(FindRowIndexById(rows, 4), 0);
    EXPECT_EQ(FindRowIndexById(rows, 23), 4);
    EXPECT_EQ(FindRowIndexById(rows, 42), 5);
    EXPECT_EQ(FindRowIndexById(rows, 43), -1);
    EXPECT_EQ(FindRowIndexById(rows, 3), -1);
    EXPECT_EQ(FindRowIndexById(rows, 10), -1);
}

} // namespace
} // namespace Vantor::Velk
