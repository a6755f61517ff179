#pragma once
// The battle's per-side tables that the loading code and the created-mission setup share: per side a
// seven-entry card slot map (-1 none), seven unit names, and four accessory ids per card slot (-1 none).
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

class BattleSideTables {
public:
    static constexpr int32_t kSideCount = 2;
    static constexpr int32_t kSlotCount = 7;
    static constexpr int32_t kAccessoriesPerSlot = 4;

    struct Side {
        std::array<int32_t, kSlotCount> slotMap;
        std::array<std::string, kSlotCount> unitNames;
        std::array<std::array<int32_t, kAccessoriesPerSlot>, kSlotCount> accessoryIds;
    };

    // Every slot map entry and accessory id -1, every unit name empty.
    BattleSideTables();
    ~BattleSideTables();
    BattleSideTables(const BattleSideTables&) = delete;
    BattleSideTables& operator=(const BattleSideTables&) = delete;

    // The process-wide instance, or null.
    static BattleSideTables* GetInstance();

    // Sets both sides' card slot maps to -1.
    void ClearSlotMaps();
    // Empties the unit names of a side (0 or 1; other sides are ignored).
    void ClearUnitNames(int32_t side);

    std::array<Side, kSideCount> sides;
};

} // namespace Vantor::Velk
