#include "engine/core/Matrix44.h"

#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Vantor {
namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

Vector4 TransformPointByMatrix(const Vector4& p, const Matrix44& m) {
    Vector4 r;
    r.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + p.w * m.m[3][0];
    r.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + p.w * m.m[3][1];
    r.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + p.w * m.m[3][2];
    r.w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + p.w * m.m[3][3];
    return r;
}

void ExpectMatrixNear(const Matrix44& a, const Matrix44& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
    }
}

Matrix44 SampleTransform() {
    Matrix44 m;
    m.FromEulerAngles(0.3f, -1.1f, 2.0f);
    m.m[0][0] *= 2.0f;
    m.m[1][1] *= 0.5f;
    m.m[3][0] = 4.0f;
    m.m[3][1] = -7.0f;
    m.m[3][2] = 1.5f;
    return m;
}

TEST(Matrix44Test, IndexIsRowMajorWithTranslationInTwelveToFourteen) {
    Matrix44 m = Matrix44::Identity();
    m[12] = 1.0f;
    m[13] = 2.0f;
    m[14] = 3.0f;
    EXPECT_EQ(m.m[3][0], 1.0f);
    EXPECT_EQ(m.m[3][2], 3.0f);
    const Vector4 p = TransformPointByMatrix({0.0f, 0.0f, 0.0f, 1.0f}, m);
    EXPECT_EQ(p, (Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
}

TEST(Matrix44Test, MultiplyAppliesThisFirst) {
    Matrix44 move = Matrix44::Identity();
    move.m[3][0] = 1.0f;
    Matrix44 turn;
    turn.FromEulerAngles(0.0f, 0.0f, kHalfPi);
    Matrix44 combined = move;
    combined.Multiply(turn);
    // Moved to (1, 0, 0) first, then turned a quarter about Z onto (0, 1, 0).
    const Vector4 p = TransformPointByMatrix({0.0f, 0.0f, 0.0f, 1.0f}, combined);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

// Drawing code uploads products as shader constants that tests compare word for word, so the
// rounding must follow the sum over k = 0..3 in that order; the operands may also be the result.
TEST(Matrix44Test, MultiplySumsInOrderAndAllowsSharedOperands) {
    Matrix44 a;
    Matrix44 b;
    for (int i = 0; i < 16; ++i) {
        // Large and small terms of both signs, where another summing order rounds differently.
        a[i] = (i % 3 == 0 ? 1.0e8f : 0.3f + static_cast<float>(i)) * (i % 2 == 0 ? 1.0f : -1.0f);
        b[i] = (i % 5 == 1 ? 3.0e7f : 1.7f - 0.11f * static_cast<float>(i)) * (i % 4 == 2 ? -1.0f : 1.0f);
    }
    auto ordered = [](const Matrix44& x, const Matrix44& y) {
        Matrix44 out;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                float sum = x.m[r][0] * y.m[0][c];
                for (int k = 1; k < 4; ++k) {
                    sum += x.m[r][k] * y.m[k][c];
                }
                out.m[r][c] = sum;
            }
        }
        return out;
    };
    const Matrix44 expected = ordered(a, b);
    const Matrix44 product = a * b;
    Matrix44 inPlace = a;
    inPlace.Multiply(b);
    Matrix44 squared = a;
    squared = squared * squared;
    const Matrix44 expectedSquare = ordered(a, a);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(product[i], expected[i]) << i;
        EXPECT_EQ(inPlace[i], expected[i]) << i;
        EXPECT_EQ(squared[i], expectedSquare[i]) << i;
    }
}

TEST(Matrix44Test, InverseUndoesAGeneralTransformAndMayAliasItsSource) {
    const Matrix44 m = SampleTransform();
    Matrix44 inverse;
    Matrix44::Inverse(inverse, m);
    ExpectMatrixNear(m * inverse, Matrix44::Identity());
    Matrix44 same = m;
    Matrix44::Inverse(same, same);
    ExpectMatrixNear(same, inverse, 0.0f);
}

TEST(Matrix44Test, InverseOfSingularMatrixIsNotFinite) {
    Matrix44 zero;
    Matrix44 result;
    Matrix44::Inverse(result, zero);
    EXPECT_FALSE(std::isfinite(result[0]));
}

TEST(Matrix44Test, RigidInverseMatchesTheGeneralInverse) {
    Matrix44 m;
    m.FromEulerAngles(0.7f, 0.2f, -1.3f);
    m.m[3][0] = 3.0f;
    m.m[3][1] = -2.0f;
    m.m[3][2] = 5.0f;
    Matrix44 general;
    Matrix44::Inverse(general, m);
    Matrix44 rigid = m;
    rigid.InvertRigid();
    ExpectMatrixNear(rigid, general);
}

