#include "game/battle/BattleCamera.h"

#include "game/battle/BattleSessionTestSupport.h"
#include "game/resource/ControllerVibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Vantor::Velk {
namespace {

constexpr float kDirectorTestDegree = 0.017453292f;

// A work that writes fixed eye and target and can be told to finish.
class ScriptedCameraWork : public CameraWork {
public:
    Camera* Update() override {
        Camera* camera = GetCamera();
        if (camera != nullptr) {
            WriteEye(camera, m_eye);
            WriteTarget(camera, m_target);
        }
        ++updates;
        if (finishAfter > 0 && updates >= finishAfter) {
            m_finished = true;
        }
        return camera;
    }
    int32_t updates = 0;
    int32_t finishAfter = 0;
};

std::unique_ptr<ScriptedCameraWork> MakeWork(const Vector4& eye, const Vector4& target) {
    auto work = std::make_unique<ScriptedCameraWork>();
    work->SetEye(eye);
    work->SetTarget(target);
    return work;
}

TEST(BattleCameraTest, StartsWithAStaticWorkAtTheOrigin) {
    BattleCamera director(0);
    ASSERT_NE(director.GetWork(), nullptr);
    EXPECT_EQ(director.GetCamera()->viewVolume.farDistance, 10000.0f);
    director.Update();
    EXPECT_EQ(director.GetCamera()->eye, (Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_NEAR(director.GetCamera()->GetFieldOfView(), 0.7853982f, 1e-6f); // the lens is kept
    director.SetWork(nullptr, 0);
    EXPECT_EQ(director.GetWork(), nullptr);
    director.Update(); // no work: the camera stays where the restore puts it
    EXPECT_EQ(director.GetCamera()->eye, (Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(BattleCameraTest, FieldOfViewIsCappedAndAnimatesLinearly) {
    BattleCamera director(0);
    director.SetFieldOfView(200.0f, 0);
    EXPECT_NEAR(director.GetCamera()->GetFieldOfView(), 175.0f * kDirectorTestDegree, 1e-5f);
    director.SetFieldOfView(75.0f, 4); // from the previous end value, 175
    for (int frame = 1; frame <= 4; ++frame) {
        director.Update();
        EXPECT_NEAR(director.fovCurrent, 175.0f - 25.0f * static_cast<float>(frame), 1e-3f) << frame;
    }
    EXPECT_EQ(director.fovFrames, 0);
    EXPECT_NEAR(director.GetCamera()->GetFieldOfView(), 75.0f * kDirectorTestDegree, 1e-5f);
    director.StartFieldOfViewCurve(35.0f, 25.0f, 75.0f, 2);
    director.Update();
    director.Update();
    EXPECT_EQ(director.fovCurrent, 35.0f);
}

TEST(BattleCameraTest, ASixtyFrameEyeBlendLandsOnTheNewEye) {
    BattleCamera director(1);
    director.SetWork(MakeWork({0.0f, 0.0f, -10.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}), 0);
    director.Update();
    director.SetWork(MakeWork({6.0f, 3.0f, -4.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}), 0);
    director.ArmBlends(60);
    float previous = director.GetCamera()->eye.x;
    for (int frame = 0; frame < 60; ++frame) {
        director.Update();
        EXPECT_GE(director.GetCamera()->eye.x, previous - 1e-5f) << frame;
        previous = director.GetCamera()->eye.x;
    }
    director.Update();
    EXPECT_EQ(director.GetCamera()->eye, (Vector4{6.0f, 3.0f, -4.0f, 1.0f}));
    EXPECT_EQ(director.GetCamera()->target, (Vector4{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(director.eyeBlendFrames, 0);
}

TEST(BattleCameraTest, MirrorXShowsTheOtherSideAndKeepsTheSavedFraming) {
    BattleCamera director(0);
    director.SetWork(MakeWork({3.0f, 2.0f, -5.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}), 0);
    director.mirrorX = 1;
    director.Update();
    EXPECT_EQ(director.GetCamera()->eye, (Vector4{-3.0f, 2.0f, -5.0f, 1.0f}));
    EXPECT_EQ(director.GetCamera()->target, (Vector4{-1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(director.savedEye, (Vector4{3.0f, 2.0f, -5.0f, 1.0f}));
}

TEST(BattleCameraTest, AlternatingShakeSwingsAndDecaysAndQueuesItsVibration) {
    VibrationManager vibration(nullptr);
    BattleCamera director(0);
    director.SetWork(MakeWork({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -10.0f, 1.0f}), 0);
    director.StartShake(-1, 1, 10.0f, 1.0f);
    ASSERT_EQ(vibration.Requests().size(), 1u);
    EXPECT_FLOAT_EQ(vibration.Requests().back().strength, 10.0f / 30.0f);
    EXPECT_EQ(vibration.Requests().back().framesLeft, 600); // 10 seconds
    const float scale = 10.0f / 512.0f;
    const float expected[] = {10.0f * scale, -9.0f * scale, 8.0f * scale};
    for (float y : expected) {
        director.Update();
        EXPECT_NEAR(director.GetCamera()->target.y, y, 1e-5f);
        EXPECT_NEAR(director.GetCamera()->eye.y, y, 1e-5f);
    }
    EXPECT_EQ(director.shakeFrames, -1); // endless until the amplitude runs out
    director.StartShake(0, 0, 0.0f, 0.0f);
    EXPECT_TRUE(vibration.Requests().empty()); // the previous vibration is removed
}

TEST(BattleCameraTest, AShakeStraightAgainstTheReferenceStaysFinite) {
    BattleCamera director(0);
    // target - eye = (0, 0, 1): the reference plus the direction has no length.
    director.SetWork(MakeWork({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}), 0);
    director.StartShake(3, 0, 5.0f, 0.0f);
    director.Update();
    const Camera* camera = director.GetCamera();
    for (float value : {camera->eye.x, camera->eye.y, camera->eye.z, camera->target.x, camera->target.y}) {
        EXPECT_TRUE(std::isfinite(value));
    }
    director.Update();
    director.Update();
    EXPECT_EQ(director.shakeFrames, 0);
    EXPECT_EQ(director.shakeAmplitude, 0.0f);
}

TEST(BattleCameraTest, AFadeOnlySwayStartsFullAndFadesOut) {
    BattleCamera director(0);
    director.SetWork(MakeWork({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -10.0f, 1.0f}), 0);
    director.StartSway(0, 30, 0.2f, 1.0f);
    float firstOffset = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        director.Update();
        const Vector4& offset = director.swayTargetOffset;
        const float size = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        if (frame == 0) {
            firstOffset = size;
        }
    }
    EXPECT_EQ(director.swayFadeFrames, 0);
    EXPECT_EQ(director.swayTargetOffset, (Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(director.swayAmplitude, 0.0f);
    EXPECT_LE(firstOffset, 10.0f * std::sin(0.1f) + 1e-4f); // half the amplitude at most
    director.StartSway(0, 0, 0.2f, 1.0f); // nothing to run: cleared
    EXPECT_EQ(director.swayAmplitude, 0.0f);
}

TEST(BattleCameraTest, ApplyHandsTheCameraToTheGameAndRestoresTheSwayedTarget) {
    TestSupport::SimpleBattleSession session;
    BattleCamera director(1);
    director.SetWork(MakeWork({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -10.0f, 1.0f}), 0);
    director.Update();
    director.Apply();
    EXPECT_EQ(session.battleCameras[1], director.GetCamera());
    director.swayFullFrames = 1;
    director.swayTargetOffset = {1.0f, 0.0f, 0.0f, 1.0f};
    director.Apply();
    EXPECT_EQ(director.GetCamera()->target, (Vector4{0.0f, 0.0f, -10.0f, 1.0f}));
}

TEST(BattleCameraTest, RollHoldEndsWhenTheWorkFinishes) {
    BattleCamera director(0);
    auto work = MakeWork({0.0f, 0.0f, -5.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
    work->finishAfter = 2;
    director.SetWork(std::move(work), 1);
    director.Update();
    EXPECT_EQ(director.rollHold, 1);
    director.Update();
    EXPECT_EQ(director.rollHold, 0);
}

} // namespace
} // namespace Vantor::Velk
