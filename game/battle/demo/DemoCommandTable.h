#pragma once
// The demo command table: the script commands of battle demos (name and id, id = row) and the name
// index that turns a command name into its id. The index is filled once at start-up. Main thread only.

#include <cstdint>
#include <string>

namespace Vantor::Velk {

class DemoCommandTable {
public:
    // Empties the name index, then inserts every row of the command table.
    static void Build();
    // Empties the name index (game shutdown).
    static void Clear();
    // Rows in the name index (0 before Build and after Clear).
    static size_t GetIndexSize();
    // The id of the command of that name (compared byte by byte), or -1 when the index lacks it.
    static int32_t FindId(const std::string& name);
    // Number of rows of the built-in command table.
    static size_t GetRowCount();
};

} // namespace Vantor::Velk
