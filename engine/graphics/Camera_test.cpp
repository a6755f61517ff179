#include "engine/graphics/Camera.h"

#include "engine/core/AngleMath.h"
#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Vantor {
namespace {

constexpr float kCameraTestPi = 3.14159265f;

void ExpectMatrixNear(const Matrix44& actual, const float expected[16], float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
    }
}

TEST(CameraTest, NewCameraLooksFromBehindTheOrigin) {
    Camera camera;
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 3, 1};
    ExpectMatrixNear(camera.view, view);
    EXPECT_EQ(camera.dirty, 0u);
    EXPECT_NEAR(camera.viewVolume.nearHeight, 0.08284271f, 1e-7f);
    EXPECT_NEAR(camera.viewVolume.nearWidth, 0.14727594f, 1e-7f);
    // Projection: f = 1 / tan(pi / 8), depth mapped to [0, 1].
    const float f = 1.0f / std::tan(kCameraTestPi / 8.0f);
    const float projection[16] = {f / 1.7777778f, 0, 0, 0, 0, f, 0, 0, 0, 0, 1000.0f / 999.9f, 1,
                                  0, 0, -100.0f / 999.9f, 0};
    ExpectMatrixNear(camera.projection, projection);
}

TEST(CameraTest, EyeStraightAboveTargetUsesDepthAxisAsUp) {
    Camera camera;
    camera.eye = {0.0f, 5.0f, 0.0f, 1.0f};
    camera.target = {0.0f, 0.0f, 0.0f, 1.0f};
    camera.dirty |= Camera::kDirtyView;
    const Matrix44& view = camera.GetViewMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(std::isfinite(view[i])) << i;
    }
    // Looking down -y with up +z: view x = (1, 0, 0), y = (0, 0, 1), z = (0, -1, 0); eye at depth 5.
    const float expected[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 5, 1};
    ExpectMatrixNear(view, expected);
    EXPECT_EQ(camera.dirty & Camera::kDirtyView, 0u);
}

TEST(CameraTest, RollTurnsTheViewAfterTheLookAt) {
    Camera camera;
    camera.roll = kCameraTestPi / 2.0f;
    camera.UpdateView();
    // A world point on +x lands on view -y after a turn of -pi/2 about z.
    Vector4 point{1.0f, 0.0f, 0.0f, 1.0f};
    point.Transform(camera.view);
    EXPECT_NEAR(point.x, 0.0f, 1e-6f);
    EXPECT_NEAR(point.y, -1.0f, 1e-6f);
    EXPECT_NEAR(point.z, 3.0f, 1e-6f);
}

TEST(CameraTest, LockedCameraKeepsStaleMatricesAndDirtyBits) {
    Camera camera;
    const Matrix44 staleView = camera.view;
    const Matrix44 staleProjection = camera.projection;
    camera.viewOptions = Camera::kViewLocked;
    camera.eye = {4.0f, 1.0f, -2.0f, 1.0f};
    camera.dirty |= Camera::kDirtyView;
    camera.SetFieldOfView(1.2f);
    EXPECT_EQ(camera.GetViewMatrix(), staleView);
    EXPECT_EQ(camera.GetProjectionMatrix(), staleProjection);
    EXPECT_EQ(camera.dirty & (Camera::kDirtyView | Camera::kDirtyProjection),
              Camera::kDirtyView | Camera::kDirtyProjection);

    camera.viewOptions = 0;
    EXPECT_NE(camera.GetViewMatrix(), staleView);
    EXPECT_NE(camera.GetProjectionMatrix(), staleProjection);
    EXPECT_EQ(camera.dirty & (Camera::kDirtyView | Camera::kDirtyProjection), 0u);
}

