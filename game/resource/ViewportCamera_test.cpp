#include "game/resource/ViewportCamera.h"

#include "engine/core/StepState.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderManager.h"
#include "game/battle/ViewportFrustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Vantor::Velk {
namespace {

// A viewport camera with a controller attached to its camera.
struct ViewportCameraTestRig {
    ViewportCameraTestRig() : viewport(0, 16.0f / 9.0f), controller(std::make_shared<CameraController>()) {
        Camera* camera = viewport.GetCamera();
        camera->eye = {0, 0, -10, 1};
        camera->target = {0, 0, 0, 1};
        viewport.SetController(controller);
    }
    ViewportCamera viewport;
    std::shared_ptr<CameraController> controller;
};

TEST(CameraControllerTest, AGlideOfZeroDurationMovesTheTargetAtOnceAndThenIdles) {
    ViewportCameraTestRig rig;
    EXPECT_EQ(0.0f, rig.controller->GetAnimator().target.current.z); // reset to the camera's target
    rig.controller->GlideTo({4, 0, 0, 1}, 0, 0.0f, 1.0f);
    EXPECT_EQ(CameraController::kGlide, rig.controller->GetMode());
    Camera* camera = rig.controller->UpdateBy(1.0f / 60.0f);
    ASSERT_EQ(rig.viewport.GetCamera(), camera);
    EXPECT_EQ(4.0f, camera->target.x);
    EXPECT_EQ(4.0f, camera->eye.x); // the eye follows at the offset (0, 0, 1)
    EXPECT_EQ(1.0f, camera->eye.z);
    EXPECT_EQ(CameraController::kIdle, rig.controller->GetMode());

    // A negative duration becomes 0; a linked parent step state is reset on every mode change.
    auto parent = StepState::Create();
    parent->baseStep = 7;
    parent->currentStep = 2;
    rig.controller->GetModeState()->link = parent;
    rig.controller->GlideTo({0, 0, 0, 1}, 0, -3.0f, 1.0f);
    EXPECT_EQ(0.0f, rig.controller->GetActiveGlide()->duration);
    EXPECT_EQ(7, parent->currentStep);
}

TEST(CameraControllerTest, CoastSlowsDownAndStopsAtZeroSpeed) {
    ViewportCameraTestRig rig;
    const float dt = 0.1f;
    rig.controller->Coast({1, 0, 0, 0}, 5.0f, -10.0f);
    EXPECT_EQ(CameraController::kCoast, rig.controller->GetMode());
    rig.controller->UpdateBy(dt);
    EXPECT_FLOAT_EQ(5.0f - 10.0f * dt, rig.viewport.GetCamera()->target.x);
    for (int i = 0; i < 10 && rig.controller->GetMode() == CameraController::kCoast; ++i) {
        rig.controller->UpdateBy(dt);
    }
    EXPECT_EQ(CameraController::kIdle, rig.controller->GetMode());
    rig.controller->Coast({0, 0, 0, 0}, 5.0f, 0.0f); // no direction: stops
    EXPECT_EQ(CameraController::kIdle, rig.controller->GetMode());
    rig.controller->Coast({1, 0, 0, 0}, 0.0f, 1.0f); // no speed: stops
    EXPECT_EQ(CameraController::kIdle, rig.controller->GetMode());
}

TEST(CameraControllerTest, BoundsClampTheTargetAndGiveItsNormalisedPosition) {
    ViewportCameraTestRig rig;
    rig.controller->boundsOn = true;
    rig.controller->boundsMinimum = {0, 0, 0, 0};
    rig.controller->boundsMaximum = {10, 0, 10, 0};
    rig.controller->GlideTo({12, 3, -1, 1}, 0, 0.0f, 1.0f);
    rig.controller->UpdateBy(0.0f);
    const Vector4& target = rig.viewport.GetCamera()->target;
    EXPECT_EQ(10.0f, target.x);
    EXPECT_EQ(0.0f, target.y);
    EXPECT_EQ(0.0f, target.z);
    EXPECT_EQ(1.0f, rig.controller->normalisedPosition.x);
    EXPECT_EQ(1.0f, rig.controller->normalisedPosition.y); // minimum equals maximum
    EXPECT_EQ(0.0f, rig.controller->normalisedPosition.z);
}

TEST(CameraControllerTest, EasedGlidesAndBlends) {
    EasedVectorInterpolator eased;
    eased.power = 2.0f;
    EXPECT_NEAR(std::pow(2.0f, 0.25f) - 1.0f, eased.Progress(0.5f, 1.0f), 1e-6f);
    eased.easeOut = true;
    EXPECT_NEAR(2.0f - std::pow(2.0f, 0.25f), eased.Progress(0.5f, 1.0f), 1e-6f);
    EXPECT_EQ(0.0f, eased.Progress(0.0f, 1.0f));
    EXPECT_EQ(1.0f, eased.Progress(3.0f, 0.0f)); // no duration: at the end

    ViewportCameraTestRig rig;
    rig.controller->BlendFrom(nullptr); // ignored
    EXPECT_EQ(CameraController::kIdle, rig.controller->GetMode());
    auto other = std::make_shared<CameraHolder>();
    other->camera.eye = {0, 0, -20, 1};
    rig.controller->BlendFrom(other);
    EXPECT_EQ(CameraController::kBlend, rig.controller->GetMode());
    rig.controller->UpdateBy(0.25f); // half way
    EXPECT_NEAR(-15.0f, rig.viewport.GetCamera()->eye.z, 1e-4f);
    rig.controller->UpdateBy(0.25f);
    // Blended in: the controller idles and the eye takes its offset from the blended target again.
    EXPECT_EQ(CameraController::kIdle, rig.controller->GetMode());
    EXPECT_NEAR(0.0f, rig.viewport.GetCamera()->target.z, 1e-4f);
    EXPECT_NEAR(1.0f, rig.viewport.GetCamera()->eye.z, 1e-4f);

    // A controller whose holder is gone writes nothing.
    auto orphan = std::make_shared<CameraController>();
    {
        auto holder = std::make_shared<CameraHolder>();
        orphan->Attach(holder, 0);
    }
    orphan->GlideTo({1, 1, 1, 1}, 0, 0.0f, 1.0f);
    EXPECT_EQ(nullptr, orphan->UpdateBy(0.1f));
    orphan->BlendFrom(other);
    EXPECT_EQ(CameraController::kGlide, orphan->GetMode());
}

TEST(ViewportCameraTest, SettingsFrustumAndTheSecondHalfViewport) {
    ViewportCamera split(2, 2.0f);
    EXPECT_EQ(0, split.GetViewportIndex());
    EXPECT_EQ(1.0f, split.GetCamera()->viewVolume.aspect);
    EXPECT_EQ(10000.0f, split.GetCamera()->viewVolume.farDistance);

    ViewSettings settings;
    settings.flags = 0xFF;
    Camera camera;
    SetViewportFrustum(settings, 0, camera.GetFrustum(), camera.view);
    EXPECT_EQ(0xF7u, settings.flags);
    camera.eye = {1, 2, 3, 1};
    camera.dirty |= Camera::kDirtyAll;
    SetViewportFrustum(settings, 1, camera.GetFrustum(), camera.GetViewMatrix());
    EXPECT_EQ(0xFFu, settings.flags);
    EXPECT_EQ(camera.view, settings.matrix);

    // Without views nothing is written, and the camera is still brought up to date.
    split.GetCamera()->dirty |= Camera::kDirtyView;
    split.Apply();
    EXPECT_EQ(0u, split.GetCamera()->dirty & Camera::kDirtyView);
}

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

namespace Vantor::Velk {
namespace {

// A started render manager with two views, small tables, shut down after each test.
class ViewportCameraManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderManagerParams params;
        params.viewCount = 2;
        params.textureTableSize = 4;
        params.samplerPoolSize = 3;
        params.vertexBufferTableSize = 4;
        params.indexBufferTableSize = 4;
        params.spareTableASize = 2;
        params.spareTableBSize = 2;
        params.valueParameterPoolSize = 4;
        params.sceneParameterPoolSize = 4;
        RenderManager::GetInstance().Initialize(params);
        ASSERT_EQ(2, RenderManager::GetInstance().GetViewCount());
        for (int32_t i = 0; i < 2; ++i) {
            ViewState& state = RenderManager::GetInstance().GetView(i)->viewState;
            state.world.m[3][0] = 7.0f; // marks a view that was not written
            state.matrixDirty = 0;
        }
    }
    void TearDown() override { RenderManager::GetInstance().Shutdown(); }

