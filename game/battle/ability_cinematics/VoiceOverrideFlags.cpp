#include "game/battle/ability_cinematics/VoiceOverrideFlags.h"

#include <array>

namespace Vantor::Velk {

namespace {

std::array<uint8_t, VoiceOverrideFlags::kCount>& VoiceOverrideBytes() {
    static std::array<uint8_t, VoiceOverrideFlags::kCount> bytes{};
    return bytes;
}

bool IsVoiceOverridePlace(int32_t side, int32_t place) {
    return side >= 0 && side < 2 && place >= 0 && place < VoiceOverrideFlags::kPlacesPerSide;
}

} // namespace

uint8_t VoiceOverrideFlags::Get(int32_t side, int32_t place) {
    return IsVoiceOverridePlace(side, place) ? VoiceOverrideBytes()[static_cast<size_t>(side * kPlacesPerSide + place)]
                                             : 0;
}

void VoiceOverrideFlags::Set(int32_t side, int32_t place, uint8_t value) {
    if (IsVoiceOverridePlace(side, place)) {
        VoiceOverrideBytes()[static_cast<size_t>(side * kPlacesPerSide + place)] = value;
    }
}

void VoiceOverrideFlags::Clear() {
    VoiceOverrideBytes().fill(0);
}

} // namespace Vantor::Velk
