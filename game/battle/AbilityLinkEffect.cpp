#include "game/battle/AbilityLinkEffect.h"

#include "game/battle/ability/CardAbility.h"

namespace Vantor::Velk {

namespace {

void LinkEffectStepPhase(float* phase, float step) {
    *phase += step;
    if (*phase > 1.0f) {
        *phase -= 1.0f;
    }
}

} // namespace

AbilityLinkEffect::AbilityLinkEffect(int32_t variant, int32_t team, float startX, float startY, float angle,
                                     CardAbility* ability, int32_t worldFlag)
    : m_variant(variant), m_team(team), m_world(worldFlag), m_start{startX, startY}, m_angle(angle) {
    m_supportSet = ability != nullptr && ability->activationKind == CardAbility::kLinkActivationKind;
}

void AbilityLinkEffect::SetStart(float x, float y, float angle) {
    m_start = {x, y};
    m_angle = angle;
}

void AbilityLinkEffect::SetEndWorld(float x, float z) {
    m_end = {x, z};
    m_endWorld = true;
    m_shown = true;
}

void AbilityLinkEffect::SetEndScreen(float x, float y) {
    m_end = {x, y};
    m_endWorld = false;
}

void AbilityLinkEffect::SetEndEffects(const std::array<float, 4>& position, float lowHeight, float highHeight) {
    m_lowEnd = position;
    m_lowEnd[1] = lowHeight;
    m_highEnd = position;
    m_highEnd[1] = highHeight;
}

void AbilityLinkEffect::Advance() {
    ++m_frame;
    LinkEffectStepPhase(&m_phases[0], m_shown ? 0.007f : 0.003f);
    LinkEffectStepPhase(&m_phases[1], m_shown ? 0.015f : 0.006f);
}

void AbilityLinkEffect::DrawLine(Kestra::EmDrawContext* /*context*/) {
    ++m_lineDraws;
}

void AbilityLinkEffect::Draw(Kestra::EmDrawContext* /*context*/) {
    ++m_draws;
}

} // namespace Vantor::Velk