TEST(Matrix44Test, RigidTransformsAndRotationToQuaternion) {
    // Quaternions of rotation blocks, with the branch each must take.
    auto diagonal = [](float a, float b, float c) {
        Matrix44 m = Matrix44::Identity();
        m.m[0][0] = a;
        m.m[1][1] = b;
        m.m[2][2] = c;
        return m;
    };
    Matrix44 quarterX; // trace exactly 0 (120 degrees about (1, 1, 1)) takes the trace method
    quarterX.m[0][1] = 1.0f;
    quarterX.m[1][2] = 1.0f;
    quarterX.m[2][0] = 1.0f;
    quarterX.m[3][3] = 1.0f;
    const struct {
        const char* what;
        Matrix44 m;
        Quaternion q;
        float last;
    } cases[] = {
        {"identity", Matrix44::Identity(), {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f},
        {"180 about y via m11", diagonal(-1.0f, 1.0f, -1.0f), {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f},
        {"m00 = m11 largest via m00", diagonal(1.0f, 1.0f, -3.0f), {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f},
        {"trace 0 via the trace method", quarterX, {0.5f, 0.5f, 0.5f, 0.5f}, 0.5f},
        {"180 about z via m22", diagonal(-1.0f, -1.0f, 1.0f), {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f},
    };
    for (const auto& test : cases) {
        Quaternion q;
        const float last = Quaternion::FromMatrix(&q, test.m);
        EXPECT_NEAR(q.x, test.q.x, 1e-6f) << test.what;
        EXPECT_NEAR(q.y, test.q.y, 1e-6f) << test.what;
        EXPECT_NEAR(q.z, test.q.z, 1e-6f) << test.what;
        EXPECT_NEAR(q.w, test.q.w, 1e-6f) << test.what;
        EXPECT_NEAR(last, test.last, 1e-6f) << test.what;
        // The three-row form is the same function.
        Quaternion rows;
        Quaternion::FromMatrix(&rows, {{{test.m.m[0][0], test.m.m[0][1], test.m.m[0][2]},
                                        {test.m.m[1][0], test.m.m[1][1], test.m.m[1][2]},
                                        {test.m.m[2][0], test.m.m[2][1], test.m.m[2][2]}}});
        EXPECT_EQ(rows.x, q.x) << test.what;
        EXPECT_EQ(rows.w, q.w) << test.what;
    }

    // InvertRigid of a translation, and of a rotation alone.
    Matrix44 moved = Matrix44::Identity();
    moved[12] = 1.0f;
    moved[13] = 2.0f;
    moved[14] = 3.0f;
    moved.InvertRigid();
    EXPECT_EQ(moved[12], -1.0f);
    EXPECT_EQ(moved[13], -2.0f);
    EXPECT_EQ(moved[14], -3.0f);
    EXPECT_EQ(moved[15], 1.0f);
    Matrix44 turned;
    turned.FromEulerAngles(0.3f, -0.8f, 1.1f);
    Matrix44 inverted = turned;
    inverted.InvertRigid();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(inverted.m[r][c], turned.m[c][r]);
        }
    }

    // TransposeRotation in place keeps 3, 7, 11 and 12 to 15.
    Matrix44 m;
    for (int i = 0; i < 16; ++i) {
        m[i] = static_cast<float>(i + 1);
    }
    const Matrix44 before = m;
    Matrix44::TransposeRotation(m, m);
    for (int i : {3, 7, 11, 12, 13, 14, 15}) {
        EXPECT_EQ(m[i], before[i]) << i;
    }
    EXPECT_EQ(m[1], before[4]);
    EXPECT_EQ(m[4], before[1]);
    EXPECT_EQ(m[8], before[2]);
    EXPECT_EQ(m[6], before[9]);
    Matrix44 other;
    Matrix44::TransposeRotation(other, before);
    EXPECT_EQ(other, m);
}

TEST(Matrix44Test, TransposeSwapsRowsAndColumns) {
    const Matrix44 m = SampleTransform();
    const Matrix44 t = m.Transpose();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(t.m[r][c], m.m[c][r]);
        }
    }
    EXPECT_EQ(t.Transpose(), m);
}

