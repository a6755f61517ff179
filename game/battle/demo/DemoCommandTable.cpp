#include "game/battle/demo/DemoCommandTable.h"

#include "game/battle/demo/DemoCommandNames.h"

#include <map>

namespace Vantor::Velk {

namespace {

// Name -> id, compared byte by byte.
std::map<std::string, int32_t>& NameIndex() {
    static std::map<std::string, int32_t> index;
    return index;
}

} // namespace

void DemoCommandTable::Build() {
    std::map<std::string, int32_t>& index = NameIndex();
    index.clear();
    for (size_t row = 0; row < kDemoCommandCount; ++row) {
        index.emplace(kDemoCommandNames[row], static_cast<int32_t>(row));
    }
}

void DemoCommandTable::Clear() {
    NameIndex().clear();
}

size_t DemoCommandTable::GetIndexSize() {
    return NameIndex().size();
}

int32_t DemoCommandTable::FindId(const std::string& name) {
    const std::map<std::string, int32_t>& index = NameIndex();
    const auto found = index.find(name);
    return found != index.end() ? found->second : -1;
}

size_t DemoCommandTable::GetRowCount() {
    return kDemoCommandCount;
}

} // namespace Vantor::Velk
