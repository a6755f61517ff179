#include "game/data/ItemData.h"

#include <algorithm>

namespace Vantor::Velk {

ItemData& ItemData::GetInstance() {
    static ItemData instance;
    return instance;
}

void ItemData::SetAccessories(std::vector<AccessoryRecord> rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const AccessoryRecord& a, const AccessoryRecord& b) { return a.id < b.id; });
    m_accessories = std::move(rows);
}

void ItemData::SetUnitSets(std::vector<AccessoryUnitSetRecord> rows) {
    m_unitSets = std::move(rows);
}

void ItemData::Clear() {
    m_accessories.clear();
    m_unitSets.clear();
}

int32_t ItemData::FindIndexById(int32_t id) {
    const std::vector<AccessoryRecord>& rows = GetInstance().m_accessories;
    auto found = std::lower_bound(rows.begin(), rows.end(), id,
                                  [](const AccessoryRecord& row, int32_t key) { return row.id < key; });
    if (found == rows.end() || found->id != id) {
        return -1;
    }
    return static_cast<int32_t>(found - rows.begin());
}

const AccessoryRecord* ItemData::FindById(int32_t index) {
    const std::vector<AccessoryRecord>& rows = GetInstance().m_accessories;
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) {
        return nullptr;
    }
    return &rows[static_cast<size_t>(index)];
}

const AccessoryRecord* ItemData::FindAccessory(int32_t id) {
    return FindById(FindIndexById(id));
}

const AccessoryUnitSetRecord* FindAccessoryUnitSet(int32_t id) {
    for (const AccessoryUnitSetRecord& row : ItemData::GetInstance().UnitSets()) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace Vantor::Velk
