#include "game/resource/form/FormPlayer.h"

#include "game/resource/FormBinding.h"
#include "game/resource/form/FormDrawLayer.h"
#include "game/resource/form/FormGlobalState.h"
#include "game/resource/form/FormServices.h"
#include "game/resource/form/track/AnimationTrack.h"
#include "game/resource/form/track/BgTrack.h"
#include "game/resource/form/track/EffectTrack.h"
#include "game/resource/form/track/ManualCameraTrack.h"
#include "game/resource/form/TimelineTrack.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineTestSupport.h"

#include "engine/core/Matrix44.h"
#include "engine/graphics/DrawContext.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Records every request; a file arrives when the test delivers it (parsed from its registered text).
class FormPlayerTestLoader : public FormLoader {
public:
    FormPlayerTestLoader() { FormSet::SetLoader(this); }
    ~FormPlayerTestLoader() override { FormSet::SetLoader(nullptr); }

    int32_t Request(FormResource& resource, const std::string& path) override {
        requests.push_back(path);
        m_pending[&resource] = path;
        m_arrived.erase(&resource); // a new resource at the address of an old one
        return 0;
    }
    int32_t Poll(FormResource& resource) override { return m_arrived.count(&resource) != 0 ? 1 : 0; }

    void DeliverAll() {
        for (const auto& [resource, path] : m_pending) {
            const std::string& text = files[path];
            resource->Parse(text.data(), text.size());
            m_arrived.insert({resource, true});
        }
        m_pending.clear();
    }

    std::vector<std::string> requests;
    std::map<std::string, std::string> files;

private:
    std::map<FormResource*, std::string> m_pending;
    std::map<FormResource*, bool> m_arrived;
};

// The track of movie lines in these tests: counts updates and draws, can hold readiness back.
class FormPlayerTestTrack : public TimelineTrack {
public:
    static inline int32_t readyAnswer = 1;
    static inline std::vector<std::string> log;

    int32_t IsReady(int32_t, int32_t soFar) override { return readyAnswer != 0 ? soFar : 0; }
    void Update(const FormResource* resource, FrameTime frame, const FormPlacement& placement) override {
        TimelineTrack::Update(resource, frame, placement);
        log.push_back("update " + std::to_string(frame.frames));
    }
    void Draw(Kestra::EmDrawContext& context, const FormResource*, const FormPlacement&) override {
        log.push_back("draw");
        drawnLayer = context.commandContext.GetState().layer;
        drawnDepth = context.commandContext.GetStackDepth();
        context.viewState.world.m[3][0] = 77.0f; // restored by the form
    }
    static inline uint32_t drawnLayer = 0;
    static inline uint32_t drawnDepth = 0;
    void Reset(int32_t index) override { log.push_back("reset " + std::to_string(index)); }
    void GetAttachMatrix(Matrix44& matrix, int32_t, int32_t, const std::string& name) override {
        log.push_back("attach " + name);
        if (name == "hand" && attachValue != 0.0f) {
            matrix.m[3][0] = attachValue;
        }
    }
    static inline float attachValue = 0.0f;
    void SetPart(const std::string& part, const std::string& variant) override {
        log.push_back("part " + part + variant);
    }
    void UseCarriedTransform(int32_t flag) override { log.push_back("carried " + std::to_string(flag)); }
};

std::string FormPlayerTestForm(int32_t end) {
    return TestSupport::TimelineDocument(TestSupport::TimelineLineXml(
        "m", "Movie", "<MovieInfo><Start>0</Start><End>" + std::to_string(end) + "</End></MovieInfo>"));
}

class FormPlayerTest : public ::testing::Test {
protected:
    FormPlayerTest() {
        FormInstance::SetTrackMaker(10, [] { return std::make_unique<FormPlayerTestTrack>(); });
        FormPlayerTestTrack::readyAnswer = 1;
        FormPlayerTestTrack::log.clear();
        loader.files["a.xml"] = FormPlayerTestForm(100);
        loader.files["b.xml"] = FormPlayerTestForm(40);
        loader.files["c.xml"] = FormPlayerTestForm(900);
    }
    ~FormPlayerTest() override { FormInstance::SetTrackMaker(10, nullptr); }