TEST(CameraTest, UpdateRebuildsOnlyWhatIsMarked) {
    Camera camera;
    camera.eye = {0.0f, 0.0f, -10.0f, 1.0f};
    camera.SetFieldOfView(kCameraTestPi / 2.0f);
    camera.dirty &= ~Camera::kDirtyView; // the eye change is not marked
    camera.Update();
    EXPECT_FLOAT_EQ(camera.view[14], 3.0f);
    EXPECT_NEAR(camera.projection[5], 1.0f, 1e-6f);
    EXPECT_NEAR(camera.viewVolume.nearHeight, 0.2f, 1e-6f);
    EXPECT_EQ(camera.dirty, 0u);
    camera.dirty = Camera::kDirtyView;
    camera.Update();
    EXPECT_FLOAT_EQ(camera.view[14], 10.0f);
}

TEST(CameraTest, InterpolateBlendsRollTheShortWayAndFieldOfViewStraight) {
    const float degree = kCameraTestPi / 180.0f;
    Camera a;
    Camera b;
    a.roll = 350.0f * degree;
    b.roll = 10.0f * degree;
    a.SetFieldOfView(20.0f * degree);
    b.SetFieldOfView(80.0f * degree);
    a.eye = {0.0f, 0.0f, -4.0f, 1.0f};
    b.eye = {2.0f, 0.0f, -4.0f, 1.0f};
    a.target = {0.0f, 0.0f, 0.0f, 1.0f};
    b.target = {2.0f, 0.0f, 0.0f, 1.0f};
    Camera blended;
    blended.dirty = 0;
    EXPECT_EQ(blended.Interpolate(a, b, 0.5f), Camera::kDirtyAll);
    EXPECT_NEAR(std::sin(blended.roll), 0.0f, 1e-3f);
    EXPECT_NEAR(std::cos(blended.roll), 1.0f, 1e-3f);
    EXPECT_NEAR(blended.GetFieldOfView(), 50.0f * degree, 1e-3f);
    EXPECT_NEAR(blended.eye.x, 1.0f, 1e-6f);
    EXPECT_NEAR(blended.target.x, 1.0f, 1e-6f);
    EXPECT_NEAR(blended.target.z, 0.0f, 1e-6f);

    // The ends copy one camera.
    blended.Interpolate(a, b, -0.5f);
    EXPECT_EQ(blended.eye, a.eye);
    EXPECT_EQ(blended.roll, a.roll);
    blended.Interpolate(a, b, 1.0f);
    EXPECT_EQ(blended.target, b.target);
    EXPECT_EQ(blended.GetFieldOfView(), b.GetFieldOfView());
}

TEST(CameraTest, InterpolateKeepsTheLengthOfOpposedViewDirections) {
    Camera a;
    Camera b;
    a.eye = {0.0f, 0.0f, 0.0f, 1.0f};
    a.target = {0.0f, 0.0f, 5.0f, 1.0f};
    b.eye = {0.0f, 0.0f, 0.0f, 1.0f};
    b.target = {0.0f, 0.0f, -5.0f, 1.0f};
    Camera blended;
    blended.Interpolate(a, b, 0.3f);
    EXPECT_NEAR(blended.target.z, 5.0f, 1e-4f);
    EXPECT_NEAR(blended.target.x, 0.0f, 1e-6f);
    // Half-way the directions cancel: straight down at the blended length.
    blended.Interpolate(a, b, 0.5f);
    EXPECT_NEAR(blended.target.y, -5.0f, 1e-4f);
    EXPECT_NEAR(blended.target.z, 0.0f, 1e-6f);
}

