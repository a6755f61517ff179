#pragma once
// Ends a headless run after a number of frames: with VANTOR_MAX_FRAMES=N set, the N-th call of
// NotifyFrame (the first for N = 0) posts Msg::kClose to the main window, once, so the pump of the
// next pass closes it.
// Unset (or not a whole number of 0 or more, which is reported once on the error output): runs
// until the window is closed. The harness can override the variable (WindowHarness.h).

#include "platform/window/WindowTypes.h"

namespace Platform::Window {

// Called by the application once per pass of its main loop, with its main window. While the
// limit is reached but the window does not exist, the close is posted on a later call.
void NotifyFrame(WindowHandle mainWindow);

} // namespace Platform::Window
