#include "engine/graphics/ControllerMappingDefaults.h"

#include "engine/core/input/InputManager.h"
#include "engine/core/input/PadDeviceBase.h"

namespace Vantor {

namespace {

// Entry state of a controller slot that holds a connected controller.
constexpr int32_t kPadEntryConnected = 1;

} // namespace

void ResetControllerMapping(ControllerMapping* mapping) {
    if (mapping == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kPadAxisCount; ++i) {
        mapping->axes[static_cast<size_t>(i)] = PadAxisMapping{i, 0, 32767, 0};
    }
    for (int32_t i = 0; i < kPadButtonBits; ++i) {
        mapping->buttonMap[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
}

void AssignControllerMappings(PadDeviceBase& pads, PadMappingRegistry& table) {
    const int32_t count = pads.GetMaxCount();
    for (int32_t i = 0; i < count; ++i) {
        if (pads.GetEntryState(i) != kPadEntryConnected) {
            continue;
        }
        const char* name = pads.GetName(i);
        if (name == nullptr) {
            continue;
        }
        if (const ControllerMapping* mapping = table.Find(name)) {
            pads.SetMapping(i, mapping);
            continue;
        }
        ControllerMapping defaults;
        ResetControllerMapping(&defaults);
        table.Set(name, defaults);
        pads.SetMapping(i, nullptr);
    }
}

void AssignControllerMappings() {
    InputManager& input = InputManager::GetInstance();
    AssignControllerMappings(input.GetPad(), input.GetPadMappings());
}

} // namespace Vantor
