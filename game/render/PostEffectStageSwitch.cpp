#include "game/render/PostEffectStageSwitch.h"

namespace Vantor::Velk::PostEffects {

namespace {
int32_t g_postEffectStageSwitch = 0;
}

void SetStageSwitch(int32_t value) {
    g_postEffectStageSwitch = value;
}

int32_t GetStageSwitch() {
    return g_postEffectStageSwitch;
}

} // namespace Vantor::Velk::PostEffects
