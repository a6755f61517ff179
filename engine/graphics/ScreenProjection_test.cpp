#include "engine/graphics/ScreenProjection.h"

#include "engine/core/Matrix44.h"
#include "engine/graphics/Camera.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(ScreenProjectionTest, WorldPointsLandOnTheScreenAndComeBack) {
    Camera camera; // eye (0, 0, -3) looking at the origin, 16:9
    struct Case {
        const char* what;
        Vector4 point;
        bool doubleHeight;
        float x;
        float y;
    };
    const Case cases[] = {
        {"origin at the centre", {0, 0, 0, 1}, false, 640.0f, 360.0f},
        {"double height doubles y", {0, 0, 0, 1}, true, 640.0f, 720.0f},
        {"right is right", {1, 0, 0, 1}, false, -1.0f, 360.0f},
        {"up is up the screen", {0, 1, 0, 1}, false, 640.0f, -1.0f},
    };
    for (const Case& c : cases) {
        Vector4 screen;
        const float returned = WorldToScreen(camera.GetViewMatrix(), camera.GetProjectionMatrix(), c.doubleHeight,
                                             c.point.x, c.point.y, c.point.z, &screen);
        EXPECT_EQ(screen.x, returned) << c.what;
        EXPECT_EQ(0.0f, screen.z) << c.what;
        EXPECT_EQ(0.0f, screen.w) << c.what;
        if (c.x >= 0.0f) {
            EXPECT_NEAR(c.x, screen.x, 1e-3f) << c.what;
        } else {
            EXPECT_GT(screen.x, 640.0f) << c.what;
        }
        if (c.y >= 0.0f) {
            EXPECT_NEAR(c.y, screen.y, 1e-3f) << c.what;
        } else {
            EXPECT_LT(screen.y, 360.0f) << c.what;
        }

        // Back through the same camera: the screen point at the point's own depth.
        Vector4 clip = c.point;
        clip.Transform(camera.GetViewMatrix());
        clip.Transform(camera.GetProjectionMatrix());
        Vector4 world;
        ScreenToWorld(camera.GetViewMatrix(), camera.GetProjectionMatrix(), 1280.0f, c.doubleHeight ? 720.0f : 360.0f,
                      screen.x, screen.y, clip.z / clip.w, &world);
        EXPECT_NEAR(c.point.x, world.x, 1e-3f) << c.what;
        EXPECT_NEAR(c.point.y, world.y, 1e-3f) << c.what;
        EXPECT_NEAR(c.point.z, world.z, 1e-3f) << c.what;
        EXPECT_EQ(1.0f, world.w) << c.what;
    }

    Vector4 viaCamera;
    Vector4 direct;
    camera.eye = {2.0f, 1.0f, -4.0f, 1.0f};
    camera.dirty |= Camera::kDirtyView;
    camera.WorldToScreen(0.5f, 0.25f, 1.0f, &viaCamera); // rebuilds the view first
    EXPECT_EQ(0u, camera.dirty & Camera::kDirtyView);
    WorldToScreen(camera.view, camera.projection, false, 0.5f, 0.25f, 1.0f, &direct);
    EXPECT_EQ(direct, viaCamera);
}

} // namespace
} // namespace Vantor
