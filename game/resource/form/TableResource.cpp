#include "game/resource/form/TableResource.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

std::string TextOf(const rapidxml::xml_node<char>& node) {
    return std::string(node.value(), node.value_size());
}

} // namespace

TableResource::TableResource() : m_table(std::make_unique<Table>()) {}

TableResource::~TableResource() = default;

int32_t TableResource::ReadDocument(XmlDocument& document) {
    if (!m_table) {
        return -5;
    }
    // Names are compared by length and bytes.
    const rapidxml::xml_node<char>* root = document.first_node("TableResourceAdapter");
    if (root == nullptr) {
        return 0;
    }
    if (const rapidxml::xml_node<char>* name = root->first_node("Name")) {
        m_table->name = TextOf(*name);
    }
    for (const rapidxml::xml_node<char>* item = root->first_node("Item"); item != nullptr;
         item = item->next_sibling("Item")) {
        const rapidxml::xml_node<char>* tag = item->first_node("TagName");
        const rapidxml::xml_node<char>* param = item->first_node("Param");
        if (tag != nullptr && param != nullptr) {
            m_table->rows.push_back(Table::Row{TextOf(*tag), TextOf(*param)});
        }
    }
    return 0;
}

} // namespace Vantor::Velk
