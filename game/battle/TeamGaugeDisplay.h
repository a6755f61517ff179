#pragma once
// The two side gauges of a team (A and B) and their displays, their values: a gauge is switched on or
// off with a second flag and holds an amount; a display is marked or not, counts its refreshes and
// holds the amount it shows. Their drawing is the HUD's. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class TeamGauge {
public:
    explicit TeamGauge(int32_t gaugeSide = 0) : side(gaugeSide) {}
    virtual ~TeamGauge() = default;

    int32_t side = 0;
    int32_t on = 1;
    int32_t secondFlag = 0;
    int32_t amount = 0;
};

class TeamGaugeDisplay {
public:
    explicit TeamGaugeDisplay(int32_t displaySide = 0) : side(displaySide) {}
    virtual ~TeamGaugeDisplay() = default;

    void Refresh() { ++refreshes; }
    // Per frame (the display's animation is the HUD's).
    void Update() { ++updates; }

    int32_t side = 0;
    int32_t marked = 0;
    int32_t amount = 0;
    int32_t refreshes = 0;
    int32_t updates = 0;
};

} // namespace Vantor::Velk
