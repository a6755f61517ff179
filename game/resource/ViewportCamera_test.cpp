#include "game/resource/ViewportCamera.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawContext.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(ViewportCameraTest, ApplyWritesTheCameraIntoTheView) {
    ViewportCamera viewport(0, 16.0f / 9.0f);
    Camera& camera = *viewport.GetCamera();
    camera.eye = Vector4{0.0f, 5.0f, -10.0f, 1.0f};
    camera.dirty |= Camera::kDirtyAll;
    camera.Update();
    Kestra::EmDrawContext view;
    const Matrix44 oldView = view.viewState.view;
    view.viewState.world.m[3][0] = 7.0f;
    view.viewState.matrixDirty = 0;

    viewport.viewMode = 1;
    viewport.ApplyTo(view);
    EXPECT_EQ(camera.view, view.viewState.view);
    EXPECT_EQ(camera.projection, view.viewState.projection);
    EXPECT_EQ(oldView, view.viewState.previousView);
    EXPECT_EQ(Matrix44::Identity(), view.viewState.world);
    EXPECT_EQ(Matrix44::Identity(), view.viewState.previousWorld);
    EXPECT_EQ(0x13u, view.viewState.matrixDirty);
    EXPECT_NE(0u, view.viewSettings.flags & 0x8u);
    EXPECT_EQ(camera.view, view.viewSettings.matrix);

    camera.eye = Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    camera.dirty |= Camera::kDirtyView;
    camera.Update();
    const Matrix44 firstView = view.viewState.view;
    viewport.viewMode = 0;
    viewport.ApplyTo(view);
    EXPECT_EQ(firstView, view.viewState.previousView);
    EXPECT_EQ(camera.view, view.viewState.view);
    EXPECT_EQ(0u, view.viewSettings.flags & 0x8u); // frustum test off
}

} // namespace
} // namespace Vantor::Velk
