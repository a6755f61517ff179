#pragma once
// The engine's 4 x 4 matrix and 4-component vector. Matrices are stored row by row in the
// row-vector convention (a point p is transformed as p x M, and A x B applies A first); the
// translation sits in elements 12 to 14. Pure values; any thread.

namespace Vantor {

struct Matrix44 {
    float m[4][4] = {};

    static Matrix44 Identity();
    // Left-handed look-at: view z axis = normalise(target - eye).
    static Matrix44 LookAt(const float eye[3], const float target[3], const float up[3]);
    // Left-handed perspective: fov is the vertical field of view in radians.
    static Matrix44 Perspective(float fov, float aspect, float nearDistance, float farDistance);
    Matrix44 operator*(const Matrix44& other) const;
    bool operator==(const Matrix44& other) const = default;

    // Element i (0..15) in row-major order.
    float& operator[](int i) { return m[i / 4][i % 4]; }
    float operator[](int i) const { return m[i / 4][i % 4]; }
};

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    bool operator==(const Vector4& other) const = default;
};

} // namespace Vantor
