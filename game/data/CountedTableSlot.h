#pragma once
// A holder slot of a master-data table: an owned table (null while not loaded) and the number of users
// holding it. Main thread only.

#include "game/data/XmlDataTable.h"

#include <cstdint>
#include <memory>

namespace Vantor::Velk {

template <class Table> struct CountedTableSlot {
    int32_t count = 0;
    std::unique_ptr<Table> table;

    // Counts one more user and loads the table from path when the slot holds none. True when it loaded.
    bool Acquire(const char* path) {
        ++count;
        if (table != nullptr) {
            return false;
        }
        table = std::make_unique<Table>();
        LoadDataTableFile(*table, path);
        return true;
    }

    // Counts one more user of a loaded table; an empty slot loads its table and starts at 1 user. True
    // when it loaded.
    bool AcquireOrLoadFresh(const char* path) {
        if (table != nullptr) {
            ++count;
            return false;
        }
        table = std::make_unique<Table>();
        LoadDataTableFile(*table, path);
        count = 1;
        return true;
    }

    // Drops one user: below 2 users the table is destroyed and the count is 0.
    void Release() {
        if (count < 2) {
            count = 0;
            table.reset();
        } else {
            --count;
        }
    }

    const Table* Get() const { return table.get(); }
};

} // namespace Vantor::Velk