TEST(Matrix44Test, EulerAnglesComposeXThenYThenZ) {
    // A quarter turn about Y maps (1, 0, 0) to (0, 0, -1).
    Matrix44 m;
    m.FromEulerAngles(0.0f, kHalfPi, 0.0f);
    const Vector4 p = TransformPointByMatrix({1.0f, 0.0f, 0.0f, 1.0f}, m);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, -1.0f, 1e-6f);
    EXPECT_EQ(m.m[3][3], 1.0f);

    Matrix44 x;
    x.FromEulerAngles(0.4f, 0.0f, 0.0f);
    Matrix44 y;
    y.FromEulerAngles(0.0f, -0.9f, 0.0f);
    Matrix44 z;
    z.FromEulerAngles(0.0f, 0.0f, 1.7f);
    Matrix44 all;
    all.FromEulerAngles(0.4f, -0.9f, 1.7f);
    ExpectMatrixNear(all, x * y * z);
}

TEST(Matrix44Test, QuaternionAndEulerAgreeThroughTheQuaternionDecomposition) {
    const struct {
        float a;
        float b;
        float c;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {0.3f, -0.5f, 1.2f}, {-1.0f, 0.25f, -2.5f}, {0.0f, 0.0f, 3.0f}};
    for (const auto& angles : cases) {
        Matrix44 fromEuler;
        fromEuler.FromEulerAngles(angles.a, angles.b, angles.c);
        Quaternion q;
        std::array<std::array<float, 3>, 3> rows{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                rows[r][c] = fromEuler.m[r][c];
            }
        }
        Quaternion::FromMatrix(&q, rows);
        Matrix44 fromQuaternion;
        fromQuaternion.FromQuaternion(q);
        ExpectMatrixNear(fromQuaternion, fromEuler);
    }
}

TEST(Matrix44Test, AxisRotationMatchesTheAxisMatrices) {
    const float angle = 0.8f;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    Matrix44 aboutY;
    MakeRotationAxisSinCos(aboutY, {0.0f, 1.0f, 0.0f, 0.0f}, s, c);
    Matrix44 expectedY;
    expectedY.FromEulerAngles(0.0f, angle, 0.0f);
    ExpectMatrixNear(aboutY, expectedY);
    // Third row for the Y axis is (s, 0, c).
    EXPECT_NEAR(aboutY.m[2][0], s, 1e-6f);
    EXPECT_NEAR(aboutY.m[2][2], c, 1e-6f);

    Matrix44 aboutZ;
    MakeRotationAxisSinCos(aboutZ, {0.0f, 0.0f, 1.0f, 0.0f}, s, c);
    Matrix44 expectedZ;
    expectedZ.FromEulerAngles(0.0f, 0.0f, angle);
    ExpectMatrixNear(aboutZ, expectedZ);

    // A diagonal axis: the axis itself stays where it is.
    const float k = 1.0f / std::sqrt(3.0f);
    Matrix44 diagonal;
    MakeRotationAxisSinCos(diagonal, {k, k, k, 0.0f}, s, c);
    const Vector4 p = TransformPointByMatrix({k, k, k, 0.0f}, diagonal);
    EXPECT_NEAR(p.x, k, 1e-6f);
    EXPECT_NEAR(p.y, k, 1e-6f);
    EXPECT_NEAR(p.z, k, 1e-6f);
    EXPECT_EQ(diagonal.m[3][3], 1.0f);
    EXPECT_EQ(diagonal.m[3][0], 0.0f);
}

} // namespace
} // namespace Vantor

namespace Vantor {
namespace {

TEST(Matrix44Test, OrthoOffCenterMapsAYDownScreenToClipSpace) {
    const Matrix44 m = Matrix44::OrthoOffCenter(0.0f, 1280.0f, 720.0f, 0.0f, 0.25f, 0.75f);
    const struct {
        Vector4 point;
        float x, y, z;
    } cases[] = {
        {{0.0f, 0.0f, 0.25f, 1.0f}, -1.0f, 1.0f, 0.0f},
        {{1280.0f, 720.0f, 0.75f, 1.0f}, 1.0f, -1.0f, 1.0f},
        {{640.0f, 360.0f, 0.5f, 1.0f}, 0.0f, 0.0f, 0.5f},
    };
    for (const auto& c : cases) {
        const Vector4 r = TransformPointByMatrix(c.point, m);
        EXPECT_NEAR(c.x, r.x, 1e-5f);
        EXPECT_NEAR(c.y, r.y, 1e-5f);
        EXPECT_NEAR(c.z, r.z, 1e-5f);
        EXPECT_FLOAT_EQ(1.0f, r.w);
    }
}

} // namespace
} // namespace Vantor