    // Loads the files into their groups, delivers them and polls until ready.
    void LoadReady(const std::vector<std::pair<std::string, int32_t>>& files) {
        std::string label;
        for (const auto& [file, group] : files) {
            player.Load(label, file, group);
        }
        player.Rebind();
        loader.DeliverAll();
        for (int32_t poll = 0; poll < 10 && player.IsReady() == 0; ++poll) {
        }
        ASSERT_EQ(1, player.IsReady());
    }

    FormPlayerTestLoader loader;
    FormPlayer player;
};

TEST_F(FormPlayerTest, LoadingGroupsLabelsAndDuplicates) {
    std::string label;
    EXPECT_EQ(1, player.Load(label, "a.xml", 0)); // no group 0 yet: a new group
    EXPECT_EQ("a.xml", label);
    EXPECT_EQ(0, player.Load(label, "a.xml", 0)); // same label in the same group
    EXPECT_EQ(1, player.Load(label, "a.xml", 5)); // another (new) group
    EXPECT_EQ(1, player.Load(label, "b.xml", 0));
    EXPECT_EQ(1, player.Load(label, "", 0)); // nothing added
    EXPECT_EQ(2, player.GroupCount());
    EXPECT_EQ(2, player.FormCount(0));
    EXPECT_EQ(1, player.FormCount(1));
    EXPECT_EQ(-1, player.FormCount(7));
    EXPECT_EQ((std::vector<std::string>{"a.xml", "a.xml", "b.xml"}), loader.requests);
    EXPECT_EQ(1, player.GetFormSet()->FindForm("b.xml", 0));
    EXPECT_EQ(-1, player.GetFormSet()->FindForm("", 0));
    player.UnloadGroup(0);
    EXPECT_EQ(0, player.FormCount(0));
    EXPECT_EQ(2, player.GroupCount());
}

TEST_F(FormPlayerTest, ReadinessWaitsForTheFilesAndTheTracksInOrder) {
    std::string label;
    player.Load(label, "a.xml", 0);
    player.Load(label, "b.xml", 0);
    player.Rebind();
    EXPECT_EQ(0, player.IsReady()); // nothing arrived
    loader.DeliverAll();
    EXPECT_EQ(0, player.IsReady()); // first form: tracks built now, seen ready next poll
    FormPlayerTestTrack::readyAnswer = 0;
    EXPECT_EQ(0, player.IsReady());
    EXPECT_EQ(0, player.IsReady());
    FormPlayerTestTrack::readyAnswer = 1;
    EXPECT_EQ(0, player.IsReady()); // the second form builds its tracks
    EXPECT_EQ(1, player.IsReady());
    // The one-time set-up: tracks reset, lengths computed.
    EXPECT_EQ((std::vector<std::string>{"reset 0", "reset 0"}), FormPlayerTestTrack::log);
    FrameTime length;
    player.GetLength(length, -1);
    EXPECT_EQ(100.0f, length.frames);
    player.GetLength(length, 1);
    EXPECT_EQ(40.0f, length.frames);
    EXPECT_EQ(1, player.IsReady());
    EXPECT_EQ(2u, FormPlayerTestTrack::log.size()); // no second reset
}

TEST_F(FormPlayerTest, AdvanceEndsLoopsStopsAndPauses) {
    LoadReady({{"a.xml", 0}, {"c.xml", 1}});
    FrameTime frame;
    player.SetFrame(FrameTime(98.5f), -1);
    EXPECT_EQ(0, player.Advance(0));
    player.GetFrame(frame, -1);
    EXPECT_EQ(99.5f, frame.frames);
    EXPECT_EQ(1, player.Advance(0));
    player.GetFrame(frame, -1);
    EXPECT_EQ(99.0f, frame.frames);
    EXPECT_EQ(1, player.IsFinished());
    EXPECT_EQ(1, player.Advance(0));

    player.ChangeGroup(1, 0);
    player.SetLoop(212.0f, 830.0f);
    player.SetFrame(FrameTime(829.5f), -1);
    EXPECT_EQ(0, player.Advance(0));
    player.GetFrame(frame, -1);
    EXPECT_EQ(212.5f, frame.frames);
    EXPECT_EQ(1, player.HasLooped());

    player.SetStopped(1);
    EXPECT_EQ(0, player.Advance(0));
    player.GetFrame(frame, -1);
    EXPECT_EQ(212.5f, frame.frames);
    EXPECT_EQ(0, player.HasLooped());
    player.SetStopped(0);

    FormTrackService tracks;
    FormStopFrame::GetInstance()->active = 1;
    EXPECT_EQ(1, player.Advance(1)); // honoured: the same frame again
    player.GetFrame(frame, -1);
    EXPECT_EQ(212.5f, frame.frames);
    EXPECT_EQ(0, player.Advance(0)); // not honoured: advances
    player.GetFrame(frame, -1);
    EXPECT_EQ(213.5f, frame.frames);
    FormStopFrame::GetInstance()->Reset();
    EXPECT_EQ(-1.0f, FormStopFrame::GetInstance()->GetStopFrame().frames);
    EXPECT_EQ(0, player.Advance(1)); // released: advances again
    player.GetFrame(frame, -1);
    EXPECT_EQ(214.5f, frame.frames);
}

