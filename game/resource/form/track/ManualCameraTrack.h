#pragma once
// The track of ManualCamera lines (line type 1), as far as the form player needs it: the camera it
// last computed, handed on over a group switch, and the camera carried in from the previous group.
// Placing the scene camera from the line's keys is not part of this class yet.

#include "game/resource/form/TimelineTrack.h"

namespace Vantor::Velk {

class ManualCameraTrack : public TimelineTrack {
public:
    // Writes the saved camera into out; 1.
    int32_t SaveCameraState(FormCameraState& out, const FormInstance* entry, int32_t group) override;
    // Takes the camera as the carried state and sets the carried flag; 1.
    int32_t LoadCameraState(const FormCameraState& state) override;
    void ClearCarriedState() override { carried = 0; }

    FormCameraState savedCamera;   // the camera the track last computed
    FormCameraState carriedCamera; // the camera taken over from the previous group
    int32_t carried = 0;
};

} // namespace Vantor::Velk
