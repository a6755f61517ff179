#pragma once
// The demo command table: the script commands of battle demos (name, handler and id, id = row) and the
// name index that turns a command name into its id. The index is filled once at start-up. Main thread only.

#include <cstdint>
#include <string_view>

namespace Vantor::Velk {

class DemoCommandRecord;

// Runs one command over its relocated record.
using DemoCommandHandler = void (*)(const DemoCommandRecord& record);

// One row of the command table.
struct DemoCommandRow {
    const char* name;
    DemoCommandHandler handler; // null: the command does nothing
    int32_t id;
};

class DemoCommandTable {
public:
    // Empties the name index, then inserts every row of the command table.
    static void Build();
    // Empties the name index (game shutdown).
    static void Clear();
    // Rows in the name index (0 before Build and after Clear).
    static size_t GetIndexSize();
    // The id of the command of that name (compared byte by byte), or -1 when the index lacks it.
    static int32_t FindId(std::string_view name);
    // Number of rows of the built-in command table.
    static size_t GetRowCount();
    // The row of that id, or null for an id outside the table.
    static const DemoCommandRow* GetRow(int32_t id);
};

} // namespace Vantor::Velk
