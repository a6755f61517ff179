#include "engine/core/AngleMath.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

const Vector4 ReferenceForward{0.0f, 0.0f, -1.0f, 0.0f};

int32_t RadiansToAngle16(float radians) {
    const float units = radians * kRadiansToAngle16;
    return static_cast<int32_t>(units >= 0.0f ? units + 0.5f : units - 0.49999994f);
}

int32_t DirectionAngle16(const Vector4& direction) {
    float x = direction.x;
    float y = direction.y;
    float z = direction.z;
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length != 0.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
    const Vector4& f = ReferenceForward;
    // Rounding can carry the dot product a hair past 1 (acos of that is NaN, and NaN to int is
    // undefined): keep it in [-1, 1], a NaN taken as -1.
    float d = f.x * x + f.y * y + f.z * z;
    if (!(d > -1.0f)) {
        d = -1.0f;
    } else if (d > 1.0f) {
        d = 1.0f;
    }
    float angle = std::acos(d) * kRadiansToAngle16;
    // The side: the y component of direction x forward (its sign survives normalisation).
    const float sideY = z * f.x - x * f.z;
    if (sideY > 0.0f) {
        angle = -angle;
    }
    return static_cast<int32_t>(angle >= 0.0f ? angle + 0.5f : angle - 0.49999994f);
}

float QuadraticBezier(float a, float b, float c, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    return u * u * a + 2.0f * u * t * b + t * t * c;
}

float CubicBezier(float a, float b, float c, float d, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d;
}

} // namespace Vantor
