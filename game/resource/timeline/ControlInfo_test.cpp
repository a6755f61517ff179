#include "game/resource/timeline/ControlInfo.h"

#include "game/resource/timeline/SpriteInfo.h"
#include "game/resource/timeline/TimelineData.h"
#include "game/resource/timeline/TimelineFile.h"
#include "game/resource/timeline/TimelineTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::ParsedTimelineXml;

// Reads one line of the type with the body and returns its data.
class ControlInfoLine {
public:
    ControlInfoLine(const std::string& type, const std::string& body)
        : m_xml(TestSupport::TimelineDocument(TestSupport::TimelineLineXml("L", type, body))) {
        EXPECT_EQ(0, ReadTimelineFile(data, m_xml.Document()));
    }
    const TimelineLine& Line() const { return *data.FindLine("L"); }
    template <class Record> const Record* At(int32_t start) const {
        const TimelineKey* key = Line().FindKey(start);
        return key != nullptr ? dynamic_cast<const Record*>(key->PeekRecord(Record().type)) : nullptr;
    }

    TimelineData data;

private:
    ParsedTimelineXml m_xml;
};

TEST(ControlInfoTest, SpeedAndLineSpeedKeys) {
    ControlInfoLine speed(
        "Speed", "<SpeedInfo><Start>30</Start><End>90</End><Speed>0.5</Speed></SpeedInfo>"
                 "<SpeedInfo><Start>40</Start></SpeedInfo><SpeedInfo><Start>50</Start><Speed>fast</Speed></SpeedInfo>");
    EXPECT_EQ(31.0f, speed.Line().FindKey(30)->endFrame.frames);
    EXPECT_EQ(0.5f, speed.At<SpeedInfo>(30)->Speed.frames);
    EXPECT_EQ(1.0f, speed.At<SpeedInfo>(40)->Speed.frames);
    EXPECT_EQ(-1.0f, speed.At<SpeedInfo>(50)->Speed.frames);
    std::shared_ptr<KeyInfo> record;
    EXPECT_EQ(-4, speed.data.GetLineKeyInfo("L", FrameTime(31.0f), record, 0));

    ControlInfoLine lineSpeed("LineSpeed",
                              "<LineSpeedInfo><Start>30</Start><End>90</End><Speed>0.5</Speed></LineSpeedInfo>");
    for (float frame : {30.0f, 60.0f, 89.0f}) {
        ASSERT_EQ(0, lineSpeed.data.GetLineKeyInfo("L", FrameTime(frame), record, 0)) << frame;
        EXPECT_EQ(0.5f, static_cast<LineSpeedInfo&>(*record).Speed.frames);
    }
    EXPECT_EQ(-4, lineSpeed.data.GetLineKeyInfo("L", FrameTime(90.0f), record, 0));
}

TEST(ControlInfoTest, FlagParametersByExactName) {
    ControlInfoLine flag("Flag",
                         "<FlagInfo><Start>1</Start><Param3>third</Param3><Param0>zero</Param0><Param5>five</Param5>"
                         "<Type>Stop_Frame</Type><Param3>later</Param3></FlagInfo>");
    const FlagInfo* info = flag.At<FlagInfo>(1);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ("Stop_Frame", info->Type);
    EXPECT_EQ((std::array<std::string, 4>{"", "", "third", ""}), info->Params);
}

TEST(ControlInfoTest, OnlyTheFirstGroupElementAndExpandByPresence) {
    ControlInfoLine group("Group", "<GroupInfo><Start>0</Start><ItemNum>4</ItemNum><Expand>0</Expand></GroupInfo>"
                                   "<GroupInfo><Start>10</Start></GroupInfo>");
    ASSERT_EQ(1u, group.Line().KeyCount());
    EXPECT_EQ(4, group.At<GroupInfo>(0)->ItemNum);
    EXPECT_EQ(1, group.At<GroupInfo>(0)->Expand);

    ControlInfoLine startless("Group",
                              "<GroupInfo><ItemNum>4</ItemNum></GroupInfo><GroupInfo><Start>10</Start></GroupInfo>");
    EXPECT_EQ(0u, startless.Line().KeyCount());

    ControlInfoLine plain("Group", "<GroupInfo><Start>2</Start><ItemNum>x</ItemNum></GroupInfo>");
    EXPECT_EQ(-1, plain.At<GroupInfo>(2)->ItemNum);
    EXPECT_EQ(0, plain.At<GroupInfo>(2)->Expand);
}

