#include "game/spine/PadVibrationOutput.h"

#include "engine/core/input/InputManager.h"
#include "engine/core/input/PadDeviceBase.h"
#include "game/spine/HardwareInput.h"

namespace Vantor::Velk {

void PadVibrationOutput::SetPadSetting(int32_t setting, int32_t value) {
    InputManager::GetInstance().GetPad().SetSetting(setting, value);
}

void PadVibrationOutput::SetPadVibration(float strength) {
    Input::SetActivePadVibration(strength);
}

} // namespace Vantor::Velk
