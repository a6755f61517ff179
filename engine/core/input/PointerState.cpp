#include "engine/core/input/PointerState.h"

#include "engine/core/ViewportLayout.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/MouseDevice.h"
#include "engine/core/input/TouchDevice.h"

namespace Vantor::Input {

PointerState MergePointerState(const InputManager& manager, const Viewport& viewport) {
    PointerState state;
    const MouseState& mouse = GetMainPointer(manager.GetMouse());
    state.wheel = mouse.wheel;
    state.dx = mouse.dx;
    state.dy = mouse.dy;
    if ((mouse.buttons & MouseButtonBit::kLeft) != 0) {
        state.held = 1;
        state.x = mouse.x;
        state.y = mouse.y;
    }
    if ((mouse.pressed & MouseButtonBit::kLeft) != 0) {
        state.triggered = 1;
        state.x = mouse.x;
        state.y = mouse.y;
    }
    if ((mouse.released & MouseButtonBit::kLeft) != 0) {
        state.released = 1;
        state.x = mouse.x;
        state.y = mouse.y;
    }

    const TouchDeviceBase& touch = manager.GetTouch();
    const TouchContact& contact = touch.GetTouchState(0)->contacts[0];
    const int32_t eventCount = touch.GetTouchEventCount(0);
    if (eventCount > 0) {
        const int32_t firstKind = touch.GetTouchEvent(0, 0)->kind;
        const int32_t lastKind = touch.GetTouchEvent(0, eventCount - 1)->kind;
        if (firstKind == TouchEventKind::kDown || lastKind == TouchEventKind::kDown) {
            state.x = contact.x;
            state.y = contact.y;
            state.held = 1;
            state.triggered = 1;
        } else if (lastKind == TouchEventKind::kMove) {
            state.x = contact.x;
            state.y = contact.y;
            state.held = 1;
        } else if (lastKind == TouchEventKind::kUp) {
            state.x = contact.x;
            state.y = contact.y;
            state.released = 1;
        }
    }
    if (state.dx == 0 && state.dy == 0) {
        state.dx = contact.dx;
        state.dy = contact.dy;
    }

    if (viewport.width != 0 && viewport.height != 0) {
        state.x = static_cast<int32_t>(static_cast<float>(state.x - viewport.x) *
                                       static_cast<float>(kVirtualScreenWidth) / static_cast<float>(viewport.width));
        state.y = static_cast<int32_t>(static_cast<float>(state.y - viewport.y) *
                                       static_cast<float>(kVirtualScreenHeight) / static_cast<float>(viewport.height));
    }
    return state;
}

} // namespace Vantor::Input
