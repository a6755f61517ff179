#pragma once
// Rotation quaternions in the row-vector convention (a point p is rotated as p x M). Pure
// functions; any thread.

#include "engine/core/Matrix44.h"

#include <array>
#include <concepts>

namespace Vantor {

struct Matrix44;

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The rotation of the upper-left 3 x 3 block (a pure rotation) as a unit quaternion: the trace
    // method when the trace is 0 or more, else the largest diagonal element (ties go to m00, then
    // m11). Returns the last component written (z after the trace method, w otherwise).
    // (A template only so that a braced list of three rows picks the three-row form below.)
    template <typename MatrixType>
        requires std::same_as<MatrixType, Matrix44>
    static float FromMatrix(Quaternion* out, const MatrixType& matrix) {
        return FromMatrixRows(out, matrix);
    }
    // The same over the block given as its three rows.
    static void FromMatrix(Quaternion* out, const std::array<std::array<float, 3>, 3>& rows);

    // The shortest rotation turning unit vector a onto unit vector b: h = normalised (a + b) (left
    // as it is when a + b is zero), out = (a x h, a . h).
    static void FromTwoVectors(Quaternion* out, const Vector4& a, const Vector4& b);

    // Normalises (x, y, z, w) (the identity when its length is 0) and writes the angles, in radians,
    // of the rotations about X, then Y, then Z that compose to it: M = Rx(a) x Ry(b) x Rz(c).
    static void ToEulerAngles(float x, float y, float z, float w, float* a, float* b, float* c);
    // The same for this quaternion; returns the angle about Z.
    float ToEulerAngles(float* ax, float* ay, float* az) const;

    // this = this (x) q, the Hamilton product: q's rotation is applied first, then this one.
    void Multiply(const Quaternion& q);
    // Divides by the length; a zero-length quaternion becomes the identity.
    void Normalize();

    // Spherical interpolation from q0 (t <= 0) to q1 (t >= 1) along the shorter arc; q0 when the
    // two are equal component by component. Weights 1 - t and t when |q0 . q1| is at least
    // 0.99999988, else sin((1 - t) a) / sin a and sin(t a) / sin a with a = acos |q0 . q1|; the
    // result is not normalised. `out` may be either input.
    static void Slerp(Quaternion* out, const Quaternion& q0, const Quaternion& q1, float t);

private:
    static float FromMatrixRows(Quaternion* out, const Matrix44& matrix);
};

// The unit quaternion of the rotations about X, Y and Z by the given angles (radians), with s and
// c the sines and cosines of the half angles: (sx cy cz - cx sy sz, cx sy cz + sx cy sz,
// cx cy sz - sx sy cz, cx cy cz + sx sy sz).
void QuaternionFromEuler(Quaternion* out, float x, float y, float z);

} // namespace Vantor
