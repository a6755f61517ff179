#pragma once
// The power figure of one battle unit, its values: the power the unit will attack with this round (a
// base by zone and stamina, raised by the unit's bonus and the character's stat channels 17, 18 and
// 45, in steps of 10 and at least the base minimum), the value shown (counting to the target in
// 13-frame steps, side 0 only) and the charge value it hands to the stamina display. Until the unit
// presentation drives it, the figure's target is the unit's current power as written. Drawn with 15
// anims the unit makes (a frame, two side parts, two rows of five digits and their row frames).
// Main thread only.

#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

struct BattleUnit;

class UnitPowerFigure {
public:
    static constexpr uint32_t kDisabled = 0x1;
    static constexpr uint32_t kShown = 0x2;
    static constexpr int32_t kCountFrames = 13;
    static constexpr int32_t kAnimCount = 15;
    static constexpr int32_t kFirstRow = 3;
    static constexpr int32_t kSecondRow = 10;
    static constexpr int32_t kRowDigits = 5;
    static constexpr int32_t kFirstRowFrame = 8;
    static constexpr int32_t kSecondRowFrame = 9;

    explicit UnitPowerFigure(BattleUnit* owner = nullptr) : unit(owner) {}
    // Releases the 15 anims.
    virtual ~UnitPowerFigure();
    UnitPowerFigure(const UnitPowerFigure&) = delete;
    UnitPowerFigure& operator=(const UnitPowerFigure&) = delete;

    // The per-frame step: target from zone, stamina and the stat channels, the count of the shown
    // value; answers the charge value for the stamina display (-1 outside the zones, 0 without stamina).
    int32_t Update();
    // Shown unless disabled; Hide also clears target, shown value and step.
    void Show();
    void Hide();
    // Clears the target and the shown value (the round reset).
    void Clear();
    // The shown value in the digit row (slots 3-7, or 10-14 from digit style 4): its last n slots
    // carry the n decimal digits, most significant first; the slots before them are hidden.
    void ShowDigits();
    // Every slot at (x x 1280/1110 + the slot's shift for the shown value, y x 720/636 - 120); the
    // frame's scale 1. Nothing while disabled.
    void Place(float x, float y);
    // Digit style 1: the first row and its frame shown, the second hidden (unless disabled).
    void ShowFirstRow();

    BattleUnit* unit = nullptr;
    uint32_t flags = kDisabled;
    int32_t target = 0;
    int32_t base = 0;
    int32_t bonus = 0;
    int32_t digitStyle = 0;
    int32_t shown = 0;
    int32_t step = 0;
    std::array<LayoutAnimHandle, kAnimCount> anims{};
};

} // namespace Vantor::Velk