TEST_F(FormPlayerTest, ChangeGroupToTheCurrentGroupNeedsForce) {
    LoadReady({{"a.xml", 0}, {"b.xml", 1}});
    player.SetFrame(FrameTime(30.0f), -1);
    player.ChangeGroup(0, 0);
    FrameTime frame;
    player.GetFrame(frame, -1);
    EXPECT_EQ(30.0f, frame.frames);
    player.ChangeGroup(0, 1);
    player.GetFrame(frame, -1);
    EXPECT_EQ(0.0f, frame.frames);
    player.ChangeGroup(9, 1); // no such group
    EXPECT_EQ(0, player.GetCurrentGroup());
    player.ChangeGroup(1, 0);
    EXPECT_EQ(1, player.GetCurrentGroup());
    player.GetLength(frame, -1);
    EXPECT_EQ(40.0f, frame.frames);
}

TEST_F(FormPlayerTest, DrawsVisibleFormsAndSendsToTracks) {
    LoadReady({{"a.xml", 0}, {"b.xml", 0}});
    Kestra::EmDrawContext context;
    FormPlayerTestTrack::log.clear();
    EXPECT_EQ(2, player.Draw(context));
    player.SetVisible(1, 0);
    EXPECT_EQ(1, FormPlayer::GetGroupVisible(&player));
    EXPECT_EQ(2, player.Draw(context));
    player.SendToTracks(0, "lear", "_default"); // visible forms only
    EXPECT_EQ((std::vector<std::string>{"draw", "draw", "draw", "part lear_default"}), FormPlayerTestTrack::log);
    FormPlayer::SetGroupVisible(&player, 0);
    EXPECT_EQ(0, FormPlayer::GetGroupVisible(&player));
    FormPlayer::SetGroupVisible(nullptr, 1);
    EXPECT_EQ(0, FormPlayer::GetGroupVisible(nullptr));
    player.UnloadAll();
    EXPECT_EQ(0, player.Draw(context));
}

TEST_F(FormPlayerTest, EachLineDrawsInItsLayerAndTheContextIsRestored) {
    LoadReady({{"a.xml", 0}});
    Kestra::EmDrawContext context;
    context.commandContext.SetLayer(3);
    EXPECT_EQ(1, player.Draw(context));
    EXPECT_EQ(14u, FormPlayerTestTrack::drawnLayer); // a movie line: base 12 + 2 without a draw layer
    EXPECT_EQ(1u, FormPlayerTestTrack::drawnDepth);
    EXPECT_EQ(0u, context.commandContext.GetStackDepth());
    EXPECT_EQ(0.0f, context.viewState.world.m[3][0]);
    FormDrawLayer drawLayer;
    drawLayer.SetState(30);
    player.Draw(context);
    EXPECT_EQ(32u, FormPlayerTestTrack::drawnLayer);
    EXPECT_EQ(10, drawLayer.GetLastType());
}