    static ViewState& StateOf(int32_t index) { return RenderManager::GetInstance().GetView(index)->viewState; }
    static bool Written(int32_t index) { return StateOf(index).world == Matrix44::Identity(); }
};

TEST_F(ViewportCameraManagerTest, ApplyWritesTheViewOfItsIndexOrTheFirstForAnIndexOutsideTheViews) {
    struct Case {
        int32_t viewport;
        int32_t written; // the view that receives the camera
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {5, 0}, {-1, 0}};
    for (const Case& c : cases) {
        ViewportCamera viewport(c.viewport, 16.0f / 9.0f);
        Camera& camera = *viewport.GetCamera();
        camera.eye = Vector4{2.0f, 3.0f, -8.0f, 1.0f};
        camera.dirty |= Camera::kDirtyAll;
        viewport.Apply();
        // The dirty camera was brought up to date before it was written.
        EXPECT_EQ(0u, camera.dirty & Camera::kDirtyView) << c.viewport;
        const ViewState& state = StateOf(c.written);
        EXPECT_TRUE(Written(c.written)) << c.viewport;
        EXPECT_FALSE(Written(1 - c.written)) << c.viewport;
        EXPECT_EQ(camera.view, state.view) << c.viewport;
        EXPECT_EQ(camera.projection, state.projection) << c.viewport;
        EXPECT_EQ(0x13u, state.matrixDirty) << c.viewport;
        EXPECT_EQ(0u, StateOf(1 - c.written).matrixDirty) << c.viewport;
        TearDown(); // fresh views for the next case
        SetUp();
    }
}

TEST_F(ViewportCameraManagerTest, ASecondApplyKeepsThePreviousMatricesOfTheView) {
    ViewportCamera viewport(1, 2.0f);
    Camera& camera = *viewport.GetCamera();
    camera.eye = Vector4{0.0f, 1.0f, -5.0f, 1.0f};
    camera.dirty |= Camera::kDirtyAll;
    viewport.Apply();
    const Matrix44 firstView = StateOf(1).view;
    const Matrix44 firstProjection = StateOf(1).projection;

    camera.eye = Vector4{4.0f, 1.0f, -5.0f, 1.0f};
    camera.dirty |= Camera::kDirtyView;
    viewport.Apply();
    EXPECT_EQ(firstView, StateOf(1).previousView);
    EXPECT_EQ(firstProjection, StateOf(1).previousProjection);
    EXPECT_EQ(camera.view, StateOf(1).view);
    EXPECT_NE(firstView, StateOf(1).view);
}

} // namespace
} // namespace Vantor::Velk
