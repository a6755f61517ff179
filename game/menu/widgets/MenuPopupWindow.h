#pragma once
// A popup window around one sprite its owner creates in the window's slot: it opens (frames 0 to 9),
// reacts once shown to its close key or a released touch on the sprite with a press (frames 70 to 90)
// and closes (back to frame 0). Phases: 0 hidden, 1 opening, 2 shown, 3 pressed, 4 closing. The window
// plays no sound; owners do. Main thread only.

#include "game/menu/widgets/StepPart.h"

#include <cstdint>
#include <memory>

namespace Vantor::Velk::Menu {

class MenuPopupWindow : public StepPart {
public:
    enum Phase : int32_t { kHidden = 0, kOpening = 1, kShown = 2, kPressed = 3, kClosing = 4 };
    static constexpr float kOpenFrame = 9.0f;
    static constexpr float kPressStart = 70.0f;
    static constexpr float kPressEnd = 90.0f;
    // The touch state of a released touch.
    static constexpr uint32_t kReleasedTouch = 128;

    MenuPopupWindow();
    ~MenuPopupWindow() override;

    // From phase 2 only: phase 3.
    void Press();
    // Phase 4, except while pressed unless forced.
    void Finish(bool forced);
    // Shown with input enabled, and the close key triggered (not under the input lock) or a released
    // touch on the sprite.
    bool IsClosePressed() const;
    // The phase's handler, then the slot.
    void Update();

    std::unique_ptr<LayoutAnimSlot> slot;
    uint8_t inputEnabled = 1;
    uint64_t closeKey = 0;

private:
    void UpdateOpening();
    void UpdateShown();
    void UpdatePressed();
    void UpdateClosing();
};

} // namespace Vantor::Velk::Menu