// Group 0's form: a manual camera, a character, an effect line and the effect background line;
// group 1's: the same camera and character names at other line indexes.
class FormPlayerCarryTest : public FormPlayerTest {
protected:
    FormPlayerCarryTest() {
        using TestSupport::TimelineLineXml;
        loader.files["first.xml"] = TestSupport::TimelineDocument(
            TimelineLineXml("cam", "ManualCamera", "") + TimelineLineXml("hero", "Animation", "") +
            TimelineLineXml("fx", "Effect", "") + TimelineLineXml("plain", "Bg", "") +
            TimelineLineXml("BG-kestra01", "Bg",
                            "<BgInfo><Start>0</Start><End>9</End></BgInfo>"
                            "<BgInfo><Start>10</Start><End>20</End><Path>bg/sky.emb</Path>"
                            "<FogEnable>1</FogEnable><FogSky><Enable>1</Enable><Near>3.5</Near></FogSky></BgInfo>"));
        loader.files["second.xml"] = TestSupport::TimelineDocument(
            TimelineLineXml("m", "Movie", "<MovieInfo><Start>0</Start><End>50</End></MovieInfo>") +
            TimelineLineXml("hero", "Animation", "") + TimelineLineXml("cam", "ManualCamera", ""));
        LoadReady({{"first.xml", 0}, {"second.xml", 1}});
    }
    template <class Track> Track* TrackOf(int32_t group, int32_t line) {
        FormSet::Group* forms = player.GetFormSet()->GetGroup(group);
        return dynamic_cast<Track*>(forms->front().instance->GetTrack(line));
    }
};

TEST_F(FormPlayerCarryTest, ChangingGroupsCarriesCameraAndMotionByLineName) {
    ManualCameraTrack* oldCamera = TrackOf<ManualCameraTrack>(0, 0);
    AnimationTrack* oldHero = TrackOf<AnimationTrack>(0, 1);
    ASSERT_NE(nullptr, oldCamera);
    ASSERT_NE(nullptr, oldHero);
    oldCamera->savedCamera.fieldOfView = 40.0f;
    oldHero->ownMotion.slot = 3;
    oldHero->hasCarriedMotion = true; // dropped when it hands its state on
    player.ChangeGroup(1, 0);
    EXPECT_EQ(1, player.GetCurrentGroup());
    ManualCameraTrack* newCamera = TrackOf<ManualCameraTrack>(1, 2);
    AnimationTrack* newHero = TrackOf<AnimationTrack>(1, 1);
    ASSERT_NE(nullptr, newCamera);
    ASSERT_NE(nullptr, newHero);
    EXPECT_EQ(1, newCamera->carried);
    EXPECT_EQ(40.0f, newCamera->carriedCamera.fieldOfView);
    EXPECT_EQ(10000.0f, newCamera->carriedCamera.farClip);
    EXPECT_TRUE(newHero->hasCarriedMotion);
    EXPECT_EQ(3, newHero->carriedMotion.slot);
    EXPECT_FALSE(oldHero->hasCarriedMotion);
    // Back again: the group-1 tracks hand on what they hold (their defaults).
    player.ChangeGroup(0, 0);
    EXPECT_EQ(27.0f, oldCamera->carriedCamera.fieldOfView);
    EXPECT_EQ(-1, oldHero->carriedMotion.slot);
    // The current group without force changes nothing.
    oldCamera->carried = 0;
    player.ChangeGroup(0, 0);
    EXPECT_EQ(0, oldCamera->carried);
    player.ChangeGroup(0, 1); // forced: carried from itself
    EXPECT_EQ(1, oldCamera->carried);
}

TEST_F(FormPlayerCarryTest, TrackParamsCarriedTransformAndTheEffectBackground) {
    player.SetTrackParam(2, 2.5f);
    EXPECT_EQ(2.5f, TrackOf<EffectTrack>(0, 2)->multiplier);
    player.SetTrackParam(1, 3.0f); // not an Effect line
    player.SetTrackParam(40, 3.0f);
    EXPECT_EQ(2.5f, TrackOf<EffectTrack>(0, 2)->multiplier);

    // Only the first track of the group's first form is told.
    AnimationTrack* hero = TrackOf<AnimationTrack>(1, 1);
    hero->UseCarriedTransform(1);
    FormPlayerTestTrack::log.clear();
    player.DropCarriedTransform(1); // group 1's first track is its movie line
    EXPECT_EQ((std::vector<std::string>{"carried 0"}), FormPlayerTestTrack::log);
    EXPECT_EQ(1, hero->useCarriedTransform);
    player.ChangeGroup(1, 0);
    FormPlayerTestTrack::log.clear();
    player.DropCarriedTransform(-1); // the current group
    player.DropCarriedTransform(7);  // no such group
    EXPECT_EQ((std::vector<std::string>{"carried 0"}), FormPlayerTestTrack::log);

    std::shared_ptr<BgResourceEntry> background;
    player.GetEffectBackground(background); // group 0's form is the first with an instance
    ASSERT_NE(nullptr, background); // the line without a path holds no background
    EXPECT_EQ(1, background->keyIndex);
    EXPECT_EQ("bg/sky.emb", background->info.Path);
    EXPECT_EQ(1, background->info.FogEnable);
    EXPECT_EQ(3.5f, background->info.Fogs[1].Near);
    EXPECT_EQ(0, background->info.Fogs[0].Enable);
    ASSERT_NE(nullptr, background->document);
    FormPlayer empty;
    empty.GetEffectBackground(background);
    EXPECT_EQ(nullptr, background);
}

