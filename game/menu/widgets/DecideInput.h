#pragma once
// The shared decide test of the menus. Main thread only.

#include <cstdint>

namespace Vantor::Velk::Menu {

// The decide button of the button test.
constexpr uint64_t kDecideButtonMask = 0x1000000000000001ull;

// True when the decide button is triggered this frame (not under the game input lock), a touch was
// released from the pressed state (touch state 128), or the merged pointer went down this frame.
bool IsDecideInput();

} // namespace Vantor::Velk::Menu
