#include "game/resource/XmlElementReader.h"

#include <boost/lexical_cast.hpp>
#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

std::string_view NameOf(const XmlNode& node) {
    return std::string_view(node.name(), node.name_size());
}

std::string_view ValueOf(const XmlNode& node) {
    return std::string_view(node.value(), node.value_size());
}

// Visits every direct child element named name, in document order.
template <class Visit> void ForEachChild(const XmlNode& node, std::string_view name, Visit visit) {
    for (const XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element && NameOf(*child) == name) {
            visit(*child);
        }
    }
}

template <class T> T Convert(std::string_view text) {
    return boost::lexical_cast<T>(text.data(), text.size());
}

// Sets component to the value of child "axis" of node when it exists.
void ReadComponent(const XmlNode& node, std::string_view axis, float& component) {
    if (const XmlNode* child = FindXmlChild(node, axis)) {
        component = Convert<float>(ValueOf(*child));
    }
}

} // namespace

const XmlNode* FindXmlChild(const XmlNode& node, std::string_view name) {
    for (const XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element && NameOf(*child) == name) {
            return child;
        }
    }
    return nullptr;
}

void ReadXmlAttrString(const XmlNode& node, std::string_view name, std::string& out, const std::string& fallback) {
    const XmlNode* child = FindXmlChild(node, name);
    out = child ? std::string(ValueOf(*child)) : fallback;
}

void ReadXmlAttrInt(const XmlNode& node, std::string_view name, int32_t& out, int32_t fallback) {
    const XmlNode* child = FindXmlChild(node, name);
    if (child == nullptr || child->value_size() == 0) {
        out = fallback;
        return;
    }
    out = Convert<int32_t>(ValueOf(*child));
}

void ReadXmlAttrIntList(const XmlNode& node, std::string_view name, std::vector<int32_t>& out) {
    ForEachChild(node, name, [&out](const XmlNode& child) {
        if (child.value_size() != 0) {
            out.push_back(Convert<int32_t>(ValueOf(child)));
        }
    });
}

void ReadXmlAttrFloat(const XmlNode& node, std::string_view name, float& out) {
    const XmlNode* child = FindXmlChild(node, name);
    if (child == nullptr || child->value_size() == 0) {
        out = 0.0f;
        return;
    }
    out = Convert<float>(ValueOf(*child));
}

void ReadXmlAttrVec3(const XmlNode& node, std::string_view name, XmlVec3& out, const XmlVec3& fallback) {
    const XmlNode* child = FindXmlChild(node, name);
    if (child == nullptr) {
        out = fallback;
        return;
    }
    ReadComponent(*child, "X", out.x);
    ReadComponent(*child, "Y", out.y);
    ReadComponent(*child, "Z", out.z);
}

void ReadXmlAttrVec3List(const XmlNode& node, std::string_view name, std::vector<XmlVec4>& out) {
    ForEachChild(node, name, [&out](const XmlNode& child) {
        XmlVec4 record;
        ReadComponent(child, "X", record.x);
        ReadComponent(child, "Y", record.y);
        ReadComponent(child, "Z", record.z);
        out.push_back(record);
    });
}

} // namespace Vantor::Velk
