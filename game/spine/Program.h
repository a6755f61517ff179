#pragma once
// The top of the program: Steam start-up, the chain of the four application layers, the
// application's start, main loop and end, and the process exit code. Main thread only.

#include <cstdint>

namespace Vantor {
class Application;
class Layer;
} // namespace Vantor

namespace Vantor::Velk {

// Texts of the Steam start-up failures.
constexpr const char16_t* kSteamFailureCaption = u"Fatal error";
constexpr const char16_t* kSteamInitFailure = u"Failed to initialize Steam.";
constexpr const char16_t* kSteamControllerFailure = u"Failed to SteamController Init.";
// Log channels the program copies to the error output: the event tree's, the game root's, the particle
// engine's assertions and the save data's.
constexpr const char* kConsoleLogChannels[] = {"Event", "Game", "Ptcl Assert", "Save", "Font", "MessageWindow", "Network"};
// Resource id of the main window's small icon.
constexpr int32_t kSmallIconId = 102;

// Builds the layer chain on the engine heap, outermost first in the result: engine, hardware,
// network and game layer, each owning the next. A layer whose memory cannot be had is left out
// with everything inside it, so the chain stops before it; null when the engine layer is missing.
Layer* BuildLayerChain();

// The process exit code for the application's stored exit code: 0 stays 0, a code whose low 8
// bits are 0 becomes 1 (so no failure reads as success), any other code is kept.
int32_t ExitCodeFor(int32_t code);

// Starts the application with the layer chain (a failed start becomes its exit request), gives the
// main window its small icon, runs frames until the run state is 5, terminates the application and
// returns ExitCodeFor its stored exit code.
int32_t RunApplication(Application& application, int32_t argumentCount, char** arguments);

// The program: the console copy of the log channels above, Steam and its controller (a failure shows a message box with
// the caption "Fatal error" and ends with 1), then RunApplication on the process-wide application, then the controller
// and Steam are shut down.
int32_t ProgramMain(int32_t argumentCount, char** arguments);

} // namespace Vantor::Velk
