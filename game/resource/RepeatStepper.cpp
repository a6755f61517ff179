#include "game/resource/RepeatStepper.h"

#include <algorithm>

namespace Vantor::Velk {

void RepeatStepper::Start(float step, float start, int32_t delay) {
    value = 0.0f;
    previousValue = 0.0f;
    rate = startRate = endRate = step;
    time = 0.0f;
    previousTime = 0.0f;
    startTime = start;
    rampStart = 0.0f;
    rampLength = 0.0f;
    repeatDelay = delay;
    countdown = 0;
    active = 1;
    paused = 0;
    changed = 0;
}

float RepeatStepper::Step() {
    if (active == 0 || paused != 0) {
        return value;
    }
    previousValue = value;
    previousTime = time;
    time += 1.0f;
    if (startTime <= time) {
        value += previousTime < startTime ? (time - startTime) * rate : rate;
    }
    if (startRate != endRate) {
        // Before and after the ramp first: a ramp of length 0 never divides.
        if (time < rampStart) {
            rate = startRate;
        } else if (time >= rampStart + rampLength) {
            rate = endRate;
        } else {
            const float fraction = std::clamp((time - rampStart) / rampLength, 0.0f, 1.0f);
            rate = startRate + (endRate - startRate) * fraction;
        }
    }
    changed = 0;
    if (countdown > 0) {
        --countdown;
        return value;
    }
    if (static_cast<int64_t>(value) != static_cast<int64_t>(previousValue)) {
        countdown = repeatDelay;
        changed = 1;
    }
    return value;
}

} // namespace Vantor::Velk
