#pragma once
// The engine's 4 x 4 matrix and 4-component vector. Matrices are stored row by row in the
// row-vector convention (a point p is transformed as p x M, and A x B applies A first); the
// translation sits in elements 12 to 14. Pure values; any thread.

namespace Vantor {

struct Quaternion;
struct Vector4;

struct alignas(16) Matrix44 {
    float m[4][4] = {};

    static Matrix44 Identity();
    // Left-handed look-at: view z axis = normalise(target - eye).
    static Matrix44 LookAt(const float eye[3], const float target[3], const float up[3]);
    // Left-handed perspective: fov is the vertical field of view in radians.
    static Matrix44 Perspective(float fov, float aspect, float nearDistance, float farDistance);
    // The same written into *out, depth mapped to [0, 1]; returns element [2][2], far / (far - near).
    static float PerspectiveFov(Matrix44* out, float fov, float aspect, float nearDistance, float farDistance);
    // Left-handed orthographic projection of the box [left, right] x [bottom, top] x [near, far]
    // onto x -1..1, y -1..1 and z 0..1 (bottom may exceed top: a y-down screen).
    static Matrix44 OrthoOffCenter(float left, float right, float bottom, float top, float nearDepth, float farDepth);
    Matrix44 operator*(const Matrix44& other) const;
    bool operator==(const Matrix44& other) const = default;

    // this = this x m, in place.
    void Multiply(const Matrix44& m);
    // The general 4 x 4 inverse: cofactors times the reciprocal of the determinant, with no check
    // for a zero determinant (a singular matrix gives non-finite elements). Destination and source
    // may be the same matrix.
    static void Inverse(Matrix44& destination, const Matrix44& source);
    // destination = source with its upper-left 3 x 3 block transposed; elements 3, 7, 11 and the
    // translation row (12 to 15) are copied unchanged. Destination and source may be the same matrix.
    static void TransposeRotation(Matrix44& destination, const Matrix44& source);
    // Inverts a transform made of a rotation and a translation only, in place: transposes the 3 x 3
    // block and sets the translation to minus the old translation rotated back. Elements 3, 7, 11
    // and 15 stay.
    void InvertRigid();
    Matrix44 Transpose() const;
    // this = the rotation of the unit quaternion, translation zero, element 15 = 1.
    void FromQuaternion(const Quaternion& q);
    // this = Rx(a) x Ry(b) x Rz(c) (radians), translation zero, element 15 = 1.
    void FromEulerAngles(float a, float b, float c);
    // True when all 16 elements compare equal.
    bool Equals(const Matrix44& other) const { return *this == other; }
    // *destination = source x T, T the identity with (x, y, z) in its last row. destination may be &source.
    static void Translate(Matrix44* destination, const Matrix44& source, float x, float y, float z);
    // *destination = source x R, R the rotation about one axis built from its sine and cosine:
    // X: rows 1, 2 = (0, c, s, 0), (0, -s, c, 0); Y: rows 0, 2 = (c, 0, -s, 0), (s, 0, c, 0);
    // Z: rows 0, 1 = (c, s, 0, 0), (-s, c, 0, 0). destination may be &source.
    static void RotateX(Matrix44* destination, const Matrix44& source, float sine, float cosine);
    static void RotateY(Matrix44* destination, const Matrix44& source, float sine, float cosine);
    static void RotateZ(Matrix44* destination, const Matrix44& source, float sine, float cosine);
    // this = this x R(angle), angle in radians.
    void RotateXAngle(float angle);
    void RotateYAngle(float angle);
    void RotateZAngle(float angle);

    // Element i (0..15) in row-major order.
    float& operator[](int i) { return m[i / 4][i % 4]; }
    float operator[](int i) const { return m[i / 4][i % 4]; }
};

struct alignas(16) Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    bool operator==(const Vector4& other) const = default;

    // this = this x matrix on all four components.
    void Transform(const Matrix44& matrix);
    // True when any component differs.
    bool NotEquals(const Vector4& other) const { return !(*this == other); }
};

// Writes the rotation about the unit axis (x, y, z of axis) by the angle whose sine and cosine are
// given, for row vectors: (1 - cos) times the axis' outer product, cos on the diagonal, the axis
// components times sin off the diagonal; translation zero, element 15 = 1.
void MakeRotationAxisSinCos(Matrix44& out, const Vector4& axis, float sine, float cosine);

} // namespace Vantor
