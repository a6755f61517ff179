#include "game/resource/form/track/ManualCameraTrack.h"

namespace Vantor::Velk {

int32_t ManualCameraTrack::SaveCameraState(FormCameraState& out, const FormInstance* /*entry*/, int32_t /*group*/) {
    out = savedCamera;
    return 1;
}

int32_t ManualCameraTrack::LoadCameraState(const FormCameraState& state) {
    carriedCamera = state;
    carried = 1;
    return 1;
}

} // namespace Vantor::Velk
