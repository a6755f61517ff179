#pragma once
// Shared by the stamp and level-up tests: reads a data table straight from XML text.

#include "game/data/XmlDataTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Vantor::Velk::TestSupport {

// Parses the text as the named table; the read result (kXmlTableRead when the rows were read).
inline int32_t ParseTableText(XmlDataTable& table, const std::string& name, const std::string& text) {
    table.SetTableName(name);
    table.Parse(text.data(), text.size());
    return table.GetReadResult();
}

// ParseTableText that must read the rows.
inline void ReadTableRows(XmlDataTable& table, const std::string& name, const std::string& text) {
    ASSERT_EQ(ParseTableText(table, name, text), kXmlTableRead);
}

} // namespace Vantor::Velk::TestSupport
