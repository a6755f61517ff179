#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(QuaternionTest, FromTwoVectorsTurnsTheFirstOntoTheSecond) {
    struct Case {
        Vector4 a;
        Vector4 b;
    };
    const Case cases[] = {{{0, 1, 0, 0}, {1, 0, 0, 0}},
                          {{0, 1, 0, 0}, {0, 0, -1, 0}},
                          {{1, 0, 0, 0}, {0.6f, 0.8f, 0, 0}},
                          {{0, 1, 0, 0}, {0, 1, 0, 0}}};
    for (const Case& c : cases) {
        Quaternion q;
        Quaternion::FromTwoVectors(&q, c.a, c.b);
        Matrix44 m = Matrix44::Identity();
        m.FromQuaternion(q);
        // Row vectors: a x M.
        const float x = c.a.x * m.m[0][0] + c.a.y * m.m[1][0] + c.a.z * m.m[2][0];
        const float y = c.a.x * m.m[0][1] + c.a.y * m.m[1][1] + c.a.z * m.m[2][1];
        const float z = c.a.x * m.m[0][2] + c.a.y * m.m[1][2] + c.a.z * m.m[2][2];
        EXPECT_NEAR(x, c.b.x, 1e-5f);
        EXPECT_NEAR(y, c.b.y, 1e-5f);
        EXPECT_NEAR(z, c.b.z, 1e-5f);
    }
    // Opposite vectors: a + b is zero and is left as it is.
    Quaternion q;
    Quaternion::FromTwoVectors(&q, {0, 1, 0, 0}, {0, -1, 0, 0});
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.w, 0.0f);
}

TEST(QuaternionTest, SlerpFollowsTheShorterArcWithItsThresholds) {
    const float h = 0.70710678f;
    const Quaternion identity{0, 0, 0, 1};
    const Quaternion quarterZ{0, 0, h, h};       // 90 degrees about z
    const Quaternion negatedQuarter{0, 0, -h, -h}; // the same rotation, other sign
    struct Case {
        const char* what;
        Quaternion q0;
        Quaternion q1;
        float t;
        Quaternion expected;
    };
    const float s45 = 0.38268343f; // sin 22.5
    const float c45 = 0.92387953f;
    const Case cases[] = {
        {"t at 0", identity, quarterZ, 0.0f, identity},
        {"t below 0", identity, quarterZ, -1.0f, identity},
        {"t at 1", identity, quarterZ, 1.0f, quarterZ},
        {"t above 1", identity, quarterZ, 2.0f, quarterZ},
        {"halfway", identity, quarterZ, 0.5f, {0, 0, s45, c45}},
        {"the shorter arc flips the second", identity, negatedQuarter, 0.5f, {0, 0, s45, c45}},
        {"equal inputs", quarterZ, quarterZ, 0.3f, quarterZ},
        // Nearly parallel: plain weights, not normalised.
        {"nearly parallel", {0, 0, 0, 1}, {0, 0, 0.0001f, 1}, 0.5f, {0, 0, 0.00005f, 1}},
    };
    for (const Case& c : cases) {
        Quaternion out;
        Quaternion::Slerp(&out, c.q0, c.q1, c.t);
        EXPECT_NEAR(c.expected.x, out.x, 1e-6f) << c.what;
        EXPECT_NEAR(c.expected.y, out.y, 1e-6f) << c.what;
        EXPECT_NEAR(c.expected.z, out.z, 1e-6f) << c.what;
        EXPECT_NEAR(c.expected.w, out.w, 1e-6f) << c.what;
    }
    Quaternion inPlace = identity;
    Quaternion::Slerp(&inPlace, inPlace, quarterZ, 1.0f);
    EXPECT_EQ(quarterZ.z, inPlace.z);
}

TEST(QuaternionTest, FromEulerUsesHalfAnglesAndRoundTripsThroughToEulerAngles) {
    Quaternion q;
    QuaternionFromEuler(&q, 0.0f, 0.0f, 1.5707964f);
    EXPECT_NEAR(0.70710678f, q.z, 1e-6f);
    EXPECT_NEAR(0.70710678f, q.w, 1e-6f);
    QuaternionFromEuler(&q, 3.1415927f, 0.0f, 0.0f);
    EXPECT_NEAR(1.0f, q.x, 1e-6f);
    EXPECT_NEAR(0.0f, q.w, 1e-6f);

    const float angles[][3] = {{0.3f, -0.2f, 1.1f}, {-1.0f, 0.5f, 0.25f}, {0.0f, 1.2f, -2.0f}};
    for (const auto& a : angles) {
        QuaternionFromEuler(&q, a[0], a[1], a[2]);
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        q.ToEulerAngles(&x, &y, &z);
        EXPECT_NEAR(a[0], x, 1e-4f);
        EXPECT_NEAR(a[1], y, 1e-4f);
        EXPECT_NEAR(a[2], z, 1e-4f);
    }
}

} // namespace
} // namespace Vantor
