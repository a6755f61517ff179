#pragma once
// Rotation quaternions in the row-vector convention (a point p is rotated as p x M). Pure
// functions; any thread.

#include "engine/core/Matrix44.h"

#include <array>

namespace Vantor {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The quaternion of a pure rotation given as its three (normalised) rows: the trace method,
    // falling back to the largest diagonal element when the trace is not positive.
    static void FromMatrix(Quaternion* out, const std::array<std::array<float, 3>, 3>& rows);

    // Normalises (x, y, z, w) (the identity when its length is 0) and writes the angles, in radians,
    // of the rotations about X, then Y, then Z that compose to it: M = Rx(a) x Ry(b) x Rz(c).
    // The shortest rotation turning unit vector a onto unit vector b: h = normalised (a + b) (left
    // as it is when a + b is zero), out = (a x h, a . h).
    static void FromTwoVectors(Quaternion* out, const Vector4& a, const Vector4& b);

    static void ToEulerAngles(float x, float y, float z, float w, float* a, float* b, float* c);
    // The same for this quaternion; returns the angle about Z.
    float ToEulerAngles(float* ax, float* ay, float* az) const;

    // this = this (x) q, the Hamilton product: q's rotation is applied first, then this one.
    void Multiply(const Quaternion& q);
    // Divides by the length; a zero-length quaternion becomes the identity.
    void Normalize();
};

} // namespace Vantor
