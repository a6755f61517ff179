#pragma once
// The vibration manager's pad side in the running game: setting switches go to the pad device of
// the process-wide input manager, strengths to the hardware layer's active-pad vibration. Main
// thread only.

#include "game/resource/ControllerVibration.h"

namespace Vantor::Velk {

class PadVibrationOutput : public VibrationOutput {
public:
    void SetPadSetting(int32_t setting, int32_t value) override;
    // Clamped to 0..1 and set on both motors of the active pad; nothing while no pad is active.
    void SetPadVibration(float strength) override;
};

} // namespace Vantor::Velk
