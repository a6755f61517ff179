#include "engine/graphics/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
} // namespace Vantor
