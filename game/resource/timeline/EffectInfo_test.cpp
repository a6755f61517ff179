#include "game/resource/timeline/EffectInfo.h"

#include "game/resource/timeline/TimelineKeyTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::CopiedThroughKeys;
using TestSupport::CurveChild;
using TestSupport::ExpectSameCurve;
using TestSupport::TimelineChild;
using TestSupport::WrittenTimeline;

void ExpectSameTarget(const EffectTarget& expected, const EffectTarget& actual) {
    EXPECT_EQ(expected.TargetLine, actual.TargetLine);
    EXPECT_EQ(expected.Connect, actual.Connect);
    EXPECT_EQ(expected.StartAdd, actual.StartAdd);
    EXPECT_EQ(expected.StartAddRot, actual.StartAddRot);
    EXPECT_EQ(expected.StartIsWorldAxis, actual.StartIsWorldAxis);
}

EffectTarget Target(const char* line, const char* connect, std::array<float, 3> add = {0.0f, 0.0f, 0.0f},
                    int32_t worldAxis = 0, std::array<float, 3> addRot = {0.0f, 0.0f, 0.0f}) {
    EffectTarget target;
    target.StartAddRot = addRot;
    target.TargetLine = line;
    target.Connect = connect;
    target.StartAdd = add;
    target.StartIsWorldAxis = worldAxis;
    return target;
}

TEST(EffectInfoTest, TargetBlocksUseTheOrderedForwardSearch) {
    struct Case {
        const char* what;
        std::vector<TimelineChild> children; // "Start" is inserted at startAt
        size_t startAt;
        EffectTarget first;
        EffectTarget second;
    };
    const Case cases[] = {
        {"out of order",
         {{"TargetLine", "a"}, {"StartAdd_X", "5"}, {"TargetLine", "b"}, {"Connect", "b"}},
         0,
         Target("a", "b"),
         Target("", "")},
        {"target before start", {{"TargetLine", "a"}, {"Connect", "c"}}, 1, Target("", "c"), Target("", "")},
        {"two full blocks",
         {{"TargetLine", "a"},
          {"Connect", "ca"},
          {"StartAdd_X", "1"},
          {"StartAdd_Y", "2"},
          {"StartAdd_Z", "3"},
          {"StartAddRot_X", "4"},
          {"StartAddRot_Y", "5"},
          {"StartAddRot_Z", "6"},
          {"StartIsWorldAxis", "x"},
          {"TargetLine", "b"},
          {"Connect", "cb"},
          {"StartAdd_Z", "q"},
          {"StartIsWorldAxis", "1"}},
         0,
         Target("a", "ca", {1.0f, 2.0f, 3.0f}, -1, {4.0f, 5.0f, 6.0f}),
         Target("b", "cb", {0.0f, 0.0f, -1.0f}, 1)},
        {"an element out of order is skipped",
         {{"TargetLine", "a"}, {"StartAdd_Y", "2"}, {"StartAdd_X", "1"}, {"StartAdd_Z", "3"}},
         0,
         Target("a", "", {1.0f, 0.0f, 3.0f}),
         Target("", "")},
        {"a missing name taken from the next block",
         {{"TargetLine", "a"}, {"TargetLine", "b"}, {"Connect", "cb"}},
         0,
         Target("a", "cb"),
         Target("", "")},
    };
    for (const Case& c : cases) {
        std::vector<TimelineChild> children = c.children;
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(c.startAt), TimelineChild("Start", "0"));
        WrittenTimeline timeline("Effect", {{"EffectInfo", children}});
        const EffectInfo* effect = timeline.At<EffectInfo>(0);
        ASSERT_NE(nullptr, effect) << c.what;
        SCOPED_TRACE(c.what);
        ExpectSameTarget(c.first, effect->Targets[0]);
        ExpectSameTarget(c.second, effect->Targets[1]);
    }
}

TEST(EffectInfoTest, ValuesDefaultsAndPresets) {
    WrittenTimeline timeline("Effect", {{"EffectInfo", {{"Start", "0"}}},
                                        {"EffectInfo",
                                         {{"Start", "10"},
                                          {"End", "30"},
                                          {"Eepk", "resource\\Battle\\sys\\effect\\hit\\a.eepk"},
                                          {"Eepk", "second.eepk"},
                                          {"ConnectFrame", "x"},
                                          TimelineChild::Group("Color", {{"G", "0.5"}, {"X", "0"}}),
                                          {"BaseScale", "y"},
                                          {"GoalAdd_Z", "2"},
                                          {"BaseRot_X", "90"}}},
                                        {"EffectInfo", {{"Start", "40"}, {"ConnectFrame", "12.7"}}}});
    const EffectInfo* plain = timeline.At<EffectInfo>(0);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ("", plain->Eepk);
    EXPECT_EQ(0, plain->UseVelk);
    EXPECT_EQ(0, plain->UseBg);
    EXPECT_EQ(0.0f, plain->ConnectFrame.frames);
    EXPECT_EQ(1.0f, plain->BaseScale);
    EXPECT_EQ((std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}), plain->Color);
    EXPECT_TRUE(plain->Fade.empty());
    EXPECT_TRUE(plain->GoalRate.empty());

    const EffectInfo* effect = timeline.At<EffectInfo>(10);
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ("resource\\Battle\\sys\\effect\\hit\\a.eepk", effect->Eepk); // the first, verbatim
    EXPECT_EQ(-1.0f, effect->ConnectFrame.frames);
    EXPECT_EQ((std::array<float, 4>{1.0f, 0.5f, 1.0f, 1.0f}), effect->Color);
    EXPECT_EQ(-1.0f, effect->BaseScale);
    EXPECT_EQ((std::array<float, 3>{0.0f, 0.0f, 2.0f}), effect->GoalAdd);
    EXPECT_EQ((std::array<float, 3>{90.0f, 0.0f, 0.0f}), effect->BaseRot);
    EXPECT_EQ(30.0f, timeline.Line().FindKey(10)->endFrame.frames);
    EXPECT_EQ(12.0f, timeline.At<EffectInfo>(40)->ConnectFrame.frames); // scanned as an integer
}

