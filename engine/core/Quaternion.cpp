#include "engine/core/Quaternion.h"

#include <cmath>

namespace Vantor {

void Quaternion::FromMatrix(Quaternion* out, const std::array<std::array<float, 3>, 3>& m) {
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f; // 4w
        q.w = 0.25f * s;
        q.x = (m[1][2] - m[2][1]) / s;
        q.y = (m[2][0] - m[0][2]) / s;
        q.z = (m[0][1] - m[1][0]) / s;
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f; // 4x
        q.w = (m[1][2] - m[2][1]) / s;
        q.x = 0.25f * s;
        q.y = (m[0][1] + m[1][0]) / s;
        q.z = (m[2][0] + m[0][2]) / s;
    } else if (m[1][1] >= m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f; // 4y
        q.w = (m[2][0] - m[0][2]) / s;
        q.x = (m[0][1] + m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m[1][2] + m[2][1]) / s;
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f; // 4z
        q.w = (m[0][1] - m[1][0]) / s;
        q.x = (m[2][0] + m[0][2]) / s;
        q.y = (m[1][2] + m[2][1]) / s;
        q.z = 0.25f * s;
    }
    *out = q;
}

void Quaternion::FromTwoVectors(Quaternion* out, const Vector4& a, const Vector4& b) {
    float hx = a.x + b.x;
    float hy = a.y + b.y;
    float hz = a.z + b.z;
    const float length = std::sqrt(hx * hx + hy * hy + hz * hz);
    if (length != 0.0f) {
        hx /= length;
        hy /= length;
        hz /= length;
    }
    out->x = a.y * hz - a.z * hy;
    out->y = a.z * hx - a.x * hz;
    out->z = a.x * hy - a.y * hx;
    out->w = a.x * hx + a.y * hy + a.z * hz;
}

void Quaternion::ToEulerAngles(float x, float y, float z, float w, float* a, float* b, float* c) {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length == 0.0f) {
        x = 0.0f;
        y = 0.0f;
        z = 0.0f;
        w = 1.0f;
    } else {
        x /= length;
        y /= length;
        z /= length;
        w /= length;
    }
    // The matrix elements the angles are read from.
    const float m00 = 1.0f - 2.0f * (y * y + z * z);
    const float m01 = 2.0f * (x * y + z * w);
    const float m02 = 2.0f * (x * z - y * w);
    const float m12 = 2.0f * (y * z + x * w);
    const float m22 = 1.0f - 2.0f * (x * x + y * y);
    *a = std::atan2(m12, m22);
    *b = std::atan2(-m02, std::sqrt(m00 * m00 + m01 * m01));
    *c = std::atan2(m01, m00);
}

} // namespace Vantor
