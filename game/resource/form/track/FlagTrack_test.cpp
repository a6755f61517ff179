#include "game/resource/form/track/FlagTrack.h"

#include "game/resource/form/FormFlagRegistry.h"
#include "game/resource/form/FormGlobalState.h"
#include "game/resource/form/FormInstance.h"
#include "game/resource/form/FormServices.h"
#include "game/resource/form/track/AnimationTrack.h"
#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"
#include "game/resource/timeline/TimelineTestSupport.h"

#include "game/resource/FormBinding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::TimelineDocument;
using TestSupport::TimelineLineXml;

std::string FlagKey(int32_t start, const std::string& end, const std::string& type, const std::string& param1 = "",
                    const std::string& param2 = "") {
    std::string xml = "<FlagInfo><Start>" + std::to_string(start) + "</Start>";
    if (!end.empty()) {
        xml += "<End>" + end + "</End>";
    }
    return xml + "<Type>" + type + "</Type><Param1>" + param1 + "</Param1><Param2>" + param2 + "</Param2></FlagInfo>";
}

// Records every call with the frame or first parameter.
class RecordingFlagHandler : public FormFlagHandler {
public:
    explicit RecordingFlagHandler(std::vector<std::string>& log) : m_log(log) {}
    void Initialize(int32_t) override { m_log.push_back("initialize"); }
    void Finalize(int32_t) override { m_log.push_back("finalize"); }
    void OnBind(const Params& params) override { m_log.push_back("bind " + params[0]); }
    void Fire(const Params& params) override { m_log.push_back("fire " + params[0]); }
    void OnDraw(Kestra::EmDrawContext&, const Params& params) override { m_log.push_back("draw " + params[0]); }
    void OnUnbind(const Params& params) override { m_log.push_back("unbind " + params[0]); }
    std::string GetMergeKey(const FlagInfo&) override { return mergeKey; }
    void SaveMerge(const FlagInfo&, const FormMergeRecord& record) override {
        m_log.push_back("merge key " + std::to_string(record.keyIndex));
    }
    void Update(const Params&, FrameTime frame) override { m_log.push_back("update " + std::to_string(frame.frames)); }
    void SetBindings(const FormBindingSet&) override { m_log.push_back("bindings"); }

    std::string mergeKey;

private:
    std::vector<std::string>& m_log;
};

// One form over the XML text: its resource, an instance with its tracks built.
struct FlagForm {
    explicit FlagForm(const std::string& xml) : resource(std::make_shared<FormResource>()) {
        EXPECT_EQ(0, resource->Parse(xml.data(), xml.size()));
        instance.SetResource(resource);
        instance.InitActiveLines(*resource);
        instance.BuildTracks();
    }
    ~FlagForm() { instance.ClearTracks(); }
    FlagTrack& Track(int32_t line) { return *dynamic_cast<FlagTrack*>(instance.GetTrack(line)); }

    std::shared_ptr<FormResource> resource;
    FormInstance instance;
};

class FlagTrackTest : public ::testing::Test {
protected:
    FlagTrackTest() {
        handler = std::make_shared<RecordingFlagHandler>(log);
        FormFlagRegistry::GetInstance()->Set("test", handler);
    }

    // The log of the updates at each frame (with their frame in the log line of Update).
    std::vector<std::string> Play(FlagForm& form, std::initializer_list<float> frames) {
        log.clear();
        for (const float frame : frames) {
            form.instance.SetFrame(FrameTime(frame));
        }
        return log;
    }

    FormTrackService tracks;
    FormFlagHandlerService flags;
    std::vector<std::string> log;
    std::shared_ptr<RecordingFlagHandler> handler;
};

const std::string kAnimationLine = TimelineLineXml("Atk_0_0", "Animation",
                                                   "<AnimInfo><Start>0</Start><End>5</End></AnimInfo>"
                                                   "<AnimInfo><Start>5</Start><End>40</End></AnimInfo>");

