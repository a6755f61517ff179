#include "engine/core/Quaternion.h"

#include "engine/core/Matrix44.h"

#include <cmath>

namespace Vantor {

float Quaternion::FromMatrixRows(Quaternion* out, const Matrix44& matrix) {
    const auto& m = matrix.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    float last = 0.0f;
    if (trace >= 0.0f) {
        float s = std::sqrt(trace + 1.0f);
        q.w = s / 2.0f;
        s = 0.5f / s;
        q.x = (m[1][2] - m[2][1]) * s;
        q.y = (m[2][0] - m[0][2]) * s;
        q.z = (m[0][1] - m[1][0]) * s;
        last = q.z;
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        float s = std::sqrt(m[0][0] - (m[2][2] + m[1][1]) + 1.0f);
        q.x = s / 2.0f;
        s = 0.5f / s;
        q.y = (m[1][0] + m[0][1]) * s;
        q.z = (m[2][0] + m[0][2]) * s;
        q.w = (m[1][2] - m[2][1]) * s;
        last = q.w;
    } else if (m[1][1] >= m[2][2]) {
        float s = std::sqrt(m[1][1] - (m[2][2] + m[0][0]) + 1.0f);
        q.y = s / 2.0f;
        s = 0.5f / s;
        q.z = (m[2][1] + m[1][2]) * s;
        q.x = (m[1][0] + m[0][1]) * s;
        q.w = (m[2][0] - m[0][2]) * s;
        last = q.w;
    } else {
        float s = std::sqrt(m[2][2] - (m[0][0] + m[1][1]) + 1.0f);
        q.z = s / 2.0f;
        s = 0.5f / s;
        q.x = (m[2][0] + m[0][2]) * s;
        q.y = (m[2][1] + m[1][2]) * s;
        q.w = (m[0][1] - m[1][0]) * s;
        last = q.w;
    }
    *out = q;
    return last;
}

void Quaternion::FromMatrix(Quaternion* out, const std::array<std::array<float, 3>, 3>& rows) {
    Matrix44 matrix = Matrix44::Identity();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            matrix.m[r][c] = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
        }
    }
    FromMatrixRows(out, matrix);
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

void Quaternion::Slerp(Quaternion* out, const Quaternion& q0, const Quaternion& q1, float t) {
    if (t <= 0.0f) {
        *out = q0;
        return;
    }
    if (t >= 1.0f) {
        *out = q1;
        return;
    }
    if (q0.x == q1.x && q0.y == q1.y && q0.z == q1.z && q0.w == q1.w) {
        *out = q0;
        return;
    }
    const float dot = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    const float sign = dot >= 0.0f ? 1.0f : -1.0f;
    const float cosine = std::fabs(dot);
    constexpr float kNearlyParallel = 0.99999988f; // 0x3F7FFFFE
    float w0 = 1.0f - t;
    float w1 = t;
    if (cosine < kNearlyParallel) {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        w0 = std::sin((1.0f - t) * angle) / sine;
        w1 = std::sin(t * angle) / sine;
    }
    w1 *= sign;
    const Quaternion a = q0;
    const Quaternion b = q1;
    out->x = w0 * a.x + w1 * b.x;
    out->y = w0 * a.y + w1 * b.y;
    out->z = w0 * a.z + w1 * b.z;
    out->w = w0 * a.w + w1 * b.w;
}

void QuaternionFromEuler(Quaternion* out, float x, float y, float z) {
    const float sx = std::sin(x * 0.5f);
    const float cx = std::cos(x * 0.5f);
    const float sy = std::sin(y * 0.5f);
    const float cy = std::cos(y * 0.5f);
    const float sz = std::sin(z * 0.5f);
    const float cz = std::cos(z * 0.5f);
    out->x = sx * cy * cz - cx * sy * sz;
    out->y = cx * sy * cz + sx * cy * sz;
    out->z = cx * cy * sz - sx * sy * cz;
    out->w = cx * cy * cz + sx * sy * sz;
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
