#pragma once
// Accessory records and accessory unit sets of the master data, and the look-ups by id. The rows are
// put in by the master-data loader (or by tests); the look-ups only read them. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

// One accessory (fields named by their table columns).
struct AccessoryRecord {
    int32_t id = -1;
    int32_t slotType = -1;        // "slot_type"
    int32_t effectType = -1;      // "effect_type"
    int32_t rarityId = -1;        // "rarity_id", 0..5
    int32_t ownLimit = -1;        // "own_limit"
    std::string nameMsgId;        // "name_msg_id": label in message file 26
    int32_t cardEditDisable = -1; // "card_edit_disable"
};

// One accessory unit set ("AccessoryUnitSetTable" row).
struct AccessoryUnitSetRecord {
    int32_t id = -1;
    std::string unitSetNameId;                         // "unit_set_name_id": label in message file 26
    std::array<int32_t, 5> accIds{-1, -1, -1, -1, -1}; // "acc_id1" .. "acc_id5"; -1 when absent
};

// The accessory rows in one list sorted by id (the global record index is the position in it) and
// the unit-set rows in file order.
class ItemData {
public:
    static ItemData& GetInstance();

    // Replaces the accessory rows (sorted here by id) or the unit-set rows.
    void SetAccessories(std::vector<AccessoryRecord> rows);
    void SetUnitSets(std::vector<AccessoryUnitSetRecord> rows);
    void Clear();

    // The global record index of the accessory with this id, or -1 when no row has it.
    static int32_t FindIndexById(int32_t id);
    // The accessory at a global record index; null for -1 or an unknown index.
    static const AccessoryRecord* FindById(int32_t index);
    // Both steps: the accessory with this id, or null.
    static const AccessoryRecord* FindAccessory(int32_t id);

    const std::vector<AccessoryRecord>& Accessories() const { return m_accessories; }
    const std::vector<AccessoryUnitSetRecord>& UnitSets() const { return m_unitSets; }

private:
    std::vector<AccessoryRecord> m_accessories;
    std::vector<AccessoryUnitSetRecord> m_unitSets;
};

// The unit-set row with this id (linear search); null when absent or the table is empty.
const AccessoryUnitSetRecord* FindAccessoryUnitSet(int32_t id);

} // namespace Vantor::Velk
