#include "game/menu/storystep/StageBackgroundSet.h"

#include "game/resource/form/FormPlayer.h"

namespace Vantor::Velk {

namespace {

StageBackground*& CurrentStage() {
    static StageBackground* stage = nullptr;
    return stage;
}

constexpr float kRadiansPerDegree = 0.017453292f;

} // namespace

void StageBackground::SetActive(int32_t flag) {
    active = flag;
    if (mainForm != nullptr) {
        mainForm->SetFrame(FrameTime(0.0f), -1);
    }
}

void StageBackground::ApplyEffectPosition() {
    for (Effect& effect : effects) {
        for (size_t axis = 0; axis < 3; ++axis) {
            effect.position[axis] = effect.basePosition[axis] + position[axis];
        }
        effect.position[3] = effect.basePosition[3];
    }
}

void StageBackground::ApplyEffectRotation() {
    for (Effect& effect : effects) {
        for (size_t axis = 0; axis < 3; ++axis) {
            effect.rotationRadians[axis] = rotation[axis] * kRadiansPerDegree;
        }
    }
}

StageBackground* StageBackgroundSet::GetCurrentStage() {
    return CurrentStage();
}

void StageBackgroundSet::SetCurrentStage(StageBackground* stage) {
    CurrentStage() = stage;
}

} // namespace Vantor::Velk
