#include "game/resource/layout/LayoutAnimPool.h"

#include "engine/core/Application.h"
#include "engine/effect/LayoutNode.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/TexturePack.h"
#include "engine/graphics/EffectNode.h"
#include "game/resource/layout/LayoutTestSupport.h"

#include <cmath>
#include <limits>

namespace Vantor::Velk {
namespace {

using LayoutTesting::LayoutModuleTest;
using LayoutTesting::RecordingDrawContext;

class LayoutAnimPoolTest : public LayoutModuleTest {};

TEST_F(LayoutAnimPoolTest, ConstructionClearsTheRecordsAndSetsUpTheCamera) {
    LayoutAnimPool pool;
    for (int i = 0; i < LayoutAnimPool::kRecordCount; i += 97) {
        EXPECT_EQ(pool.GetRecord(i)->layer, 2);
        EXPECT_EQ(pool.GetRecord(i)->sceneInstance, nullptr);
        EXPECT_EQ(pool.GetRecord(i)->flags, 0u);
    }
    EXPECT_EQ(pool.overrideTechnique, -1);
    EXPECT_EQ(pool.maskedTechnique, -1);
    EXPECT_EQ(pool.maskTextureSlot, -1);
    EXPECT_EQ(pool.maskTextures, nullptr);
    EXPECT_EQ(pool.maskSampler, 0xFFFFFFFFu); // no sampler pool
    ASSERT_NE(pool.camera3D, nullptr);
    EXPECT_FLOAT_EQ(pool.camera3D->GetFieldOfView(), 0.7853982f);
    EXPECT_EQ(pool.camera3D->viewVolume.farDistance, 10000.0f);
    EXPECT_GT(pool.camera3D->viewVolume.aspect, 0.0f);
    EXPECT_EQ(pool.liveCount, 0);
    EXPECT_NE(pool.drawList, nullptr);
}

TEST_F(LayoutAnimPoolTest, HandlesAreRecordComplementsAndAFullPoolGivesZero) {
    std::vector<LayoutAnimHandle> handles;
    for (int i = 0; i < LayoutAnimPool::kRecordCount; ++i) {
        const LayoutAnimHandle handle = manager->Create(i % 3, -1, 0, 0); // no layout: no scene instance
        ASSERT_EQ(handle, ~reinterpret_cast<uint64_t>(Pool().GetRecord(i))) << i;
        handles.push_back(handle);
    }
    EXPECT_EQ(Pool().liveCount, 1024);
    EXPECT_EQ(manager->Create(1, -1, 0, 0), 0u);
    LayoutAnimHandle holder = handles[5];
    manager->Recreate(&holder, -1, 0, 0, 2); // releases, but the record is not free before the purge
    EXPECT_EQ(holder, 0u);
    EXPECT_EQ(Pool().GetRecord(5)->playerMask, 3); // no mask was set by the refused create

    Pool().Update();
    EXPECT_EQ(Pool().liveCount, 1023);
    EXPECT_EQ(manager->Create(1, -1, 0, 0), handles[5]);
    EXPECT_EQ(Pool().highWaterMark, 1024);
}

TEST_F(LayoutAnimPoolTest, AReleasedRecordIsTakenAgainOnlyAfterTheOthers) {
    const LayoutAnimHandle first = manager->Create(0, 0, 0, 0);
    ASSERT_NE(first, 0u);
    ASSERT_NE(LayoutAnim::FromHandle(first)->sceneInstance, nullptr);
    LayoutAnimHandle released = first;
    LayoutAnim::Release(&released);
    Pool().Update();
    EXPECT_EQ(LayoutAnim::FromHandle(first)->sceneInstance, nullptr);
    const LayoutAnimHandle next = manager->Create(0, 0, 0, 0);
    EXPECT_EQ(next, LayoutAnim::ToHandle(Pool().GetRecord(1)));
}

TEST_F(LayoutAnimPoolTest, AFailedSceneInstanceStaysInUseUntilPurged) {
    // Scene 99 does not exist: the record is linked without a scene instance and is not handed out again.
    const LayoutAnimHandle failed = manager->Create(0, 0, 0, 99);
    ASSERT_NE(failed, 0u);
    EXPECT_EQ(LayoutAnim::FromHandle(failed)->sceneInstance, nullptr);
    EXPECT_EQ(LayoutAnim::IsFinished(failed), 1);
    Pool().nextSearchIndex = 0;
    EXPECT_NE(manager->Create(0, 0, 0, 0), failed);

    LayoutAnimHandle unlinked = 0;
    manager->RecreateUnlinked(&unlinked, 0);
    ASSERT_NE(unlinked, 0u);
    EXPECT_EQ(LayoutAnim::FromHandle(unlinked)->playerMask, 2);
    EXPECT_EQ(Pool().list3D.next, LayoutAnim::FromHandle(unlinked));
    const int32_t live = Pool().liveCount;
    LayoutAnim::Release(&unlinked);
    Pool().PurgeReleased(&Pool().list3D);
    EXPECT_EQ(Pool().liveCount, live - 1);
    EXPECT_EQ(Pool().list3D.next, nullptr);
}

TEST_F(LayoutAnimPoolTest, CreateResetsTheRecordButKeepsCallerValues) {
    LayoutAnim* record = Pool().CreateFromLayoutData(tree.data(), nullptr, 0);
    ASSERT_NE(record, nullptr);
    record->frameAfterLoop = 4.0f;
    record->fadeValue = 0.5f;
    record->colour = 0x11223344u;
    record->flags = LayoutAnimFlag::Hidden | LayoutAnimFlag::Release;
    record->frame = 9.0f;
    Pool().Update();
    Pool().nextSearchIndex = 0;
    LayoutAnim* again = Pool().CreateFromLayout(nullptr, nullptr, 0); // null layout object: no scene, no crash
    ASSERT_EQ(again, record);
    EXPECT_EQ(again->sceneInstance, nullptr);
    EXPECT_EQ(again->flags, 0u);
    EXPECT_EQ(again->frame, 0.0f);
    EXPECT_EQ(again->patternFrame, -1.0f);
    EXPECT_EQ(again->sheetId, -1);
    EXPECT_EQ(again->layer, 2);
    EXPECT_EQ(again->offset[3], 1.0f);
    EXPECT_EQ(again->frameAfterLoop, 4.0f);
    EXPECT_EQ(again->fadeValue, 0.5f);
    EXPECT_EQ(again->colour, 0x11223344u);
}

struct AdvanceCase {
    const char* name;
    uint32_t flags;
    float frame;
    float speed;
    float rangeEnd;
    float loopStart;
    float loopEnd;
    float frameAfterLoop;
    float expectedFrame;
    uint32_t expectedFlags;
};

TEST_F(LayoutAnimPoolTest, AdvanceMovesTheFrameByItsPlayMode) {
    using namespace LayoutAnimFlag;
    const AdvanceCase cases[] = {
        {"range stop", 0, 8.0f, 5.0f, 10.0f, 0, 0, -1, 10.0f, 0},
        {"reverse stops at 0", Reverse, 2.0f, 5.0f, -1.0f, 0, 0, -1, 0.0f, Reverse},
        {"reverse stops at the range end", Reverse, 6.0f, 5.0f, 3.0f, 0, 0, -1, 3.0f, Reverse},
        {"unbounded forward", 0, 100.0f, 1.0f, -1.0f, 0, 0, -1, 101.0f, 0},
        {"loop drops the overshoot", Loop, 9.5f, 1.0f, -1.0f, 3.0f, 10.0f, -1, 3.0f, Loop},
        {"loop reverse", Loop | Reverse, 4.5f, 1.0f, -1.0f, 9.0f, 4.0f, -1, 9.0f, Loop | Reverse},
        {"stop at loop end hides", StopAtLoopEnd, 10.0f, 1.0f, -1.0f, 0.0f, 10.0f, -1.0f, 0.0f, Paused | Hidden},
        {"stop at loop end holds", StopAtLoopEnd, 10.0f, 1.0f, -1.0f, 0.0f, 10.0f, 7.0f, 7.0f, Paused},
        {"paused keeps the frame", Paused, 5.0f, 1.0f, -1.0f, 0, 0, -1, 5.0f, Paused},
        {"negative frame pushed as 0", Paused, -5.0f, 1.0f, -1.0f, 0, 0, -1, 0.0f, Paused},
        {"huge frame clamped", Paused, 3.0e9f, 1.0f, -1.0f, 0, 0, -1, 3.0e9f, Paused},
    };
    for (const AdvanceCase& c : cases) {
        LayoutAnim* record = Pool().CreateFromLayoutData(tree.data(), nullptr, 0);
        ASSERT_NE(record, nullptr) << c.name;
        record->flags = c.flags;
        record->frame = c.frame;
        record->speed = c.speed;
        record->rangeEnd = c.rangeEnd;
        record->loopStart = c.loopStart;
        record->loopEnd = c.loopEnd;
        record->frameAfterLoop = c.frameAfterLoop;
        LayoutAnim::Advance(record);
        EXPECT_EQ(record->frame, c.expectedFrame) << c.name;
        EXPECT_EQ(record->flags, c.expectedFlags) << c.name;
        record->flags |= Release;
    }
    Pool().Update();
    EXPECT_EQ(Pool().liveCount, 0);

    LayoutAnim* nanFrame = Pool().CreateFromLayoutData(tree.data(), nullptr, 0);
    nanFrame->flags = Paused;
    nanFrame->frame = std::numeric_limits<float>::quiet_NaN();
    LayoutAnim::Advance(nanFrame); // pushed as time 0
    const auto* node = static_cast<const LayoutNode*>(nanFrame->sceneInstance->GetEmitter());
    EXPECT_EQ(node->GetTrack(0).time, 0);
}

TEST_F(LayoutAnimPoolTest, AdvancePushesTheFrameToEveryNodeOfTheTree) {
    LayoutAnim* record = Pool().CreateFromLayoutData(tree.data(), nullptr, 0);
    ASSERT_NE(record, nullptr);
    EffectNode* root = record->sceneInstance;
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetFirstChild(), nullptr);
    record->frame = 4.0f; // then + speed 1
    record->patternFrame = 2.0f;
    record->flags = LayoutAnimFlag::Offset;
    record->offset[0] = 1000.0f;
    LayoutAnim::Advance(record);
    for (EffectNode* node = root; node != nullptr; node = LayoutAnim::NextNode(root, node)) {
        const auto* drawable = static_cast<const LayoutNode*>(node->GetEmitter());
        EXPECT_EQ(drawable->GetTrack(0).time, int64_t{5} << 32);
        EXPECT_EQ(drawable->GetTrack(3).time, int64_t{2} << 32);
        EXPECT_NE(drawable->GetNodeFlags() & LayoutNodeFlag::kPaused, 0u);
    }
    // Step keys at 0 and 10: at frame 5 the position is the first key's, moved by the offset.
    float position[4];
    LayoutAnim::GetPosition(LayoutAnim::ToHandle(record), position);
    EXPECT_FLOAT_EQ(position[0], 100.0f + 1000.0f);
    EXPECT_FLOAT_EQ(position[1], 50.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f + 1.0f);
    EXPECT_EQ(LayoutAnim::HitTest(LayoutAnim::ToHandle(record), 1100.0f + 9.0f, 50.0f), 1);
    EXPECT_EQ(LayoutAnim::HitTest(LayoutAnim::ToHandle(record), 1100.0f + 15.0f, 50.0f), 0);
    LayoutAnim::Hide(LayoutAnim::ToHandle(record));
    EXPECT_EQ(LayoutAnim::HitTest(LayoutAnim::ToHandle(record), 1109.0f, 50.0f), 1); // Hidden is not consulted
    float none[4] = {9, 9, 9, 9};
    LayoutAnim::GetPosition(~LayoutAnimHandle{0}, none);
    EXPECT_EQ(none[0], 0.0f);
}

struct OneShotCase {
    int32_t lifetime;
    bool keep;
    int expectedUpdates; // updates until released; 0 = still alive after 120
};

TEST_F(LayoutAnimPoolTest, OneShotsEndByLifetimeOrWhenTheirTracksHaveEnded) {
    const OneShotCase cases[] = {{90, false, 90}, {90, true, 90}, {0, false, 31}, {0, true, 0}};
    for (const OneShotCase& c : cases) {
        const LayoutAnimHandle handle = manager->CreateOneShot(0, 0, 0, 0); // 30-frame tracks
        ASSERT_NE(handle, 0u);
        LayoutAnim* record = LayoutAnim::FromHandle(handle);
        record->lifetime = c.lifetime;
        if (c.keep) {
            record->flags |= LayoutAnimFlag::Keep;
        }
        int released = 0;
        for (int update = 1; update <= 120 && released == 0; ++update) {
            Pool().Update();
            if (record->sceneInstance == nullptr) {
                released = update;
            }
        }
        EXPECT_EQ(released, c.expectedUpdates) << c.lifetime << " " << c.keep;
        if (released == 0) {
            record->flags = LayoutAnimFlag::Release;
            Pool().Update();
        }
    }
    EXPECT_EQ(Pool().liveCount, 0);
}

TEST_F(LayoutAnimPoolTest, IsFinishedFollowsHiddenRangesAndTheRememberedEndFrame) {
    using namespace LayoutAnimFlag;
    EXPECT_EQ(LayoutAnim::IsFinished(0), 1);
    const LayoutAnimHandle handle = manager->Create(0, 0, 0, 0);
    LayoutAnim* record = LayoutAnim::FromHandle(handle);
    EXPECT_EQ(LayoutAnim::IsFinished(handle), 0);
    record->flags |= Hidden;
    EXPECT_EQ(LayoutAnim::IsFinished(handle), 1);
    record->flags |= UpdateWhenHidden;
    EXPECT_EQ(LayoutAnim::IsFinished(handle), 0);
    record->flags &= ~(Hidden | UpdateWhenHidden);

    int updates = 0;
    while (LayoutAnim::IsFinished(handle) == 0 && updates < 100) {
        Pool().Update();
        ++updates;
    }
    EXPECT_EQ(updates, 30); // tracks of 30 frames
    EXPECT_NE(record->flags & Finished, 0u);
    EXPECT_EQ(record->finalFrame, 30.0f);
    record->frame = 12.0f; // sought back below the end: playing again until it gets there
    EXPECT_EQ(LayoutAnim::IsFinished(handle), 0);
    record->frame = 30.0f;
    EXPECT_EQ(LayoutAnim::IsFinished(handle), 1);

    LayoutAnim::SeekRange(handle, 5.0f, 8.0f);
    EXPECT_EQ(LayoutAnim::IsFinished(handle), 0);
    for (int i = 0; i < 3; ++i) {
        Pool().Update();
    }
    EXPECT_EQ(record->frame, 8.0f);
    EXPECT_EQ(LayoutAnim::IsFinished(handle), 1);
}

TEST_F(LayoutAnimPoolTest, PerHandleOperationsWriteTheRecord) {
    using namespace LayoutAnimFlag;
    const LayoutAnimHandle handle = manager->Create(5, 0, 0, 0);
    LayoutAnim* record = LayoutAnim::FromHandle(handle);
    EXPECT_EQ(record->playerMask, 0); // player type 5 is drawn for nobody
    LayoutAnim::SetLoop(handle, true, 2.0f, 9.0f);
    EXPECT_EQ(record->flags, Loop);
    EXPECT_EQ(record->frame, 2.0f);
    LayoutAnim::PlayOnce(handle, 1.0f, 4.0f, -1.0f);
    EXPECT_EQ(record->flags, StopAtLoopEnd);
    EXPECT_EQ(record->loopEnd, 4.0f);
    LayoutAnim::SetVisible(handle, false);
    EXPECT_FALSE(LayoutAnim::IsVisible(handle));
    LayoutAnim::SetVisible(handle, true);
    EXPECT_TRUE(LayoutAnim::IsVisible(handle));
    LayoutAnim::SetOffset(handle, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(record->offset[3], 0.0f);
    LayoutAnim::SetReverse(handle, true);
    LayoutAnim::SetLayer(handle, 7);
    LayoutAnim::SetPatternFrame(handle, 3.0f);
    EXPECT_EQ(record->flags, StopAtLoopEnd | Offset | Reverse);
    EXPECT_EQ(record->layer, 7);
    EXPECT_EQ(record->patternFrame, 3.0f);
    EXPECT_FALSE(LayoutAnim::IsVisible(0));
    LayoutAnim::Hide(0); // nothing
}

TEST_F(LayoutAnimPoolTest, ReleasesAfterTerminateOnlyZeroTheHolders) {
    LayoutAnimHandle held = manager->Create(0, 0, 0, 0);
    ASSERT_NE(held, 0u);
    manager->Terminate();
    EXPECT_EQ(manager->GetPool(), nullptr);
    EXPECT_EQ(manager->Create(0, 0, 0, 0), 0u);
    LayoutAnim::Release(&held); // the record's pool is gone: no write into it
    EXPECT_EQ(held, 0u);
    LayoutAnimHandle unlinked = 5;
    manager->RecreateUnlinked(&unlinked, 0);
    EXPECT_EQ(unlinked, 0u);
}

// ---- drawing ----------------------------------------------------------------------------------------

class LayoutAnimDrawTest : public LayoutModuleTest {};

TEST_F(LayoutAnimDrawTest, DrawQueuesTheVisibleAnimationsOfTheLayerModeAndPlayer) {
    using namespace LayoutAnimFlag;
    RecordingDrawContext recorder;
    const LayoutAnimHandle plain = manager->Create(2, 0, 1, 0);     // both players; one node
    const LayoutAnimHandle separate = manager->Create(0, 0, 1, 1);  // player 1
    const LayoutAnimHandle hidden = manager->Create(2, 0, 1, 0);
    const LayoutAnimHandle nobody = manager->Create(5, 0, 1, 0);
    const LayoutAnimHandle noScene = manager->Create(2, 0, 1, 42);
    const LayoutAnimHandle otherLayer = manager->Create(2, 0, 1, 0);
    ASSERT_NE(LayoutAnim::FromHandle(plain)->sceneInstance, nullptr);
    LayoutAnim::FromHandle(separate)->flags |= SeparatePass;
    LayoutAnim::Hide(hidden);
    LayoutAnim::SetLayer(otherLayer, 5);
    (void)nobody;
    (void)noScene;
    Pool().Update();

    struct DrawCase {
        int32_t playerType;
        int32_t layer;
        int32_t mode;
        int expectedDraws;
    };
    const DrawCase cases[] = {
        {0, 2, 0, 2}, {0, 2, 1, 1}, {0, 2, 2, 1}, {1, 2, 0, 1}, {2, 2, 0, 2}, {5, 2, 0, 0}, {0, 5, 0, 1}, {1, 9, 0, 0},
    };
    for (const DrawCase& c : cases) {
        recorder.Clear();
        Pool().Draw(recorder.context, c.playerType, c.layer, c.mode);
        EXPECT_EQ(recorder.Count(PacketOpcode::DrawUser), c.expectedDraws)
            << c.playerType << " " << c.layer << " " << c.mode;
        EXPECT_EQ(Pool().drawList->Count(), 0);
    }
    // A masked draw with an empty mask set: the masked technique goes to the masked record, no texture is bound.
    Vantor::TexturePack* emptyMask = Vantor::TexturePack::Create();
    ASSERT_NE(emptyMask, nullptr);
    LayoutAnim::FromHandle(plain)->flags |= Masked;
    Pool().maskTextures = emptyMask;
    Pool().maskTextureSlot = 1;
    Pool().maskedTechnique = 7;
    recorder.Clear();
    Pool().Draw(recorder.context, 0, 2, 0);
    EXPECT_EQ(recorder.Count(PacketOpcode::DrawUser), 2);
    EXPECT_EQ(recorder.Count(PacketOpcode::SetShaderResource), 0);
    const auto* masked = static_cast<const LayoutNode*>(LayoutAnim::FromHandle(plain)->sceneInstance->GetEmitter());
    EXPECT_EQ(masked->GetTechniqueId(0), 7);
    const auto* unmasked = static_cast<const LayoutNode*>(LayoutAnim::FromHandle(separate)->sceneInstance->GetEmitter());
    EXPECT_NE(unmasked->GetTechniqueId(0), 7);
    Pool().maskTextures = nullptr;
    Vantor::TexturePack::Destroy(emptyMask);

    int32_t modes[3] = {-1, -1, -1};
    SpriteRenderer::GetInstance().GetDepthModes(modes);
    EXPECT_EQ(modes[0], 0);
    EXPECT_EQ(modes[2], 4);
}

TEST_F(LayoutAnimDrawTest, DrawSizesTheScreenByTheAspectMode) {
    Vantor::Application& application = *Vantor::Application::GetInstance();
    RecordingDrawContext recorder;
    const std::pair<int32_t, float> cases[] = {{1, 960.0f}, {3, 1152.0f}, {2, 1280.0f}, {0, 1280.0f}};
    for (const auto& [mode, width] : cases) {
        application.SetAspectMode(0, mode);
        Pool().Draw(recorder.context, 0, 2, 0);
        float screen[4];
        SpriteRenderer::GetInstance().GetScreen(screen);
        EXPECT_FLOAT_EQ(screen[0], width) << mode;
        EXPECT_EQ(screen[1], 720.0f);
    }
    application.SetAspectMode(0, 0);
}

TEST_F(LayoutAnimDrawTest, Draw3DDrawsOnlyLayerTwoOfTheThreeDList) {
    RecordingDrawContext recorder;
    Pool().Draw3D(recorder.context, 0); // empty list: nothing
    EXPECT_EQ(recorder.Count(PacketOpcode::DrawUser), 0);
    LayoutAnim* onLayer2 = Pool().CreateFromLayoutData(tree.data(), nullptr, 1);
    LayoutAnim* onLayer5 = Pool().CreateFromLayoutData(tree.data(), nullptr, 1);
    for (LayoutAnim* record : {onLayer2, onLayer5}) {
        // Moved from the persistent list to the 3D list.
        Pool().persistentList.next = record->next;
        record->next = Pool().list3D.next;
        Pool().list3D.next = record;
        record->playerMask = 1;
    }
    onLayer5->layer = 5;
    const Matrix44 before = recorder.context.viewState.view;
    recorder.context.viewState.matrixDirty = 0;
    Pool().Draw3D(recorder.context, 0);
    EXPECT_EQ(recorder.Count(PacketOpcode::DrawUser), 1);
    EXPECT_EQ(recorder.context.viewState.view, before);
    EXPECT_EQ(recorder.context.viewState.world, Matrix44::Identity());
    EXPECT_EQ(recorder.context.viewState.matrixDirty & 0x13u, 0x13u);
}

} // namespace
} // namespace Vantor::Velk
