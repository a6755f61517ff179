#include "engine/core/Matrix44.h"

#include "engine/core/Quaternion.h"

#include <cmath>
#include <cstring>

namespace Vantor {

namespace {

void NormaliseVector3(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

void CrossVector3(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float DotVector3(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Matrix44 MatrixFromRows(const float rows[4][4]) {
    Matrix44 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result.m[r][c] = rows[r][c];
        }
    }
    return result;
}

} // namespace

Matrix44 Matrix44::Identity() {
    Matrix44 result;
    for (int i = 0; i < 4; ++i) {
        result.m[i][i] = 1.0f;
    }
    return result;
}

Matrix44 Matrix44::LookAt(const float eye[3], const float target[3], const float up[3]) {
    float z[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    NormaliseVector3(z);
    float x[3];
    CrossVector3(up, z, x);
    NormaliseVector3(x);
    float y[3];
    CrossVector3(z, x, y);
    const float rows[4][4] = {{x[0], y[0], z[0], 0.0f},
                              {x[1], y[1], z[1], 0.0f},
                              {x[2], y[2], z[2], 0.0f},
                              {-DotVector3(x, eye), -DotVector3(y, eye), -DotVector3(z, eye), 1.0f}};
    return MatrixFromRows(rows);
}

Matrix44 Matrix44::Perspective(float fov, float aspect, float nearDistance, float farDistance) {
    Matrix44 result;
    PerspectiveFov(&result, fov, aspect, nearDistance, farDistance);
    return result;
}

float Matrix44::PerspectiveFov(Matrix44* out, float fov, float aspect, float nearDistance, float farDistance) {
    const float h = 1.0f / std::tan(fov / 2.0f);
    const float range = farDistance / (farDistance - nearDistance);
    const float rows[4][4] = {
        {h / aspect, 0, 0, 0}, {0, h, 0, 0}, {0, 0, range, 1.0f}, {0, 0, -nearDistance * farDistance / (farDistance - nearDistance), 0}};
    *out = MatrixFromRows(rows);
    return range;
}

Matrix44 Matrix44::OrthoOffCenter(float left, float right, float bottom, float top, float nearDepth, float farDepth) {
    const float rows[4][4] = {{2.0f / (right - left), 0, 0, 0},
                              {0, 2.0f / (top - bottom), 0, 0},
                              {0, 0, 1.0f / (farDepth - nearDepth), 0},
                              {(left + right) / (left - right), (top + bottom) / (bottom - top),
                               nearDepth / (nearDepth - farDepth), 1.0f}};
    return MatrixFromRows(rows);
}

Matrix44 Matrix44::operator*(const Matrix44& other) const {
    // Each result element is the sum over k = 0..3, in that order, of m[r][k] x other[k][c]. The
    // rows are summed in locals and stored once at the end: summing in the result itself makes
    // every step a store and a reload, since the result may share memory with either operand as
    // far as the compiler knows.
    const float* a = &m[0][0];
    const float* b = &other.m[0][0];
    float rows[16];
    for (int r = 0; r < 4; ++r) {
        const float a0 = a[4 * r];
        const float a1 = a[4 * r + 1];
        const float a2 = a[4 * r + 2];
        const float a3 = a[4 * r + 3];
        rows[4 * r] = a0 * b[0] + a1 * b[4] + a2 * b[8] + a3 * b[12];
        rows[4 * r + 1] = a0 * b[1] + a1 * b[5] + a2 * b[9] + a3 * b[13];
        rows[4 * r + 2] = a0 * b[2] + a1 * b[6] + a2 * b[10] + a3 * b[14];
        rows[4 * r + 3] = a0 * b[3] + a1 * b[7] + a2 * b[11] + a3 * b[15];
    }
    Matrix44 result;
    std::memcpy(result.m, rows, sizeof(rows));
    return result;
}

void Matrix44::Multiply(const Matrix44& other) {
    *this = *this * other;
}

void Matrix44::Translate(Matrix44* destination, const Matrix44& source, float x, float y, float z) {
    for (int r = 0; r < 4; ++r) {
        const float w = source.m[r][3];
        destination->m[r][0] = source.m[r][0] + w * x;
        destination->m[r][1] = source.m[r][1] + w * y;
        destination->m[r][2] = source.m[r][2] + w * z;
        destination->m[r][3] = w;
    }
}

void Matrix44::RotateX(Matrix44* destination, const Matrix44& source, float s, float c) {
    for (int r = 0; r < 4; ++r) {
        const float a = source.m[r][1];
        const float b = source.m[r][2];
        destination->m[r][0] = source.m[r][0];
        destination->m[r][1] = a * c - b * s;
        destination->m[r][2] = a * s + b * c;
        destination->m[r][3] = source.m[r][3];
    }
}

void Matrix44::RotateY(Matrix44* destination, const Matrix44& source, float s, float c) {
    for (int r = 0; r < 4; ++r) {
        const float a = source.m[r][0];
        const float b = source.m[r][2];
        destination->m[r][0] = a * c + b * s;
        destination->m[r][1] = source.m[r][1];
        destination->m[r][2] = b * c - a * s;
        destination->m[r][3] = source.m[r][3];
    }
}

void Matrix44::RotateZ(Matrix44* destination, const Matrix44& source, float s, float c) {
    for (int r = 0; r < 4; ++r) {
        const float a = source.m[r][0];
        const float b = source.m[r][1];
        destination->m[r][0] = a * c - b * s;
        destination->m[r][1] = a * s + b * c;
        destination->m[r][2] = source.m[r][2];
        destination->m[r][3] = source.m[r][3];
    }
}

void Matrix44::RotateXAngle(float angle) {
    RotateX(this, *this, std::sin(angle), std::cos(angle));
}

void Matrix44::RotateYAngle(float angle) {
    RotateY(this, *this, std::sin(angle), std::cos(angle));
}

void Matrix44::RotateZAngle(float angle) {
    RotateZ(this, *this, std::sin(angle), std::cos(angle));
}

void Vector4::Transform(const Matrix44& matrix) {
    const float in[4] = {x, y, z, w};
    float out[4];
    for (int c = 0; c < 4; ++c) {
        out[c] = in[0] * matrix.m[0][c] + in[1] * matrix.m[1][c] + in[2] * matrix.m[2][c] + in[3] * matrix.m[3][c];
    }
    x = out[0];
    y = out[1];
    z = out[2];
    w = out[3];
}

void Matrix44::Inverse(Matrix44& destination, const Matrix44& source) {
    float a[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = source[i];
    }
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const float determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    const float reciprocal = 1.0f / determinant;
    for (int i = 0; i < 16; ++i) {
        destination[i] = inv[i] * reciprocal;
    }
}

void Matrix44::TransposeRotation(Matrix44& destination, const Matrix44& source) {
    const Matrix44 old = source;
    destination = old;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            destination.m[r][c] = old.m[c][r];
        }
    }
}

void Matrix44::InvertRigid() {
    const float t[3] = {m[3][0], m[3][1], m[3][2]};
    TransposeRotation(*this, *this);
    // New translation = -t x R^T, t the old translation row.
    for (int c = 0; c < 3; ++c) {
        m[3][c] = -(t[0] * m[0][c] + t[1] * m[1][c] + t[2] * m[2][c]);
    }
}

Matrix44 Matrix44::Transpose() const {
    Matrix44 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result.m[r][c] = m[c][r];
        }
    }
    return result;
}

