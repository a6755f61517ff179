#pragma once
// The consumable item table of the master data ("ItemDataTable") and the look-ups by id. The rows
// are put in by the master-data loader (or by tests). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

// One item (fields named by their table columns).
struct ItemDataRow {
    int32_t id = -1;
    int32_t category = -1;        // 0 gasha tickets, 1 boost items
    int32_t subCategory = -1;     // "sub_category"
    int32_t ownMax = -1;          // "own_max"
    int32_t limitChangePexa = -1; // "limit_change_pexa": money for each item beyond own_max
    std::string nameTextId;       // "name_text_id": label in message file 13
};

class ItemDataTable {
public:
    static ItemDataTable& GetInstance();

    // Replaces the rows (kept in file order).
    void SetRows(std::vector<ItemDataRow> rows) { m_rows = std::move(rows); }
    void Clear() { m_rows.clear(); }
    const std::vector<ItemDataRow>& Rows() const { return m_rows; }

private:
    std::vector<ItemDataRow> m_rows;
};

// The first row with this id (linear search); null when absent.
const ItemDataRow* FindItemDataRow(int32_t id);

// The text of the row's name label in message file 13; "none" when the row is null or has no label.
void GetItemName(const ItemDataRow* row, std::string& text);

} // namespace Vantor::Velk
