#include "game/resource/form/track/SubTimelineTrack.h"

#include "game/resource/form/FormDrawLayer.h"
#include "game/resource/form/FormInstance.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/form/FormTestSupport.h"
#include "game/resource/timeline/TimelineTestSupport.h"

#include "engine/graphics/DrawContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::TimelineDocument;
using TestSupport::TimelineLineXml;

std::string TimelineKey(int32_t start, int32_t end, const std::string& name) {
    return "<TimelineInfo><Start>" + std::to_string(start) + "</Start><End>" + std::to_string(end) + "</End><Name>" +
           name + "</Name></TimelineInfo>";
}

// Movie lines of the embedded forms log their updates and draws.
class EmbeddedTrack : public TimelineTrack {
public:
    static inline std::vector<std::string> log;
    void Evaluate(const FormResource*, FrameTime frame, const FormPlacement&) override {
        log.push_back("update " + std::to_string(static_cast<int32_t>(frame.frames)));
    }
    void Draw(Kestra::EmDrawContext&, const FormResource*, const FormPlacement&) override { log.push_back("draw"); }
};

class SubTimelineTrackTest : public ::testing::Test {
protected:
    SubTimelineTrackTest() {
        EmbeddedTrack::log.clear();
        FormInstance::SetTrackMaker(LineType::Movie, [] { return std::make_unique<EmbeddedTrack>(); });
        loader.files["inner.frm"] =
            TimelineDocument(TimelineLineXml("m", "Movie", "<MovieInfo><Start>0</Start><End>60</End></MovieInfo>"));
    }
    ~SubTimelineTrackTest() override { FormInstance::SetTrackMaker(LineType::Movie, nullptr); }

    // Loads the top form through a player and polls it ready.
    void LoadTop(const std::string& xml) {
        loader.files["top.xml"] = xml;
        std::string label;
        player.Load(label, "top.xml", 0);
        player.Rebind();
        for (int32_t poll = 0; poll < 5 && player.IsReady() == 0; ++poll) {
            loader.Deliver();
        }
        ASSERT_EQ(1, player.IsReady());
    }
    SubTimelineTrack& Track() {
        return *dynamic_cast<SubTimelineTrack*>(player.GetFormSet()->groups[0][0].instance->GetTrack(0));
    }

    TestSupport::FormTextLoader loader{false};
    FormPlayer player;
};

TEST_F(SubTimelineTrackTest, EmbeddedFormPlaysOffsetInsideItsKeyOnly) {
    LoadTop(TimelineDocument(TimelineLineXml("T", "Timeline", TimelineKey(30, 90, "inner.frm"))));
    ASSERT_EQ(1u, Track().GetEntries().size());
    EmbeddedTrack::log.clear();
    Kestra::EmDrawContext context;
    for (const float frame : {45.0f, 90.0f, 29.0f}) {
        player.SetFrame(FrameTime(frame), -1);
        player.Draw(context);
    }
    EXPECT_EQ((std::vector<std::string>{"update 15", "draw"}), EmbeddedTrack::log);
}

TEST_F(SubTimelineTrackTest, ReadinessWaitsForTheEmbeddedFiles) {
    loader.files["top.xml"] = TimelineDocument(TimelineLineXml(
        "T", "Timeline", TimelineKey(0, 10, "inner.frm") + TimelineKey(10, 20, "inner.frm") + TimelineKey(20, 30, "")));
    std::string label;
    player.Load(label, "top.xml", 0);
    player.Rebind();
    loader.Deliver();               // the top form
    EXPECT_EQ(0, player.IsReady()); // builds the top form's tracks, which request the two files
    EXPECT_EQ(0, player.IsReady()); // the embedded files have not arrived
    loader.Deliver();
    EXPECT_EQ(0, player.IsReady()); // the first form's tracks built on arrival: 0 in that poll
    EXPECT_EQ(0, player.IsReady()); // the second form's
    EXPECT_EQ(1, player.IsReady());
    // Two keys of one file: two resources and instances; the key without a name gets none.
    ASSERT_EQ(2u, Track().GetEntries().size());
    EXPECT_NE(Track().GetEntries()[0].resource, Track().GetEntries()[1].resource);
    EXPECT_NE(Track().GetEntries()[0].instance, Track().GetEntries()[1].instance);
    EXPECT_EQ(1, Track().prepared);
    EXPECT_EQ((std::vector<std::string>{"top.xml", "inner.frm", "inner.frm"}), loader.requests);
}

TEST_F(SubTimelineTrackTest, AFormThatEmbedsItselfGetsNoEntry) {
    loader.files["a.xml"] = TimelineDocument(TimelineLineXml("T", "Timeline", TimelineKey(0, 10, "b.frm")));
    loader.files["b.frm"] = TimelineDocument(TimelineLineXml("T", "Timeline", TimelineKey(0, 10, "a.frm")));
    LoadTop(TimelineDocument(
        TimelineLineXml("T", "Timeline", TimelineKey(0, 10, "top.frm") + TimelineKey(10, 20, "a.xml"))));
    // top -> a -> b -> a: the cycle ends where a file is already on the chain.
    EXPECT_EQ((std::vector<std::string>{"top.xml", "a.xml", "b.frm"}), loader.requests);
    ASSERT_EQ(1u, Track().GetEntries().size());
}

TEST(PriorityTrackTest, EveryDrawRaisesTheBaseLayerByFourUpTo59) {
    FormDrawLayer layers;
    EXPECT_EQ(12, layers.GetState());
    PriorityTrack track;
    Kestra::EmDrawContext context;
    std::vector<int32_t> seen;
    for (int32_t draw = 0; draw < 3; ++draw) {
        track.Draw(context, nullptr, FormPlacement());
        seen.push_back(layers.GetState());
    }
    EXPECT_EQ((std::vector<int32_t>{16, 20, 24}), seen);
    layers.SetState(57);
    track.Draw(context, nullptr, FormPlacement());
    EXPECT_EQ(59, layers.GetState());
}

} // namespace
} // namespace Vantor::Velk
