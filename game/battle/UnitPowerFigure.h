#pragma once
// The power figure of one battle unit, its values: the power the unit will attack with this round (a
// base by zone and stamina, raised by the unit's bonus and the character's stat channels 17, 18 and
// 45, in steps of 10 and at least the base minimum), the value shown (counting to the target in
// 13-frame steps, side 0 only) and the charge value it hands to the stamina display. Until the unit
// presentation drives it, the figure's target is the unit's current power as written. Main thread
// only.

#include <cstdint>

namespace Vantor::Velk {

struct BattleUnit;

class UnitPowerFigure {
public:
    static constexpr uint32_t kDisabled = 0x1;
    static constexpr uint32_t kShown = 0x2;
    static constexpr int32_t kCountFrames = 13;

    explicit UnitPowerFigure(BattleUnit* owner = nullptr) : unit(owner) {}
    virtual ~UnitPowerFigure() = default;

    // The per-frame step: target from zone, stamina and the stat channels, the count of the shown
    // value; answers the charge value for the stamina display (-1 outside the zones, 0 without stamina).
    int32_t Update();
    // Shown unless disabled; Hide also clears target, shown value and step.
    void Show();
    void Hide();
    // Clears the target and the shown value (the round reset).
    void Clear();

    BattleUnit* unit = nullptr;
    uint32_t flags = kDisabled;
    int32_t target = 0;
    int32_t base = 0;
    int32_t bonus = 0;
    int32_t digitStyle = 0;
    int32_t shown = 0;
    int32_t step = 0;
};

} // namespace Vantor::Velk
