#pragma once
// The card-area presenter of one battle unit, its values: the card-area mode (0 off, 1 unit plate, 2
// card area, 3 active), the on/off state of its elements (0, 1, 2 and 5), the anchor of a unit in
// summon-support mode in pixels of the 1280 x 720 screen and the area value handed to it. The drawing
// of the card area is the HUD's. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class CardAreaPresenter {
public:
    static constexpr int32_t kElementCount = 8;

    virtual ~CardAreaPresenter() = default;

    void SetMode(int32_t newMode) { mode = newMode; }
    // Elements 0-7; others are ignored (off).
    void SetElement(int32_t element, bool on) {
        if (element < 0 || element >= kElementCount) {
            return;
        }
        const uint32_t bit = 1u << element;
        elements = on ? (elements | bit) : (elements & ~bit);
    }
    bool IsElementOn(int32_t element) const {
        return element >= 0 && element < kElementCount && (elements & (1u << element)) != 0;
    }

    int32_t mode = 0;
    uint32_t elements = 0x1;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    int32_t areaValue = 0;
};

// The card panel's cursor of a side-0 unit: shown while the unit is being placed.
struct UnitPanelCursor {
    int32_t shown = 0;
};

} // namespace Vantor::Velk
