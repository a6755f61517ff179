#include "game/spine/DefaultCameraHolder.h"

#include "engine/graphics/Camera.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(DefaultCameraHolder, CreatesTheDefaultCameraAndCopiesOthers) {
    DefaultCameraHolder holder;
    EXPECT_EQ(DefaultCameraHolder::GetInstance(), &holder);
    Vantor::Camera source;
    source.eye = {1.0f, 2.0f, 3.0f, 1.0f};
    source.roll = 0.5f;
    holder.CopyFrom(&source); // no camera yet: nothing
    EXPECT_EQ(holder.GetCopiedFrom(), nullptr);

    holder.CreateCamera();
    Vantor::Camera* camera = holder.GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->eye.z, -5.0f);
    EXPECT_EQ(camera->eye.w, 1.0f);
    EXPECT_EQ(camera->target.z, 0.0f);
    EXPECT_EQ(camera->up.y, 1.0f);
    EXPECT_EQ(camera->up.w, 1.0f);
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 0.47123888f);
    EXPECT_EQ(camera->dirty & (Vantor::Camera::kDirtyView | Vantor::Camera::kDirtyProjection),
              Vantor::Camera::kDirtyView | Vantor::Camera::kDirtyProjection);

    camera->dirty = 0;
    source.viewVolume.fieldOfView = 0.9f;
    source.viewVolume.nearDistance = 0.5f;
    source.viewVolume.farDistance = 900.0f;
    holder.CopyFrom(nullptr);
    EXPECT_EQ(camera->dirty, 0u);
    holder.CopyFrom(&source);
    EXPECT_EQ(holder.GetCopiedFrom(), &source);
    EXPECT_EQ(camera->eye.y, 2.0f);
    EXPECT_EQ(camera->roll, 0.5f);
    EXPECT_EQ(camera->GetFieldOfView(), 0.9f);
    EXPECT_EQ(camera->viewVolume.farDistance, 900.0f);
    EXPECT_NE(camera->dirty & Vantor::Camera::kDirtyView, 0u);
}

} // namespace
} // namespace Vantor::Velk
