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

} // namespace
} // namespace Vantor