TEST_F(FlagTrackTest, AKeyFiresOnEveryUpdateInsideItAndMergesAtItsFirstFrame) {
    handler->mergeKey = "Atk_0_0";
    FlagForm form(TimelineDocument(kAnimationLine + TimelineLineXml("F", "Flag", FlagKey(10, "12", "test", "a"))));
    EXPECT_EQ((std::vector<std::string>{"bind a", "bindings"}), log);
    ASSERT_EQ(1u, form.Track(1).GetEntries().size());

    EXPECT_EQ((std::vector<std::string>{"merge key 1", "update 10.000000", "fire a", "update 11.000000", "fire a"}),
              Play(form, {9.0f, 10.0f, 11.0f, 12.0f, 13.0f}));
    EXPECT_EQ((std::vector<std::string>{"merge key 1", "update 10.000000", "fire a", "update 10.500000", "fire a",
                                        "update 11.000000", "fire a"}),
              Play(form, {9.5f, 10.0f, 10.5f, 11.0f, 11.5f, 12.0f}));
    EXPECT_EQ((std::vector<std::string>{"update 10.500000", "fire a"}), Play(form, {10.5f}));

    Kestra::EmDrawContext context;
    log.clear();
    form.instance.Draw(context);
    EXPECT_EQ((std::vector<std::string>{"draw a"}), log);
    log.clear();
    form.instance.ClearTracks();
    EXPECT_EQ((std::vector<std::string>{"unbind a"}), log);
}

TEST_F(FlagTrackTest, KeysWithoutAnEndOrAHandlerStayInert) {
    FlagForm form(TimelineDocument(
        TimelineLineXml("F", "Flag", FlagKey(10, "", "test", "open") + FlagKey(20, "30", "unknown", "x"))));
    EXPECT_EQ((std::vector<std::string>{"bind open", "bindings"}), log);
    EXPECT_EQ(2u, form.Track(0).GetEntries().size());
    EXPECT_TRUE(Play(form, {10.0f, 10.5f, 11.0f, 20.0f, 25.0f}).empty());

    // A cleared registry leaves a bound key inert.
    FlagForm later(TimelineDocument(TimelineLineXml("F", "Flag", FlagKey(0, "5", "test", "b"))));
    log.clear();
    ClearFormFlagHandlers();
    EXPECT_EQ((std::vector<std::string>{"finalize"}), log);
    EXPECT_TRUE(Play(later, {1.0f, 2.0f}).empty());
    log.clear();
    later.instance.ClearTracks();
    EXPECT_TRUE(log.empty());
}

TEST_F(FlagTrackTest, AKeyAfterOneWithoutInformationStillFires) {
    // The line's first key has no record, so only the second key has an entry.
    FlagForm form(TimelineDocument(TimelineLineXml("F", "Flag", "")));
    form.instance.ClearTracks();
    TimelineData& data = *form.resource->GetData();
    ASSERT_EQ(0, data.AddKey("F", FrameTime(0.0f), FrameTime(5.0f)));
    ASSERT_EQ(0, data.AddKey("F", FrameTime(5.0f), FrameTime(8.0f)));
    FlagInfo info;
    info.Type = "test";
    info.Params[0] = "late";
    ASSERT_EQ(0, data.SetKeyInfo("F", FrameTime(5.0f), info));
    form.instance.BuildTracks();
    const std::vector<FlagTrack::Entry>& entries = form.Track(0).GetEntries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(1, entries[0].keyIndex);
    EXPECT_EQ((std::vector<std::string>{"update 5.000000", "fire late", "update 7.000000", "fire late"}),
              Play(form, {1.0f, 5.0f, 7.0f, 8.0f}));
    Kestra::EmDrawContext context;
    log.clear();
    form.instance.Draw(context);
    EXPECT_TRUE(log.empty()); // frame 8 is past the key
    form.instance.SetFrame(FrameTime(6.0f));
    log.clear();
    form.instance.Draw(context);
    EXPECT_EQ((std::vector<std::string>{"draw late"}), log);
}

TEST_F(FlagTrackTest, MergeSaveKeepsTheAnimationLinesMotionOfTheKey) {
    RegisterFormFlagHandlers();
    FlagForm form(TimelineDocument(kAnimationLine + TimelineLineXml("F", "Flag",
                                                                    FlagKey(10, "12", "merge_save", "Atk_0_0", "-x") +
                                                                        FlagKey(20, "22", "merge_load", "Atk_0_0"))));
    auto* animation = dynamic_cast<AnimationTrack*>(form.instance.GetTrack(0));
    ASSERT_NE(nullptr, animation);
    const std::vector<std::shared_ptr<void>> motions{std::make_shared<int>(1), std::make_shared<int>(2)};
    animation->mergeRecord.motions = &motions;
    Play(form, {10.0f, 11.0f, 20.0f, 21.0f});
    const FormMergeStore& store = *FormMergeStore::GetInstance();
    ASSERT_EQ(1u, store.Current().size());
    EXPECT_EQ(motions[1], store.Current().at("Atk_0_0-x")); // the Animation key covering frame 10
    EXPECT_EQ(1, animation->mergeRecord.keyIndex);
    ClearFormFlagHandlers();
    EXPECT_TRUE(store.Current().empty());
    EXPECT_TRUE(store.Previous().empty());
}

