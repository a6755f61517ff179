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
    Quaternion q{x, y, z, w};
    q.Normalize();
    x = q.x;
    y = q.y;
    z = q.z;
    w = q.w;
    // The angle about Y from the sine of the middle rotation.
    const float l = 2.0f * (z * x - w * y);
    const float cosineSquared = 1.0f - l * l;
    *b = std::atan2(-l, cosineSquared > 0.0f ? std::sqrt(cosineSquared) : 0.0f);
    // The angle about Z from the first row.
    const float m = 2.0f * (w * z + y * x);
    const float o = 1.0f - 2.0f * (y * y + z * z);
    const float r = std::sqrt(m * m + o * o);
    const float cz = r != 0.0f ? o / r : 1.0f;
    const float sz = r != 0.0f ? m / r : 0.0f;
    *c = std::atan2(sz, cz);
    // The angle about X from the second and third rows with the Z turn taken out.
    *a = std::atan2(2.0f * (w * y + z * x) * sz - 2.0f * (z * y - w * x) * cz,
                    (1.0f - 2.0f * (x * x + z * z)) * cz - 2.0f * (y * x - w * z) * sz);
}

float Quaternion::ToEulerAngles(float* ax, float* ay, float* az) const {
    ToEulerAngles(x, y, z, w, ax, ay, az);
    return *az;
}

void Quaternion::Multiply(const Quaternion& q) {
    const Quaternion p = *this;
    x = p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y;
    y = p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x;
    z = p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w;
    w = p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z;
}

void Quaternion::Normalize() {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length == 0.0f) {
        *this = Quaternion{};
        return;
    }
    x /= length;
    y /= length;
    z /= length;
    w /= length;
}

} // namespace Vantor
