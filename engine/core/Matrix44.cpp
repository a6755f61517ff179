#include "engine/core/Matrix44.h"

#include <cmath>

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

Matrix44 Matrix44::operator*(const Matrix44& other) const {
    Matrix44 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m[r][k] * other.m[k][c];
            }
            result.m[r][c] = sum;
        }
    }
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

} // namespace Vantor
