#pragma once
// The result scene's global list: up to eight records of three values and their count, emptied when
// a battle begins. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

struct BattleResultList {
    static constexpr int32_t kCapacity = 8;
    struct Record {
        int32_t values[3] = {0, 0, 0};
    };
    std::array<Record, kCapacity> records{};
    int32_t count = 0;

    void Clear() {
        records = {};
        count = 0;
    }
};

// The process-wide list.
BattleResultList& GetBattleResultList();

} // namespace Vantor::Velk
