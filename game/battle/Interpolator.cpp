#include "game/battle/Interpolator.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

float InterpolatorBaseProgress(float time, float duration) {
    return duration > 0.0f ? time / duration : 1.0f;
}

} // namespace

float ScalarInterpolator::Progress(float t, float d) const {
    return InterpolatorBaseProgress(t, d);
}

void ScalarInterpolator::Step(float dt) {
    if (progress >= 1.0f) {
        return;
    }
    time = std::min(time + dt, duration);
    progress = Progress(time, duration);
    current = start * (1.0f - progress) + end * progress;
}

void ScalarInterpolator::Start(float from, float to, float seconds) {
    start = from;
    end = to;
    duration = std::max(seconds, 0.0f);
    time = 0.0f;
    progress = 0.0f;
    Step(0.0f);
}

float VectorInterpolator::Progress(float t, float d) const {
    return InterpolatorBaseProgress(t, d);
}

void VectorInterpolator::Step(float dt) {
    if (progress >= 1.0f) {
        return;
    }
    time = std::min(time + dt, duration);
    progress = Progress(time, duration);
    const float keep = 1.0f - progress;
    current = {start.x * keep + end.x * progress, start.y * keep + end.y * progress,
               start.z * keep + end.z * progress, start.w * keep + end.w * progress};
}

void VectorInterpolator::Start(const Vector4& from, const Vector4& to, float seconds) {
    start = from;
    end = to;
    duration = std::max(seconds, 0.0f);
    time = 0.0f;
    progress = 0.0f;
    Step(0.0f);
}

} // namespace Vantor::Velk
