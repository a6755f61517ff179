#include "game/data/EditSealTables.h"

#include <algorithm>

namespace Vantor::Velk {

EditSealTables& EditSealTables::GetInstance() {
    static EditSealTables instance;
    return instance;
}

void EditSealTables::SetRows(Table table, std::vector<EditSealRow> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const EditSealRow& a, const EditSealRow& b) { return a.id < b.id; });
    m_tables[static_cast<int32_t>(table)] = std::move(rows);
}

void EditSealTables::Clear() {
    for (std::vector<EditSealRow>& rows : m_tables) {
        rows.clear();
    }
}

const EditSealRow* EditSealTables::Find(Table table, int32_t id) {
    const std::vector<EditSealRow>& rows = GetInstance().m_tables[static_cast<int32_t>(table)];
    auto found = std::lower_bound(rows.begin(), rows.end(), id,
                                  [](const EditSealRow& row, int32_t key) { return row.id < key; });
    return found != rows.end() && found->id == id ? &*found : nullptr;
}

const EditSealRow* EditSealTables::FindCharacter(int32_t id) {
    return Find(Table::Character, id);
}
const EditSealRow* EditSealTables::FindBackground(int32_t id) {
    return Find(Table::Background, id);
}
const EditSealRow* EditSealTables::FindFrame(int32_t id) {
    return Find(Table::Frame, id);
}
const EditSealRow* EditSealTables::FindEffect(int32_t id) {
    return Find(Table::Effect, id);
}

} // namespace Vantor::Velk
