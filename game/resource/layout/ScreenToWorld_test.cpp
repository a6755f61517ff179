#include "game/resource/layout/ScreenToWorld.h"

#include "engine/graphics/Camera.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(ScreenToWorldTest, CentreMapsToTheNearPlaneAndRaysMeetTheGround) {
    Camera camera;
    camera.eye = {0.0f, 5.0f, -10.0f, 1.0f};
    camera.target = {0.0f, 5.0f, 0.0f, 1.0f};
    camera.dirty |= Camera::kDirtyAll;
    float out[4];
    ScreenToWorld(640.0f, 360.0f, 0.0f, camera, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-4f);
    EXPECT_NEAR(out[1], 5.0f, 1e-4f);
    EXPECT_NEAR(out[2], -10.0f + 0.1f, 1e-3f); // the near plane's centre
    EXPECT_EQ(out[3], 1.0f);

    ScreenToGroundPoint(640.0f, 700.0f, camera, out); // below the centre: down to y = 0
    EXPECT_NEAR(out[1], 0.0f, 1e-3f);
    EXPECT_GT(out[2], -10.0f);
    float farPoint[4];
    ScreenToWorld(640.0f, 10.0f, 1.0f, camera, farPoint);
    ScreenToGroundPoint(640.0f, 10.0f, camera, out); // upward: the far point
    EXPECT_NEAR(out[1], farPoint[1], 1e-2f);
    ScreenToGroundPoint(640.0f, 360.0f, camera, out); // parallel to the ground: the far point
    EXPECT_NEAR(out[1], 5.0f, 1e-2f);
}

} // namespace
} // namespace Vantor::Velk