TEST(ControlInfoTest, TimelineAndPriorityKeys) {
    ControlInfoLine nest("Timeline", "<TimelineInfo><Start>5</Start><End>9</End><Name>first</Name></TimelineInfo>"
                                     "<TimelineInfo><Start>5</Start><Name>second</Name></TimelineInfo>"
                                     "<TimelineInfo><Start>20</Start></TimelineInfo>");
    EXPECT_EQ("second", nest.At<TimelineInfo>(5)->Name);
    EXPECT_EQ(9.0f, nest.Line().FindKey(5)->endFrame.frames);
    EXPECT_EQ("", nest.At<TimelineInfo>(20)->Name);

    ControlInfoLine priority("Priority", "<PriorityInfo><Start>0</Start><End>100</End></PriorityInfo>");
    ASSERT_NE(nullptr, priority.At<PriorityInfo>(0));
    EXPECT_EQ(100.0f, priority.Line().FindKey(0)->endFrame.frames);
}

TEST(ControlInfoTest, SpriteAndMovieRecords) {
    ControlInfoLine sprite("Sprite",
                           "<SpriteInfo><Start>0</Start></SpriteInfo>"
                           "<SpriteInfo><Start>10</Start><TexFrame>7a</TexFrame><Rewind>12</Rewind><Ems>lay</Ems>"
                           "<Emb>pack</Emb><NodeName>n</NodeName><Type>t</Type><SpeedLine>sp</SpeedLine></SpriteInfo>"
                           "<SpriteInfo><Start>20</Start><TexFrame>a7</TexFrame><Rewind>r</Rewind></SpriteInfo>");
    const SpriteInfo* empty = sprite.At<SpriteInfo>(0);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ("", empty->Ems);
    EXPECT_EQ(-1, empty->TexFrame);
    EXPECT_EQ(-1.0f, empty->Rewind.frames);
    const SpriteInfo* full = sprite.At<SpriteInfo>(10);
    EXPECT_EQ(7, full->TexFrame);
    EXPECT_EQ(12.0f, full->Rewind.frames);
    EXPECT_EQ("lay", full->Ems);
    EXPECT_EQ("pack", full->Emb);
    EXPECT_EQ("n", full->NodeName);
    EXPECT_EQ("t", full->Type);
    EXPECT_EQ("sp", full->SpeedLine);
    EXPECT_EQ(-1, sprite.At<SpriteInfo>(20)->TexFrame);
    EXPECT_EQ(-1.0f, sprite.At<SpriteInfo>(20)->Rewind.frames);
    FrameTime start;
    FrameTime end;
    EXPECT_EQ(0, sprite.data.GetKey("L", 2, start, end));
    EXPECT_EQ(20.0f, start.frames);

    ControlInfoLine movie(
        "Movie",
        "<MovieInfo><Start>3</Start><Name>a</Name></MovieInfo><MovieInfo><Start>3</Start><Name>b</Name></MovieInfo>");
    EXPECT_EQ("b", movie.At<MovieInfo>(3)->Name);
}

TEST(ControlInfoTest, RecordsCopyDeeplyThroughSetKeyInfo) {
    TimelineData data;
    ASSERT_EQ(0, data.AddLine("g", LineType::Group));
    GroupInfo group;
    group.ItemNum = 6;
    group.Expand = 1;
    ASSERT_EQ(0, data.SetKeyInfo("g", FrameTime(0.0f), group));
    SpriteInfo sprite;
    sprite.Emb = "copied";
    sprite.Rewind = FrameTime(4.0f);
    ASSERT_EQ(0, data.SetKeyInfo("g", FrameTime(0.0f), sprite));
    sprite.Emb = "changed later";
    const TimelineKey& key = *data.FindLine("g")->FindKey(0);
    EXPECT_EQ(6, static_cast<const GroupInfo*>(key.PeekRecord(LineType::Group))->ItemNum);
    EXPECT_EQ("copied", static_cast<const SpriteInfo*>(key.PeekRecord(LineType::Sprite))->Emb);
    EXPECT_EQ(4.0f, static_cast<const SpriteInfo*>(key.PeekRecord(LineType::Sprite))->Rewind.frames);
}

} // namespace
} // namespace Vantor::Velk
