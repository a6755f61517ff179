#include "game/resource/XmlElementReader.h"

#include <boost/lexical_cast.hpp>
#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

constexpr const char* kBadCastText = "bad lexical cast: source type value could not be interpreted as target";

// Parses a document and keeps its text alive for the test.
class XmlElementReaderTest : public ::testing::Test {
protected:
    const XmlNode& Root(const char* xml) {
        m_text.assign(xml, xml + std::char_traits<char>::length(xml) + 1);
        m_document.parse<0>(m_text.data());
        const XmlNode* root = m_document.first_node();
        EXPECT_NE(root, nullptr);
        return *root;
    }

private:
    std::vector<char> m_text;
    rapidxml::xml_document<char> m_document;
};

TEST_F(XmlElementReaderTest, StringTakesTheFirstMatchOrTheDefault) {
    const XmlNode& root = Root("<R><Name>first</Name><Name>second</Name><Empty/><name>lower</name></R>");
    std::string out;
    ReadXmlAttrString(root, "Name", out, "fallback");
    EXPECT_EQ(out, "first");
    ReadXmlAttrString(root, "Missing", out, "fallback");
    EXPECT_EQ(out, "fallback");
    // An element without text gives the empty string, not the default.
    ReadXmlAttrString(root, "Empty", out, "fallback");
    EXPECT_EQ(out, "");
    // Names match case-sensitively and over their whole length.
    ReadXmlAttrString(root, "name", out, "fallback");
    EXPECT_EQ(out, "lower");
    ReadXmlAttrString(root, "Nam", out, "fallback");
    EXPECT_EQ(out, "fallback");
}

TEST_F(XmlElementReaderTest, OnlyDirectChildrenCount) {
    const XmlNode& root = Root("<R><Inner><Value>7</Value></Inner></R>");
    int32_t value = 0;
    ReadXmlAttrInt(root, "Value", value, -3);
    EXPECT_EQ(value, -3);
    ReadXmlAttrInt(*FindXmlChild(root, "Inner"), "Value", value, -3);
    EXPECT_EQ(value, 7);
}

TEST_F(XmlElementReaderTest, IntDefaultsForMissingAndEmpty) {
    const XmlNode& root = Root("<R><A>42</A><B></B><C>-17</C></R>");
    int32_t value = 0;
    ReadXmlAttrInt(root, "A", value, 5);
    EXPECT_EQ(value, 42);
    ReadXmlAttrInt(root, "B", value, 5);
    EXPECT_EQ(value, 5);
    ReadXmlAttrInt(root, "Missing", value, 6);
    EXPECT_EQ(value, 6);
    ReadXmlAttrInt(root, "C", value, 0);
    EXPECT_EQ(value, -17);
}

TEST_F(XmlElementReaderTest, IntListSkipsEmptyValuesAndAppends) {
    const XmlNode& root = Root("<R><V>1</V><V></V><Other>9</Other><V>3</V></R>");
    std::vector<int32_t> list = {100};
    ReadXmlAttrIntList(root, "V", list);
    EXPECT_EQ(list, (std::vector<int32_t>{100, 1, 3}));
}

TEST_F(XmlElementReaderTest, FloatIsZeroWhenMissingOrEmpty) {
    const XmlNode& root = Root("<R><F>1.5</F><E></E></R>");
    float value = 9.0f;
    ReadXmlAttrFloat(root, "F", value);
    EXPECT_FLOAT_EQ(value, 1.5f);
    value = 9.0f;
    ReadXmlAttrFloat(root, "Missing", value);
    EXPECT_EQ(value, 0.0f);
    value = 9.0f;
    ReadXmlAttrFloat(root, "E", value);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(XmlElementReaderTest, Vec3KeepsComponentsWithoutChild) {
    const XmlNode& root = Root("<R><Pos><X>1</X><Z>-2.5</Z><X>8</X></Pos></R>");
    XmlVec3 out{7.0f, 7.0f, 7.0f};
    ReadXmlAttrVec3(root, "Pos", out, XmlVec3{0.5f, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(out.x, 1.0f);
    EXPECT_FLOAT_EQ(out.y, 7.0f);
    EXPECT_FLOAT_EQ(out.z, -2.5f);
    ReadXmlAttrVec3(root, "Missing", out, XmlVec3{0.5f, 0.25f, 0.125f});
    EXPECT_FLOAT_EQ(out.x, 0.5f);
    EXPECT_FLOAT_EQ(out.y, 0.25f);
    EXPECT_FLOAT_EQ(out.z, 0.125f);
}

TEST_F(XmlElementReaderTest, Vec3ListAppendsRecordsInOrder) {
    const XmlNode& root = Root("<R><P><X>1</X><Y>2</Y><Z>3</Z></P><Q/><P><Y>5</Y></P></R>");
    std::vector<XmlVec4> list;
    ReadXmlAttrVec3List(root, "P", list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0].x, 1.0f);
    EXPECT_FLOAT_EQ(list[0].y, 2.0f);
    EXPECT_FLOAT_EQ(list[0].z, 3.0f);
    EXPECT_EQ(list[0].w, 0.0f);
    EXPECT_EQ(list[1].x, 0.0f);
    EXPECT_FLOAT_EQ(list[1].y, 5.0f);
    EXPECT_EQ(list[1].z, 0.0f);
}

TEST_F(XmlElementReaderTest, BadNumbersThrowBoostsBadLexicalCast) {
    const XmlNode& root = Root("<R><I>12x</I><F>one</F><Big>99999999999</Big>"
                               "<V><X></X></V><L>4</L><L>four</L></R>");
    int32_t i = 0;
    float f = 0.0f;
    XmlVec3 v;
    std::vector<int32_t> list;
    std::vector<XmlVec4> records;
    const auto expectBadCast = [](auto&& call, const char* what) {
        try {
            call();
            ADD_FAILURE() << what << " did not throw";
        } catch (const boost::bad_lexical_cast& error) {
            EXPECT_STREQ(error.what(), kBadCastText) << what;
        }
    };
    expectBadCast([&] { ReadXmlAttrInt(root, "I", i, 0); }, "int with trailing letters");
    expectBadCast([&] { ReadXmlAttrInt(root, "Big", i, 0); }, "int out of range");
    expectBadCast([&] { ReadXmlAttrFloat(root, "F", f); }, "float word");
    expectBadCast([&] { ReadXmlAttrVec3(root, "V", v, XmlVec3{}); }, "empty vector component");
    expectBadCast([&] { ReadXmlAttrVec3List(root, "V", records); }, "empty list component");
    expectBadCast([&] { ReadXmlAttrIntList(root, "L", list); }, "int list");
    // The values read before the bad one stay appended.
    EXPECT_EQ(list, (std::vector<int32_t>{4}));
}

} // namespace
} // namespace Vantor::Velk
