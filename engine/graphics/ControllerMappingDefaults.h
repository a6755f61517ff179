#pragma once
// Default controller mappings: every connected game controller gets a mapping from the input
// settings' table by its name; a name seen for the first time is entered with the defaults.
// Main thread only.

#include "engine/core/input/PadMapping.h"

namespace Vantor {

class PadDeviceBase;

// The 128-byte controller mapping: six axis entries, then 32 button bytes.
using ControllerMapping = PadMapping;

// Fills the mapping with the defaults: axis entry i = (i, 0, 32767, 0) for i = 0..5, button byte
// i = i for i = 0..31. Null is ignored.
void ResetControllerMapping(ControllerMapping* mapping);

// For each controller index of the pad device that holds a connected controller with a name: when
// the table has a mapping under the name, hands the controller that mapping; otherwise enters a
// default mapping under the name and hands the controller no mapping (null) this time, so the
// entered one is used from the next assignment on.
void AssignControllerMappings(PadDeviceBase& pads, PadMappingRegistry& table);

// The same on the process-wide input manager's pad device and mapping table.
void AssignControllerMappings();

} // namespace Vantor
