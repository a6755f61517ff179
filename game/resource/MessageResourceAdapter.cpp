#include "game/resource/MessageResourceAdapter.h"

#include <rapidxml/rapidxml.hpp>

#include <new>

namespace Vantor::Velk {

namespace {

// The value of the first child element of that name, or null.
const char* MessageChildValue(const XmlNode& parent, const char* name) {
    const XmlNode* child = parent.first_node(name);
    return child != nullptr ? child->value() : nullptr;
}

} // namespace

MessageResourceAdapter::MessageResourceAdapter() : m_sections(new (std::nothrow) MessageSectionMap()) {}

MessageResourceAdapter::~MessageResourceAdapter() = default;

int32_t MessageResourceAdapter::ReadDocument(XmlDocument& document) {
    return m_sections ? Parse(document) : kNoSectionMap;
}

int32_t MessageResourceAdapter::CheckData() {
    return m_sections ? 0 : kNoSectionMap;
}

int32_t MessageResourceAdapter::Parse(XmlDocument& document) {
    const XmlNode* root = document.first_node("MessageResourceAdapter");
    if (root == nullptr || !m_sections) {
        return 0;
    }
    for (const XmlNode* section = root->first_node("Section"); section != nullptr;
         section = section->next_sibling("Section")) {
        const char* sectionName = MessageChildValue(*section, "SectionName");
        if (sectionName == nullptr) {
            continue;
        }
        MessageNodeMap& nodes = (*m_sections)[sectionName];
        nodes.clear();
        for (const XmlNode* node = section->first_node("Node"); node != nullptr; node = node->next_sibling("Node")) {
            const char* nodeName = MessageChildValue(*node, "NodeName");
            const char* message = MessageChildValue(*node, "Message");
            if (nodeName != nullptr && message != nullptr) {
                nodes[nodeName] = message;
            }
        }
    }
    return 0;
}

void MessageResourceAdapter::GetMessage(const std::string& section, const std::string& node, std::string& out) const {
    out.clear();
    if (!m_sections) {
        return;
    }
    const auto foundSection = m_sections->find(section);
    if (foundSection == m_sections->end()) {
        return;
    }
    const auto foundNode = foundSection->second.find(node);
    if (foundNode != foundSection->second.end()) {
        out = foundNode->second;
    }
}

} // namespace Vantor::Velk
