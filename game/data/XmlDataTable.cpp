#include "game/data/XmlDataTable.h"

#include "engine/core/Log.h"

#include <rapidxml/rapidxml.hpp>

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace Vantor::Velk {

namespace {

constexpr const char* kLogChannel = "DataTable";
constexpr std::string_view kRowName = "Row";

std::string_view NameOf(const XmlNode& node) {
    return std::string_view(node.name(), node.name_size());
}

const rapidxml::xml_attribute<char>* FindAttribute(const XmlNode& row, std::string_view name) {
    for (const rapidxml::xml_attribute<char>* attribute = row.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute()) {
        if (std::string_view(attribute->name(), attribute->name_size()) == name) {
            return attribute;
        }
    }
    return nullptr;
}

std::string_view ValueOf(const rapidxml::xml_attribute<char>& attribute) {
    return std::string_view(attribute.value(), attribute.value_size());
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int32_t XmlDataTable::ReadDocument(XmlDocument&) {
    return 0;
}

int32_t XmlDataTable::ParseInt(std::string_view text) {
    size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    if (position == text.size()) {
        throw XmlBadCast();
    }
    int64_t value = 0;
    for (; position < text.size(); ++position) {
        if (!IsDigit(text[position])) {
            throw XmlBadCast();
        }
        value = value * 10 + (text[position] - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
            throw XmlBadCast();
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max()) {
        throw XmlBadCast();
    }
    return static_cast<int32_t>(value);
}

float XmlDataTable::ParseFloat(std::string_view text) {
    // Decimal notation only: sign, digits, one point, an exponent.
    bool digits = false;
    for (char c : text) {
        if (IsDigit(c)) {
            digits = true;
        } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
            throw XmlBadCast();
        }
    }
    if (!digits) {
        throw XmlBadCast();
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) {
        throw XmlBadCast();
    }
    return value;
}

void XmlDataTable::ReadAttrString(const XmlNode& row, std::string_view name, std::string& out,
                                  const std::string& fallback) {
    const rapidxml::xml_attribute<char>* attribute = FindAttribute(row, name);
    out = attribute != nullptr ? std::string(ValueOf(*attribute)) : fallback;
}

void XmlDataTable::ReadAttrInt(const XmlNode& row, std::string_view name, int32_t& out, int32_t fallback) {
    const rapidxml::xml_attribute<char>* attribute = FindAttribute(row, name);
    out = attribute != nullptr && attribute->value_size() != 0 ? ParseInt(ValueOf(*attribute)) : fallback;
}

void XmlDataTable::ReadAttrFloat(const XmlNode& row, std::string_view name, float& out) {
    const rapidxml::xml_attribute<char>* attribute = FindAttribute(row, name);
    out = attribute != nullptr && attribute->value_size() != 0 ? ParseFloat(ValueOf(*attribute)) : 0.0f;
}

int32_t XmlDataTable::ReadRowElements(XmlDocument& document, std::string_view rootName,
                                      const std::function<void(const XmlNode& row)>& readRow,
                                      const std::function<void()>& clear) {
    const XmlNode* root = nullptr;
    for (const XmlNode* node = document.first_node(); node != nullptr; node = node->next_sibling()) {
        if (NameOf(*node) == rootName) {
            root = node;
            break;
        }
    }
    if (root == nullptr) {
        m_readResult = kXmlTableNoRoot;
        return m_readResult;
    }
    try {
        for (const XmlNode* child = root->first_node(); child != nullptr; child = child->next_sibling()) {
            if (child->type() == rapidxml::node_element && NameOf(*child) == kRowName) {
                readRow(*child);
            }
        }
    } catch (const std::exception& error) {
        clear();
        LogPrint(kLogChannel, "table %s: %s", m_tableName.c_str(), error.what());
        m_readResult = kXmlTableBadData;
        return m_readResult;
    }
    m_readResult = kXmlTableRead;
    return m_readResult;
}

bool LoadDataTableFile(XmlDataTable& table, const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t extension = name.find(".xml");
    if (extension != std::string::npos) {
        name.erase(extension, 4);
    }
    table.SetTableName(name);
    table.LoadFile(path);
    return table.GetReadResult() == kXmlTableRead;
}

} // namespace Vantor::Velk
