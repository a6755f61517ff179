#include "game/data/ItemDataTable.h"

#include "game/resource/MessageTable.h"

namespace Vantor::Velk {

ItemDataTable& ItemDataTable::GetInstance() {
    static ItemDataTable instance;
    return instance;
}

const ItemDataRow* FindItemDataRow(int32_t id) {
    for (const ItemDataRow& row : ItemDataTable::GetInstance().Rows()) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

void GetItemName(const ItemDataRow* row, std::string& text) {
    if (row == nullptr || row->nameTextId.empty()) {
        text = "none";
        return;
    }
    text = MessageTable::GetInstance().GetTextByLabel(row->nameTextId, static_cast<int32_t>(MessageFileId::Item));
}

} // namespace Vantor::Velk
