#pragma once
// Time-driven interpolation of a value from a start to an end over a duration. A step adds the
// frame time, limits it to the duration, takes the progress through the (replaceable) progress
// function and sets current = start x (1 - progress) + end x progress; once the progress has
// reached 1 no step is taken. Main thread only.

#include "engine/core/Matrix44.h"

namespace Vantor::Velk {

class ScalarInterpolator {
public:
    virtual ~ScalarInterpolator() = default;

    // time / duration, 1 when the duration is not above 0.
    virtual float Progress(float time, float duration) const;
    void Step(float dt);
    // From `from` to `to` over `seconds` (negative becomes 0), time and progress 0, then a step of
    // 0 (a zero duration arrives at once).
    void Start(float from, float to, float seconds);
    // Start from the current value.
    void Retarget(float to, float seconds) { Start(current, to, seconds); }

    float current = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    float time = 0.0f;
    float duration = 0.0f;
    float progress = 0.0f;
};

class VectorInterpolator {
public:
    virtual ~VectorInterpolator() = default;

    virtual float Progress(float time, float duration) const;
    // Per component, as ScalarInterpolator::Step.
    void Step(float dt);
    void Start(const Vector4& from, const Vector4& to, float seconds);
    void Retarget(const Vector4& to, float seconds) { Start(current, to, seconds); }

    Vector4 current;
    Vector4 start;
    Vector4 end;
    float time = 0.0f;
    float duration = 0.0f;
    float progress = 0.0f;
};

} // namespace Vantor::Velk