// The conventions every battle caller relies on, one case per rule: each case computes a few floats
// that must match its expectation.
TEST(CameraMathsTest, EdgeCasesOfTheBattleConventions) {
    struct MathsCase {
        std::string name;
        std::function<std::vector<float>()> compute;
        std::vector<float> expected;
    };
    const auto rowsOf = [](const Matrix44& m) { return std::vector<float>(&m.m[0][0], &m.m[0][0] + 16); };
    const MathsCase cases[] = {
        {"translate the identity",
         [&] {
             Matrix44 m = Matrix44::Identity();
             Matrix44::Translate(&m, m, 1.0f, 2.0f, 3.0f);
             return rowsOf(m);
         },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {"translate adds only to the last row when column 3 is (0, 0, 0, 1)",
         [&] {
             Matrix44 m;
             m.FromEulerAngles(0.4f, 0.0f, 0.0f);
             m.m[3][0] = 5.0f;
             Matrix44 moved;
             Matrix44::Translate(&moved, m, 1.0f, 2.0f, 3.0f);
             return std::vector<float>{moved.m[3][0], moved.m[3][1], moved.m[3][2], moved.m[3][3],
                                       moved.m[1][1] - m.m[1][1], moved.m[2][3]};
         },
         {6, 2, 3, 1, 0, 0}},
        {"Euler (0, pi/2, 0) maps +x to -z",
         [&] {
             Matrix44 m;
             m.FromEulerAngles(0.0f, kCameraTestPi / 2.0f, 0.0f);
             Vector4 p{1.0f, 0.0f, 0.0f, 1.0f};
             p.Transform(m);
             return std::vector<float>{p.x, p.y, p.z, p.w};
         },
         {0, 0, -1, 1}},
        {"axis rotations match Euler composition",
         [&] {
             Matrix44 built = Matrix44::Identity();
             built.RotateXAngle(0.3f);
             built.RotateYAngle(-0.7f);
             built.RotateZAngle(1.1f);
             Matrix44 euler;
             euler.FromEulerAngles(0.3f, -0.7f, 1.1f);
             std::vector<float> difference;
             for (int i = 0; i < 16; ++i) {
                 difference.push_back(built[i] - euler[i]);
             }
             return difference;
         },
         std::vector<float>(16, 0.0f)},
        {"zero quaternion gives no angles",
         [] {
             float a = 9.0f, b = 9.0f, c = 9.0f;
             const float returned = Quaternion{0.0f, 0.0f, 0.0f, 0.0f}.ToEulerAngles(&a, &b, &c);
             return std::vector<float>{a, b, c, returned};
         },
         {0, 0, 0, 0}},
        {"rotation about Z by 3 decomposes to (0, 0, 3)",
         [] {
             const Quaternion q{0.0f, 0.0f, std::sin(1.5f), std::cos(1.5f)};
             float a = 0.0f, b = 0.0f, c = 0.0f;
             q.ToEulerAngles(&a, &b, &c);
             return std::vector<float>{a, b, c};
         },
         {0, 0, 3}},
        {"Euler angles survive the trip through a quaternion",
         [] {
             Matrix44 m;
             m.FromEulerAngles(0.5f, -0.9f, 2.2f);
             Quaternion q;
             Quaternion::FromMatrix(&q, {{{m.m[0][0], m.m[0][1], m.m[0][2]},
                                          {m.m[1][0], m.m[1][1], m.m[1][2]},
                                          {m.m[2][0], m.m[2][1], m.m[2][2]}}});
             float a = 0.0f, b = 0.0f, c = 0.0f;
             q.ToEulerAngles(&a, &b, &c);
             return std::vector<float>{a, b, c};
         },
         {0.5f, -0.9f, 2.2f}},
        {"multiplying by the identity from either side changes nothing",
         [] {
             Quaternion q{0.1f, -0.5f, 0.3f, 0.8f};
             q.Multiply(Quaternion{});
             Quaternion r{};
             r.Multiply(Quaternion{0.1f, -0.5f, 0.3f, 0.8f});
             return std::vector<float>{q.x, q.y, q.z, q.w, r.x, r.y, r.z, r.w};
         },
         {0.1f, -0.5f, 0.3f, 0.8f, 0.1f, -0.5f, 0.3f, 0.8f}},
        {"product applies the argument first",
         [] {
             // p = quarter turn about Z, q = quarter turn about X; p (x) q = M(q) x M(p).
             const float h = std::sqrt(0.5f);
             Quaternion p{0.0f, 0.0f, h, h};
             p.Multiply(Quaternion{h, 0.0f, 0.0f, h});
             Matrix44 product;
             product.FromQuaternion(p);
             Matrix44 mq;
             mq.FromQuaternion(Quaternion{h, 0.0f, 0.0f, h});
             Matrix44 mp;
             mp.FromQuaternion(Quaternion{0.0f, 0.0f, h, h});
             const Matrix44 expected = mq * mp;
             std::vector<float> difference;
             for (int i = 0; i < 16; ++i) {
                 difference.push_back(product[i] - expected[i]);
             }
             return difference;
         },
         std::vector<float>(16, 0.0f)},
        {"normalising zero gives the identity",
         [] {
             Quaternion q{0.0f, 0.0f, 0.0f, 0.0f};
             q.Normalize();
             Quaternion r{0.0f, 3.0f, 0.0f, 4.0f};
             r.Normalize();
             return std::vector<float>{q.x, q.y, q.z, q.w, r.y, r.w};
         },
         {0, 0, 0, 1, 0.6f, 0.8f}},
        {"direction angles of the four axes",
         [] {
             return std::vector<float>{
                 static_cast<float>(DirectionAngle16({0.0f, 0.0f, -1.0f, 0.0f})),
                 static_cast<float>(std::abs(DirectionAngle16({0.0f, 0.0f, 1.0f, 0.0f}))),
                 static_cast<float>(DirectionAngle16({1.0f, 0.0f, 0.0f, 0.0f})),
                 static_cast<float>(DirectionAngle16({-1.0f, 0.0f, 0.0f, 0.0f})),
                 static_cast<float>(DirectionAngle16({0.0f, 0.0f, -7.0f, 0.0f})), // length does not count
             };
         },
         {0, 32768, -16384, 16384, 0}},
        {"Bezier clamps t to the end points",
         [] {
             return std::vector<float>{QuadraticBezier(2, 5, 9, -1), QuadraticBezier(2, 5, 9, 2),
                                       CubicBezier(2, 5, 7, 9, -1), CubicBezier(2, 5, 7, 9, 2),
                                       QuadraticBezier(0, 1, 0, 0.5f), CubicBezier(0, 1, 1, 0, 0.5f)};
         },
         {2, 9, 2, 9, 0.5f, 0.75f}},
        {"a locked camera keeps its stale view",
         [] {
             Camera camera;
             camera.viewOptions = Camera::kViewLocked;
             camera.eye = {0.0f, 0.0f, -10.0f, 1.0f};
             camera.dirty |= Camera::kDirtyView;
             return std::vector<float>{camera.GetViewMatrix()[14], static_cast<float>(camera.dirty)};
         },
         {3, 1}},
        {"an eye straight above the target looks down with +z up",
         [] {
             Camera camera;
             camera.eye = {2.0f, 4.0f, 1.0f, 1.0f};
             camera.target = {2.0f, 0.0f, 1.0f, 1.0f};
             camera.dirty |= Camera::kDirtyView;
             Vector4 ahead{2.0f, 0.0f, 2.0f, 1.0f}; // one unit along +z from the target
             ahead.Transform(camera.GetViewMatrix());
             return std::vector<float>{ahead.x, ahead.y, ahead.z};
         },
         {0, 1, 4}},
    };
    for (const MathsCase& c : cases) {
        const std::vector<float> actual = c.compute();
        ASSERT_EQ(actual.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i], c.expected[i], 1e-5f) << c.name << " [" << i << "]";
        }
    }
}

TEST(CameraMathsTest, DirectionAngleStaysDefinedWhenTheDotProductOvershoots) {
    // Nearly parallel directions whose normalised dot product may round past 1.
    for (float tiny : {1e-8f, 1e-7f, 3e-7f}) {
        const int32_t angle = DirectionAngle16({tiny, 0.0f, -1.0f, 0.0f});
        EXPECT_LE(std::abs(angle), 1) << tiny;
    }
    EXPECT_EQ(DirectionAngle16({0.0f, 0.0f, 0.0f, 0.0f}), 16384); // zero vector: a right angle
    EXPECT_EQ(RadiansToAngle16(kCameraTestPi), 32768);
    EXPECT_EQ(RadiansToAngle16(-kCameraTestPi / 2.0f), -16384);
}

} // namespace
} // namespace Vantor
