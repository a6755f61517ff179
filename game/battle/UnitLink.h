#pragma once
// The link object of a linked or summoned unit: the unit it was handed over to and whether the link
// has answered. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

struct BattleUnit;

struct UnitLink {
    // The unit the link was handed over to (not owned), or null.
    BattleUnit* unit = nullptr;
    int32_t flag = 0;
    // 1 once the link has answered.
    int32_t done = 0;

    // Hands the link over to a unit; it has not answered yet.
    void HandOver(BattleUnit* to, int32_t withFlag) {
        unit = to;
        flag = withFlag;
        done = 0;
    }
    void Release() { *this = UnitLink{}; }
};

} // namespace Vantor::Velk
