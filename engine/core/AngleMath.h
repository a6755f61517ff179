#pragma once
// Angle and easing helpers shared by the battle's cameras, effects and card area: 16-bit angles
// (65536 units per turn), the signed direction angle on the floor and Bezier easing. Radians
// everywhere else. Pure functions; any thread.

#include "engine/core/Matrix44.h"

#include <cstdint>

namespace Vantor {

constexpr float kRadiansToAngle16 = 10430.378f;
constexpr float kAngle16ToRadians = 9.58738e-5f;
constexpr float kDegreesToRadians = 0.017453292f;

// The constant forward direction (0, 0, -1, 0) that direction angles are measured from.
extern const Vector4 ReferenceForward;

// Radians to 16-bit units: times 10430.378, halves rounded away from zero, truncated.
int32_t RadiansToAngle16(float radians);

// The signed angle from ReferenceForward to the direction (x, y, z only) in 16-bit units: 0 straight
// ahead, 32768 in magnitude straight behind, +/-16384 to the sides (the sign from the side the
// direction lies on). A zero vector gives 16384.
int32_t DirectionAngle16(const Vector4& direction);

// (1 - t)^2 a + 2 (1 - t) t b + t^2 c with t clamped to [0, 1].
float QuadraticBezier(float a, float b, float c, float t);
// (1 - t)^3 a + 3 (1 - t)^2 t b + 3 (1 - t) t^2 c + t^3 d with t clamped to [0, 1].
float CubicBezier(float a, float b, float c, float d, float t);

} // namespace Vantor
