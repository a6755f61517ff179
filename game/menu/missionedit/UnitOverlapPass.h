#pragma once
// The unit layout overlap pass of the mission layout code: each frame the unit placement tool hands
// it the field points of the present, unmasked unit slots (in slot order) and the index, in that
// list, of the unit being dragged (-1 none). It keeps what it was handed last for the layout code.
// One process-wide instance. Main thread only.

#include <cstdint>
#include <vector>

namespace Vantor::Velk {

// A point of the battle field (x across, y down the field), in field units.
struct FieldPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class UnitOverlapPass {
public:
    static UnitOverlapPass& GetInstance();

    void Run(const std::vector<FieldPoint>& points, int32_t selected);

    std::vector<FieldPoint> points;
    int32_t selected = -1;
    uint32_t runs = 0;
};

} // namespace Vantor::Velk
