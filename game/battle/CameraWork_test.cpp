#include "game/battle/CameraWork.h"

#include "game/battle/BattleCamera.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/BattleSessionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Vantor::Velk {
namespace {

constexpr float kWorkTestPi = 3.14159265f;

// A camera holder with a work attached to it for player view `view`.
struct AttachedWork {
    std::shared_ptr<CameraHolder> holder = std::make_shared<CameraHolder>();
    Camera& camera() { return holder->camera; }
    void Attach(CameraWork& work, int32_t view = 0) { work.Attach(holder, view); }
};

void ExpectWorkVectorNear(const Vector4& actual, const Vector4& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraWorkTest, IndexedFramingsAndTheirRange) {
    AttachedWork view;
    std::unique_ptr<CameraWork> work = CreateIndexedCameraWork(4);
    ASSERT_NE(work, nullptr);
    view.Attach(*work);
    view.camera().dirty = 0;
    EXPECT_EQ(work->Update(), &view.camera());
    EXPECT_EQ(view.camera().eye, (Vector4{84.0f, 10.0f, 75.0f, 1.0f}));
    EXPECT_EQ(view.camera().target, (Vector4{0.0f, 42.0f, -35.0f, 1.0f}));
    EXPECT_NE(view.camera().dirty & Camera::kDirtyView, 0u);
    EXPECT_EQ(CreateIndexedCameraWork(7), nullptr);
    EXPECT_EQ(CreateIndexedCameraWork(-1), nullptr);
    // Without a holder nothing is written.
    std::unique_ptr<CameraWork> loose = CreateFixedCameraWork(3);
    EXPECT_EQ(loose->Update(), nullptr);
    view.Attach(*loose);
    loose->Update();
    EXPECT_EQ(view.camera().eye, (Vector4{0.05f, 6.432f, -18.846f, 1.0f}));
}

TEST(CameraWorkTest, DollyRunsItsFramesThenFinishes) {
    AttachedWork view;
    DollyCameraWork idle;
    view.Attach(idle);
    view.camera().eye = {9.0f, 9.0f, 9.0f, 1.0f};
    idle.Update();
    EXPECT_TRUE(idle.IsFinished());
    EXPECT_EQ(view.camera().eye, (Vector4{9.0f, 9.0f, 9.0f, 1.0f}));

    DollyCameraWork dolly;
    dolly.frames = 30;
    dolly.velocity = {0.5f, 0.0f, 0.0f, 0.0f};
    view.Attach(dolly);
    for (int update = 1; update <= 30; ++update) {
        dolly.Update();
        ASSERT_FALSE(dolly.IsFinished()) << update;
    }
    EXPECT_FLOAT_EQ(view.camera().eye.x, 15.0f);
    dolly.Update();
    EXPECT_TRUE(dolly.IsFinished());
    EXPECT_FLOAT_EQ(view.camera().eye.x, 15.0f);
}

TEST(CameraWorkTest, ArcWritesItsStepsAndFinishesOnTheFifthUpdate) {
    AttachedWork view;
    ArcCameraWork arc;
    arc.frames = 4;
    arc.startAngle = 0.0f;
    arc.endAngle = kWorkTestPi / 2.0f;
    arc.radius = 10.0f;
    arc.centre = {1.0f, 0.0f, 0.0f, 1.0f};
    view.Attach(arc);
    for (int step = 0; step < 4; ++step) {
        arc.Update();
        const float angle = kWorkTestPi / 8.0f * static_cast<float>(step);
        EXPECT_NEAR(arc.angle, angle, 1e-6f);
        // (0, 0, 10) turned about Y by the angle, then moved to the centre.
        ExpectWorkVectorNear(view.camera().eye, {1.0f + 10.0f * std::sin(angle), 0.0f, 10.0f * std::cos(angle), 1.0f});
        EXPECT_FALSE(arc.IsFinished()) << step;
    }
    arc.Update();
    EXPECT_TRUE(arc.IsFinished());
}

TEST(CameraWorkTest, FollowEffectRunsWhileTheEffectPlays) {
    BattleEffect::CreateManagers();
    struct Playing : EffectObject {
        void Update() override {}
        void Draw(Kestra::EmDrawContext*) override {}
        bool IsFinished() const override { return finished; }
        void SetSpeed(float) override {}
        void SetScale(float) override {}
        void SetMatrix(const Matrix44&, int) override {}
        bool finished = false;
    };
    Playing* playing = nullptr;
    EffectFile::SetLoader([&](EffectFile& file, const std::string&, int32_t) {
        auto effect = std::make_unique<Playing>();
        playing = effect.get();
        file.emitters.push_back({std::move(effect)});
        return 0;
    });
    EffectHandle handle = 0;
    BattleEffect::Create(&handle, "follow.eepk", 0, 1);
    BattleEffect::SetPosition(handle, {3.0f, 1.0f, -2.0f, 1.0f});

    AttachedWork view;
    FollowEffectCameraWork follow;
    follow.effect = handle;
    follow.frames = 2;
    view.Attach(follow);
    for (int update = 0; update < 4; ++update) {
        follow.Update();
        EXPECT_FALSE(follow.IsFinished()) << update; // eye frames used up, the effect still plays
    }
    EXPECT_EQ(view.camera().target, (Vector4{3.0f, 1.0f, -2.0f, 1.0f}));
    playing->finished = true;
    follow.Update();
    EXPECT_TRUE(follow.IsFinished());

    OrbitEffectCameraWork orbit; // a finished effect ends the orbit at once
    orbit.effect = handle;
    view.Attach(orbit);
    orbit.Update();
    EXPECT_TRUE(orbit.IsFinished());
    EffectFile::SetLoader(nullptr);
    BattleEffect::ReleaseManagers();
}

TEST(CameraWorkTest, OrbitBoneCirclesTheBoneAndEndsWithItsCounts) {
    struct Bone : CameraBoneSource {
        Vector4 GetBoneWorldPosition(const std::string& name) const override {
            return name == "head" ? Vector4{0.0f, 2.0f, 0.0f, 1.0f} : Vector4{};
        }
        void GetRotationAngles(float* x, float* y, float* z) const override { *x = *y = *z = 0.0f; }
    };
    AttachedWork view;
    OrbitBoneCameraWork orbit;
    orbit.model = std::make_shared<Bone>();
    orbit.bone = "head";
    orbit.distance = 4.0f;
    orbit.angleY = kWorkTestPi / 2.0f;
    orbit.angleFrames = 2;
    orbit.angleYStep = 0.1f;
    view.Attach(orbit);
    orbit.Update();
    EXPECT_EQ(view.camera().target, (Vector4{0.0f, 2.0f, 0.0f, 1.0f}));
    ExpectWorkVectorNear(view.camera().eye, {4.0f, 2.0f, 0.0f, 1.0f});
    EXPECT_FALSE(orbit.IsFinished());
    orbit.Update();
    EXPECT_TRUE(orbit.IsFinished());
    EXPECT_NEAR(orbit.angleY, kWorkTestPi / 2.0f + 0.2f, 1e-6f);
}

TEST(CameraWorkTest, TruckPanAndLensMoveAsTold) {
    AttachedWork view;
    TruckCameraWork truck;
    truck.frames = 1;
    truck.velocity = {1.0f, 0.0f, 0.0f, 0.0f};
    truck.TurnOffset(0.0f, 90.0f); // (0, 0, -1) turned a quarter about Y
    view.Attach(truck);
    truck.Update();
    ExpectWorkVectorNear(view.camera().target, {0.0f, 0.0f, 0.0f, 1.0f});

    PanCameraWork pan;
    pan.eyeFrames = 1;
    pan.angleFrames = 2;
    pan.yawStep = 0.5f;
    view.Attach(pan);
    pan.Update();
    ExpectWorkVectorNear(view.camera().target, {0.0f, 0.0f, -1.0f, 1.0f});
    EXPECT_FALSE(pan.IsFinished());
    pan.Update();
    EXPECT_TRUE(pan.IsFinished());
    EXPECT_FLOAT_EQ(pan.yaw, 1.0f);

    LensCameraWork lens;
    lens.SetSidePreset(true);
    view.Attach(lens);
    lens.Update();
    EXPECT_EQ(view.camera().eye, (Vector4{-3.0f, 5.05f, 25.5f, 0.0f}));
    EXPECT_NEAR(view.camera().GetFieldOfView(), 23.0f * 0.017453292f, 1e-6f);
    EXPECT_EQ(view.camera().viewVolume.farDistance, 10000.0f);
    EXPECT_EQ(view.camera().dirty & Camera::kDirtyAll, Camera::kDirtyAll);
}

TEST(CameraWorkTest, MotionWritesWhatItsMaskNames) {
    struct Player : CameraMotionPlayer {
        float GetFrame() const override { return frame; }
        bool Evaluate(float next, Output* output) override {
            frame = next;
            output->mask = 0x2;
            output->target = {frame, 0.0f, 0.0f, 1.0f};
            output->eye = {99.0f, 99.0f, 99.0f, 1.0f};
            return true;
        }
        float frame = 0.0f;
    };
    AttachedWork view;
    MotionCameraWork motion;
    motion.player = std::make_unique<Player>();
    motion.speed = 2.0f;
    view.Attach(motion);
    motion.Update();
    motion.Update();
    EXPECT_EQ(view.camera().target.x, 4.0f);
    EXPECT_NE(view.camera().eye.x, 99.0f); // eye not in the mask
    EXPECT_FALSE(motion.IsFinished());
}

TEST(CameraWorkTest, TelephotoUsesTheFirstStagePointOrTheOrigin) {
    BattleStagePoints::SetPoints({});
    AttachedWork view;
    TelephotoCameraWork near;
    view.Attach(near, 0);
    near.Update();
    EXPECT_EQ(view.camera().eye, (Vector4{0.0f, 0.0f, 12.0f, 1.0f}));
    EXPECT_NEAR(view.camera().GetFieldOfView(), 0.13962634f, 1e-7f);
    BattleStagePoints::SetPoints({{1.0f, 2.0f, 3.0f, 1.0f}});
    TelephotoCameraWork placed;
    view.Attach(placed, 0);
    placed.Update();
    EXPECT_EQ(view.camera().target, (Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
    TelephotoCameraWork far;
    far.parity = 1;
    view.Attach(far, 1);
    far.Update();
    EXPECT_EQ(view.camera().eye, (Vector4{0.0f, -100.6f, 45.0f, 1.0f}));
    EXPECT_EQ(far.mode, 1);
    BattleStagePoints::SetPoints({});
}

TEST(CameraWorkTest, DirectorWorksReachTheBattleState) {
    TestSupport::SimpleBattleSession session;
    session.BeginBattle();
    session.battle->manager->Begin();
    BattleCamera* director = GetBattleDirector(0);
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(GetBattleDirector(2), nullptr);

    auto overview = std::make_unique<OverviewCameraWork>();
    overview->startToken = true;
    OverviewCameraWork* overviewWork = overview.get();
    director->SetWork(std::move(overview), 0);
    director->Update();
    EXPECT_FALSE(overviewWork->startToken);
    EXPECT_EQ(director->eyeBlendFrames, 239);
    EXPECT_NEAR(director->GetCamera()->GetFieldOfView(), 45.0f * 0.017453292f, 1e-5f);

    // The turntable turns 0.01 degrees an update: 0.6 degrees a second.
    director->eyeBlendFrames = 0;
    auto turntable = std::make_unique<TurntableCameraWork>();
    turntable->SetEye({0.0f, 3.0f, 10.0f, 1.0f});
    TurntableCameraWork* table = turntable.get();
    director->SetWork(std::move(turntable), 0);
    director->Update(); // state 0: start values taken
    for (int update = 0; update < 60; ++update) {
        director->Update();
    }
    EXPECT_NEAR(table->turnAngle, -0.6f, 1e-4f);
    table->state = 2;
    director->Update();
    EXPECT_EQ(table->state, 1);
    EXPECT_EQ(director->eyeBlendFrames, 59); // armed for 60, one step already taken

    session.battle->manager->GetState().flags |= 0x1;
    SideDriftCameraWork high;
    EXPECT_EQ(high.y, 30.3f);
    session.EndBattle();
    SideDriftCameraWork low;
    EXPECT_EQ(low.y, 2.3f);
}

} // namespace
} // namespace Vantor::Velk
