#include "engine/core/input/PadDeviceBase.h"

namespace Vantor {

const PadState& PadDeviceBase::ZeroState() {
    static const PadState zero{};
    return zero;
}

const PadInfo& PadDeviceBase::ZeroInfo() {
    static const PadInfo zero{};
    return zero;
}

const PadVibration& PadDeviceBase::ZeroVibration() {
    static const PadVibration zero{};
    return zero;
}

} // namespace Vantor