TEST(EffectInfoTest, CopiesKeepEveryField) {
    WrittenTimeline timeline("Effect", {{"EffectInfo",
                                         {{"Start", "1"},
                                          {"TargetLine", "chara"},
                                          {"Connect", "hand"},
                                          {"StartAddRot_Y", "15"},
                                          {"StartIsWorldAxis", "1"},
                                          {"TargetLine", "foe"},
                                          {"Connect", "foe_bone"},
                                          {"Eepk", "e.eepk"},
                                          {"PackageId", "2"},
                                          {"SpeedLine", "speed"},
                                          {"UseVelk", "1"},
                                          {"CategoryId", "19"},
                                          {"FileId", "4"},
                                          {"WhoseKidan", "Atk01"},
                                          {"IntermediatePos", "1"},
                                          {"NoRollTarget", "1"},
                                          {"UseBg", "x"},
                                          {"BgFileId", "6"},
                                          {"IsTrail", "1"},
                                          {"IsValidRotate", "1"},
                                          {"ConnectFrame", "8"},
                                          {"GoalTargetLine", "(WorldTrans)"},
                                          {"GoalConnect", "head"},
                                          {"GoalAdd_X", "1"},
                                          {"GoalTransformLine", "place"},
                                          {"GoalIsWorldAxis", "1"},
                                          {"UseBillboard", "1"},
                                          {"BillboardDist", "3"},
                                          {"BaseScale", "2"},
                                          {"BaseRot_Z", "45"},
                                          TimelineChild::Group("Color", {{"R", "0.25"}, {"A", "0.5"}}),
                                          CurveChild("Fade", {{"0", "0"}, {"10", "1"}}),
                                          CurveChild("Goal_Rate", {{"5", "0.5"}})}}});
    const EffectInfo& effect = *timeline.At<EffectInfo>(1);
    EXPECT_EQ("foe", effect.Targets[1].TargetLine);
    EXPECT_EQ("foe_bone", effect.Targets[1].Connect);
    EXPECT_EQ(15.0f, effect.Targets[0].StartAddRot[1]);
    EXPECT_EQ(1, effect.Targets[0].StartIsWorldAxis);
    auto copy = CopiedThroughKeys(effect);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(LineType::Effect, copy->type);
    EXPECT_EQ("e.eepk", copy->Eepk);
    EXPECT_EQ(2, copy->PackageId);
    EXPECT_EQ("speed", copy->SpeedLine);
    EXPECT_EQ(1, copy->UseVelk);
    EXPECT_EQ(19, copy->CategoryId);
    EXPECT_EQ(4, copy->FileId);
    EXPECT_EQ("Atk01", copy->WhoseKidan);
    EXPECT_EQ(1, copy->IntermediatePos);
    EXPECT_EQ(1, copy->NoRollTarget);
    EXPECT_EQ(-1, copy->UseBg);
    EXPECT_EQ(6, copy->BgFileId);
    EXPECT_EQ(1, copy->IsTrail);
    for (size_t i = 0; i < 2; ++i) {
        ExpectSameTarget(effect.Targets[i], copy->Targets[i]);
    }
    EXPECT_EQ(1, copy->IsValidRotate);
    EXPECT_EQ(8.0f, copy->ConnectFrame.frames);
    EXPECT_EQ("(WorldTrans)", copy->GoalTargetLine);
    EXPECT_EQ("head", copy->GoalConnect);
    EXPECT_EQ(effect.GoalAdd, copy->GoalAdd);
    EXPECT_EQ("place", copy->GoalTransformLine);
    EXPECT_EQ(1, copy->GoalIsWorldAxis);
    EXPECT_EQ(1, copy->UseBillboard);
    EXPECT_EQ(3.0f, copy->BillboardDist);
    EXPECT_EQ(2.0f, copy->BaseScale);
    EXPECT_EQ(effect.BaseRot, copy->BaseRot);
    EXPECT_EQ((std::array<float, 4>{0.25f, 1.0f, 1.0f, 0.5f}), copy->Color);
    ExpectSameCurve({RateKey(FrameTime(0.0f), 0.0f), RateKey(FrameTime(10.0f), 1.0f)}, copy->Fade);
    ExpectSameCurve({RateKey(FrameTime(5.0f), 0.5f)}, copy->GoalRate);
}

} // namespace
} // namespace Vantor::Velk