TEST_F(FormPlayerTest, AttachPointsComeFromTheFirstVisibleFormThatKnowsThem) {
    LoadReady({{"a.xml", 0}, {"b.xml", 0}});
    FormPlayerTestTrack::log.clear();
    Matrix44 matrix = Matrix44::Identity();
    player.FindAttachMatrix(matrix, 0, "hand"); // no track knows it: every visible form asked
    EXPECT_EQ(Matrix44::Identity(), matrix);
    EXPECT_EQ((std::vector<std::string>{"attach hand", "attach hand"}), FormPlayerTestTrack::log);
    FormPlayerTestTrack::log.clear();
    FormPlayerTestTrack::attachValue = 3.0f;
    player.SetVisible(0, 0);
    player.FindAttachMatrix(matrix, 0, "hand"); // the hidden first form is skipped
    EXPECT_EQ(3.0f, matrix.m[3][0]);
    EXPECT_EQ((std::vector<std::string>{"attach hand"}), FormPlayerTestTrack::log);
    FormPlayerTestTrack::attachValue = 0.0f;
}

TEST_F(FormPlayerTest, TracksTakeTheBindingsAndTheSwitches) {
    FormBindingSet bindings;
    bindings.Get(0, 0)->GetValues().names[0] = "KAB";
    player.SetBindings(bindings);
    LoadReady({{"a.xml", 0}});
    player.SetAvatarSwitch(1);
    player.SetTrackSwitch(1);
    std::shared_ptr<FormResource> resource;
    ASSERT_EQ(0, player.GetForm(0, resource));
    const FormInstance& instance = *player.GetFormSet()->groups[0][0].instance;
    TimelineTrack* track = instance.GetTrack(0);
    ASSERT_NE(nullptr, track);
    EXPECT_EQ("KAB", track->GetBindings()->Get(0, 0)->GetValues().names[0]);
    EXPECT_EQ(1, track->avatarSwitch);
    EXPECT_EQ(1, track->trackSwitch);
    bindings.Get(0, 0)->GetValues().names[0] = "changed";
    EXPECT_EQ("KAB", instance.GetBindings()->Get(0, 0)->GetValues().names[0]);
}

TEST(FormPlayerFadeTest, OpacityOfAnUncoveringFade) {
    FormPlayer player;
    Kestra::EmDrawContext context;
    EXPECT_EQ(-1.0f, player.DrawBlackOut(context)); // no fade
    player.StartFade(1, 30.0f, {0.0f, 0.0f, 0.0f, 0.0f});
    std::vector<float> opacities;
    for (int32_t frame = 0; frame <= 30; ++frame) {
        opacities.push_back(player.DrawBlackOut(context));
    }
    EXPECT_FLOAT_EQ(1.0f, opacities[0]);
    EXPECT_FLOAT_EQ(0.5f, opacities[15]);
    EXPECT_FLOAT_EQ(0.0f, opacities[30]);
    EXPECT_EQ(-1.0f, player.DrawBlackOut(context)); // cleared itself
    EXPECT_EQ(0, player.GetFormSet()->fadeActive);

    player.StartFade(0, 10.0f, {0.0f, 0.0f, 0.0f, 0.8f}); // covering: up to 0.8 and kept
    for (int32_t frame = 0; frame < 5; ++frame) {
        player.DrawBlackOut(context);
    }
    EXPECT_FLOAT_EQ(0.4f, player.DrawBlackOut(context));
    for (int32_t frame = 0; frame < 20; ++frame) {
        player.DrawBlackOut(context);
    }
    EXPECT_FLOAT_EQ(0.8f, player.DrawBlackOut(context));
    player.ClearFade();
    EXPECT_EQ(-1.0f, player.DrawBlackOut(context));
}

} // namespace
} // namespace Vantor::Velk
