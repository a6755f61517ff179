#pragma once
// The card-edit part tables of the master data (seal characters, backgrounds, frames, effects) and
// their look-ups by id. The rows are put in by the master-data loader (or by tests). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

// One card-edit part (fields named by their table columns).
struct EditSealRow {
    int32_t id = -1;
    std::string nameMsgId; // "name_msg_id": label in message file 9
    int32_t rarity = -1;
    std::string resourceName; // "resource_name": image under "resource/mox7/creation/card_edit/"
};

class EditSealTables {
public:
    enum class Table : int32_t { Character = 0, Background = 1, Frame = 2, Effect = 3 };
    static constexpr int32_t kTableCount = 4;

    static EditSealTables& GetInstance();

    // Replaces one table's rows (sorted here by id).
    void SetRows(Table table, std::vector<EditSealRow> rows);
    void Clear();

    // The row with this id (halving search over the id-sorted table), or null.
    static const EditSealRow* FindCharacter(int32_t id);
    static const EditSealRow* FindBackground(int32_t id);
    static const EditSealRow* FindFrame(int32_t id);
    static const EditSealRow* FindEffect(int32_t id);

private:
    static const EditSealRow* Find(Table table, int32_t id);

    std::vector<EditSealRow> m_tables[kTableCount];
};

} // namespace Vantor::Velk
