#include "game/battle/demo/DemoCommandTable.h"

#include "game/battle/demo/DemoCommandNames.h"

#include <array>
#include <functional>
#include <map>
#include <string>

namespace Vantor::Velk {

namespace {

using DemoCommandNameIndex = std::map<std::string, int32_t, std::less<>>;

// Name -> id, compared byte by byte.
DemoCommandNameIndex& NameIndex() {
    static DemoCommandNameIndex index;
    return index;
}

// The rows in id order. No command has a handler of its own yet: each does nothing.
const std::array<DemoCommandRow, kDemoCommandCount>& CommandRows() {
    static const std::array<DemoCommandRow, kDemoCommandCount> rows = [] {
        std::array<DemoCommandRow, kDemoCommandCount> built{};
        for (size_t row = 0; row < kDemoCommandCount; ++row) {
            built[row] = {kDemoCommandNames[row], nullptr, static_cast<int32_t>(row)};
        }
        return built;
    }();
    return rows;
}

} // namespace

void DemoCommandTable::Build() {
    DemoCommandNameIndex& index = NameIndex();
    index.clear();
    for (const DemoCommandRow& row : CommandRows()) {
        index.emplace(row.name, row.id);
    }
}

void DemoCommandTable::Clear() {
    NameIndex().clear();
}

size_t DemoCommandTable::GetIndexSize() {
    return NameIndex().size();
}

int32_t DemoCommandTable::FindId(std::string_view name) {
    const DemoCommandNameIndex& index = NameIndex();
    const auto found = index.find(name);
    return found != index.end() ? found->second : -1;
}

size_t DemoCommandTable::GetRowCount() {
    return kDemoCommandCount;
}

const DemoCommandRow* DemoCommandTable::GetRow(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= kDemoCommandCount) {
        return nullptr;
    }
    return &CommandRows()[static_cast<size_t>(id)];
}

} // namespace Vantor::Velk
