#pragma once
// Readers that pull values out of an XML document: each reads the text of a named direct child
// element of a node (first match by exact, case-sensitive name, in document order). Numbers are
// converted with boost::lexical_cast; a text that is not a number of the wanted type throws
// boost::bad_lexical_cast ("bad lexical cast: source type value could not be interpreted as
// target"), which the readers do not catch: XmlResource::Parse catches it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rapidxml {
template <class Ch> class xml_node;
} // namespace rapidxml

namespace Vantor::Velk {

using XmlNode = rapidxml::xml_node<char>;

struct XmlVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct XmlVec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};
static_assert(sizeof(XmlVec4) == 16);

// The first direct child element of node named name; null when there is none.
const XmlNode* FindXmlChild(const XmlNode& node, std::string_view name);

// The child's text; fallback when there is no such child. A child without text gives "".
void ReadXmlAttrString(const XmlNode& node, std::string_view name, std::string& out, const std::string& fallback);
// The child's text as an int; fallback when the child is missing or its text is empty.
void ReadXmlAttrInt(const XmlNode& node, std::string_view name, int32_t& out, int32_t fallback);
// Appends, in document order, every child of that name with a non-empty text as an int. The list
// is not cleared first.
void ReadXmlAttrIntList(const XmlNode& node, std::string_view name, std::vector<int32_t>& out);
// The child's text as a float; 0.0 when the child is missing or its text is empty.
void ReadXmlAttrFloat(const XmlNode& node, std::string_view name, float& out);
// fallback when there is no such child; otherwise each of the child's "X", "Y" and "Z" children
// that exists sets its component (an empty text throws), and a missing one keeps its value.
void ReadXmlAttrVec3(const XmlNode& node, std::string_view name, XmlVec3& out, const XmlVec3& fallback);
// Appends, for every child of that name in document order, {X, Y, Z, 0} read from its "X", "Y"
// and "Z" children (a missing component is 0; an empty text throws).
void ReadXmlAttrVec3List(const XmlNode& node, std::string_view name, std::vector<XmlVec4>& out);

} // namespace Vantor::Velk
