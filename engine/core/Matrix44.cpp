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
    const float t = std::tan(fov / 2.0f);
    const float range = farDistance / (farDistance - nearDistance);
    const float rows[4][4] = {
        {1.0f / (aspect * t), 0, 0, 0}, {0, 1.0f / t, 0, 0}, {0, 0, range, 1.0f}, {0, 0, -nearDistance * range, 0}};
    return MatrixFromRows(rows);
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

} // namespace Vantor
