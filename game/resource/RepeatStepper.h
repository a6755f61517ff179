#pragma once
// The held-key repeat stepper of the editors: a value that starts moving once a key has been held
// for a while, speeds up along a ramp and reports a change whenever its integer part moves, at most
// once per repeat delay. Times are counted in update steps. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class RepeatStepper {
public:
    virtual ~RepeatStepper() = default;

    // Starts the stepper as the editors do for a held direction key: value 0, every rate `step`,
    // time 0, the given start time and repeat delay, no ramp, active.
    void Start(float step, float startTime = 30.0f, int32_t delay = 4);
    void Stop() { active = 0; }
    // Advances one step and returns the value (unchanged while inactive or paused).
    float Step();

    float value = 0.0f;
    float previousValue = 0.0f;
    float time = 0.0f;
    float previousTime = 0.0f;
    float startTime = 0.0f;
    float rate = 0.0f;
    float startRate = 0.0f;
    float endRate = 0.0f;
    float rampStart = 0.0f;
    float rampLength = 0.0f;
    int32_t repeatDelay = 0;
    int32_t countdown = 0;
    int32_t active = 0;
    int32_t paused = 0;
    int32_t changed = 0;
};

} // namespace Vantor::Velk