TEST_F(FlagTrackTest, TwoFormsShareTheCameraFlipBit) {
    RegisterFormFlagHandlers();
    FlagForm first(TimelineDocument(TimelineLineXml("F", "Flag",
                                                    FlagKey(0, "10", "camera_filp_invalid", "start") +
                                                        FlagKey(10, "20", "camera_filp_invalid", "end"))));
    FlagForm second(TimelineDocument(TimelineLineXml("F", "Flag", FlagKey(0, "30", "camera_filp_invalid", "start"))));
    uint32_t& word = FormGlobalFlags::GetInstance()->word;
    first.instance.SetFrame(FrameTime(5.0f));
    second.instance.SetFrame(FrameTime(5.0f));
    EXPECT_EQ(FormGlobalFlags::kCameraFlipDisabled, word);
    first.instance.SetFrame(FrameTime(10.0f)); // the first "end" clears the bit for both
    EXPECT_EQ(0u, word);
    word |= FormGlobalFlags::kCameraFlipDisabled;
    second.instance.ClearTracks(); // unbinding clears it too
    EXPECT_EQ(0u, word);
}

TEST(FormFlagRegistryTest, StartUpRegistersTheElevenHandlersAndTeardownFinalisesThem) {
    EXPECT_EQ(-1, DispatchFire(FlagInfo())); // without the service
    RegisterFormFlagHandlers();
    ClearFormFlagHandlers();

    FormTrackService tracks;
    FormFlagHandlerService flags;
    const std::vector<std::string> names(FormFlagHandlerNames().begin(), FormFlagHandlerNames().end());
    EXPECT_EQ((std::vector<std::string>{"camera_filp_invalid", "damage_add", "demo_control", "demo_setting",
                                        "merge_load", "merge_save", "stop_frame", "change_bgm", "chara_aura",
                                        "chara_setting", "chara_hero_switch"}),
              names);
    FormStopFrame& stop = *FormStopFrame::GetInstance();
    stop.active = 1;
    RegisterFormFlagHandlers(); // "stop_frame" resets the hold when it is registered
    EXPECT_EQ(0, stop.active);
    FormFlagRegistry& registry = *FormFlagRegistry::GetInstance();
    EXPECT_EQ(11u, registry.Count());
    for (const std::string& name : names) {
        EXPECT_NE(nullptr, registry.Find(name)) << name;
    }
    EXPECT_EQ(nullptr, registry.Find("Stop_Frame")); // names match exactly
    FlagInfo info;
    info.Type = "nothing";
    EXPECT_EQ(-1, DispatchFire(info));
    info.Type = "stop_frame";
    info.Params[0] = "start";
    EXPECT_EQ(0, DispatchFire(info));
    EXPECT_EQ(1, stop.active);
    ClearFormFlagHandlers(); // finalising "stop_frame" resets the hold
    EXPECT_EQ(0, stop.active);
    EXPECT_EQ(0u, registry.Count());
    EXPECT_EQ(-1, DispatchFire(info));
    RegisterFormFlagHandlers(); // again after a clear: working handlers
    EXPECT_EQ(0, DispatchFire(info));
    EXPECT_EQ(1, stop.active);
}

TEST(FormMergeStoreTest, PutRotatesWhenTheCurrentGenerationIsEmpty) {
    FormMergeStore store;
    auto a = std::make_shared<int>(1);
    store.Put("a", a);
    store.Put("", std::make_shared<int>(2)); // an empty key stores nothing
    EXPECT_EQ(1u, store.Current().size());
    store.Rotate();
    EXPECT_EQ(1u, store.Previous().size());
    store.Put("b", std::make_shared<int>(3)); // current empty, previous not: rotates first
    EXPECT_EQ(0u, store.Previous().size());
    EXPECT_EQ(1u, store.Current().count("b"));
    EXPECT_EQ(1, a.use_count());
}

} // namespace
} // namespace Vantor::Velk