void Matrix44::FromQuaternion(const Quaternion& q) {
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    const float w = q.w;
    const float rows[4][4] = {{1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y), 0.0f},
                              {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x), 0.0f},
                              {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y), 0.0f},
                              {0.0f, 0.0f, 0.0f, 1.0f}};
    *this = MatrixFromRows(rows);
}

void Matrix44::FromEulerAngles(float a, float b, float c) {
    const float sa = std::sin(a);
    const float ca = std::cos(a);
    const float sb = std::sin(b);
    const float cb = std::cos(b);
    const float sc = std::sin(c);
    const float cc = std::cos(c);
    const float rows[4][4] = {{cc * cb, sc * cb, -sb, 0.0f},
                              {sb * sa * cc - sc * ca, sb * sa * sc + cc * ca, cb * sa, 0.0f},
                              {sb * ca * cc + sc * sa, sc * sb * ca - cc * sa, cb * ca, 0.0f},
                              {0.0f, 0.0f, 0.0f, 1.0f}};
    *this = MatrixFromRows(rows);
}

void MakeRotationAxisSinCos(Matrix44& out, const Vector4& axis, float sine, float cosine) {
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    const float t = 1.0f - cosine;
    const float rows[4][4] = {{t * x * x + cosine, t * x * y + sine * z, t * x * z - sine * y, 0.0f},
                              {t * x * y - sine * z, t * y * y + cosine, t * y * z + sine * x, 0.0f},
                              {t * x * z + sine * y, t * y * z - sine * x, t * z * z + cosine, 0.0f},
                              {0.0f, 0.0f, 0.0f, 1.0f}};
    out = MatrixFromRows(rows);
}

} // namespace Vantor
