#include "game/resource/timeline/TimelineFile.h"

#include "game/resource/FileLoaderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/LogTestSupport.h"
#include "game/resource/timeline/AnimInfo.h"
#include "game/resource/timeline/BgInfo.h"
#include "game/resource/timeline/CameraInfo.h"
#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/SpriteInfo.h"
#include "game/resource/timeline/TimelineData.h"
#include "game/resource/timeline/TimelineTestSupport.h"
#include "tools/SampleArchives.h"
#include "tools/SampleForms.h"
#include "tools/TimelineWriter.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::ParsedTimelineXml;
using TestSupport::TimelineDocument;
using TestSupport::TimelineLineXml;

int32_t ReadTimelineText(TimelineData& data, const std::string& text) {
    ParsedTimelineXml xml(text);
    return ReadTimelineFile(data, xml.Document());
}

TEST(TimelineFileTest, RootAndLineCodesLeaveDataAsRead) {
    TimelineData data;
    ASSERT_EQ(0, data.AddLine("kept", LineType::Flag));
    EXPECT_EQ(-4, ReadTimelineText(data, "<Foo/>"));
    EXPECT_EQ(-1, ReadTimelineText(data, TimelineDocument("<Other/>")));
    EXPECT_EQ(std::vector<std::string>{"kept"}, data.GetLineNames());
    EXPECT_EQ(1u, data.LineCount());

    // A "Line" without "Name" stops at once; lines before it stay.
    EXPECT_EQ(-4, ReadTimelineText(data, TimelineDocument(TimelineLineXml("a", "Flag", "") +
                                                          "<Line><Type>Flag</Type></Line>" +
                                                          TimelineLineXml("never", "Flag", ""))));
    EXPECT_EQ((std::vector<std::string>{"kept", "a"}), data.GetLineNames());
    // A "Line" without "Type" stays listed and made with type none; its keys are not read.
    TimelineData typeless;
    EXPECT_EQ(-4, ReadTimelineText(
                      typeless, TimelineDocument("<Line><Name>b</Name><NoneInfo><Start>1</Start></NoneInfo></Line>")));
    EXPECT_EQ(std::vector<std::string>{"b"}, typeless.GetLineNames());
    ASSERT_NE(nullptr, typeless.FindLine("b"));
    EXPECT_EQ(LineType::None, typeless.FindLine("b")->type);
    EXPECT_EQ(0u, typeless.FindLine("b")->KeyCount());
}

TEST(TimelineFileTest, TypeNamesMatchExactly) {
    struct Case {
        const char* text;
        TimelineLineType type;
    };
    const Case cases[] = {{"Camera", 0},  {"camera", 26}, {"Sprite", 9}, {"BlackOut", 24}, {"Group", 21},
                          {"Group ", 26}, {"None", 26},   {"", 26},      {"Timeline", 16}, {"LineSpeed", 19}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.type, TimelineTypeOfName(c.text)) << c.text;
    }
    EXPECT_EQ(25u, TimelineTypeNames().size());
}

TEST(TimelineFileTest, CommonKeyElements) {
    TimelineData data;
    const std::string lines =
        TimelineLineXml("a", "Movie",
                        "<MovieInfo><Start>10</Start><End>12.9</End></MovieInfo>"
                        "<MovieInfo><Start>x</Start></MovieInfo>"
                        "<MovieInfo><End>5</End><Name>no start</Name></MovieInfo>"
                        "<MovieInfo Start=\"70\"><Name>attribute</Name></MovieInfo>"
                        "<NoneInfo><Start>30</Start><End>40</End></NoneInfo>") +
        TimelineLineXml("c", "camera",
                        "<NoneInfo><Start>3</Start></NoneInfo><SpeedInfo><Start>8</Start><End>90</End></SpeedInfo>");
    ASSERT_EQ(0, ReadTimelineText(data, TimelineDocument(lines)));
    const TimelineLine& a = *data.FindLine("a");
    ASSERT_EQ(3u, a.KeyCount()); // -1, 10 and 30; neither the start-less nor the attribute element
    EXPECT_EQ(-1, a.Keys()[0].start);
    EXPECT_EQ(10, a.Keys()[1].start);
    EXPECT_EQ(12.0f, a.Keys()[1].key.endFrame.frames);
    EXPECT_EQ(30, a.Keys()[2].start);
    EXPECT_EQ(40.0f, a.Keys()[2].key.endFrame.frames);
    EXPECT_EQ(nullptr, a.Keys()[2].key.PeekRecord(LineType::Movie)); // NoneInfo stores no record

    const TimelineLine& c = *data.FindLine("c");
    EXPECT_EQ(LineType::None, c.type);
    std::shared_ptr<KeyInfo> out;
    EXPECT_EQ(-4, data.GetLineKeyInfo("c", FrameTime(3.0f), out, 0));
    // A SpeedInfo on a line of another type: its own slot, end start + 1 whatever "End" says.
    ASSERT_NE(nullptr, c.FindKey(8));
    EXPECT_EQ(9.0f, c.FindKey(8)->endFrame.frames);
    EXPECT_NE(nullptr, c.FindKey(8)->PeekRecord(LineType::Speed));
}

TEST(TimelineFileTest, KindsSharingAStartShareOneKeyAndTheLastReaderSetsTheEnd) {
    TimelineData data;
    // Document order Timeline, Movie, Sprite, None; the readers run Sprite, Movie, Timeline, None.
    const std::string body = "<TimelineInfo><Start>5</Start><End>30</End><Name>n</Name></TimelineInfo>"
                             "<MovieInfo><Start>5</Start><End>20</End></MovieInfo>"
                             "<SpriteInfo><Start>5</Start><End>10</End></SpriteInfo>"
                             "<NoneInfo><Start>5</Start><End>25</End></NoneInfo>";
    ASSERT_EQ(0, ReadTimelineText(data, TimelineDocument(TimelineLineXml("k", "Movie", body))));
    const TimelineLine& k = *data.FindLine("k");
    ASSERT_EQ(1u, k.KeyCount());
    EXPECT_EQ(25.0f, k.FindKey(5)->endFrame.frames); // the None reader runs after the Timeline reader
    EXPECT_NE(nullptr, k.FindKey(5)->PeekRecord(LineType::Sprite));
    EXPECT_NE(nullptr, k.FindKey(5)->PeekRecord(LineType::Movie));
    EXPECT_NE(nullptr, k.FindKey(5)->PeekRecord(LineType::Timeline));
    std::shared_ptr<KeyInfo> record;
    ASSERT_EQ(0, data.GetLineKeyInfo("k", FrameTime(24.0f), record, 0));
    EXPECT_EQ(LineType::Movie, record->type); // the line's own slot
}

TEST(TimelineFileTest, RepeatedLineNamesMergeAndListTwice) {
    TimelineData data;
    const std::string lines = TimelineLineXml("a", "Movie", "<MovieInfo><Start>1</Start><Name>one</Name></MovieInfo>") +
                              TimelineLineXml("a", "Sprite",
                                              "<MovieInfo><Start>1</Start><Name>two</Name></MovieInfo>"
                                              "<SpriteInfo><Start>5</Start></SpriteInfo>");
    ASSERT_EQ(0, ReadTimelineText(data, TimelineDocument(lines)));
    EXPECT_EQ((std::vector<std::string>{"a", "a"}), data.GetLineNames());
    const TimelineLine& a = *data.FindLine("a");
    EXPECT_EQ(LineType::Sprite, a.type);
    ASSERT_EQ(2u, a.KeyCount());
    EXPECT_EQ("two", dynamic_cast<const MovieInfo*>(a.FindKey(1)->PeekRecord(LineType::Movie))->Name);

    // A second parse appends the names again and merges keys.
    ASSERT_EQ(0, ReadTimelineText(data, TimelineDocument(TimelineLineXml(
                                            "a", "Sprite", "<SpriteInfo><Start>9</Start></SpriteInfo>"))));
    EXPECT_EQ(3u, data.GetLineNames().size());
    EXPECT_EQ(3u, data.FindLine("a")->KeyCount());
}

TEST(TimelineFileTest, RecordsNotMadeLeaveEmptySlotsAndUnreadChildren) {
    TimelineData data;
    ParsedTimelineXml xml(
        TimelineDocument(TimelineLineXml("m", "Movie",
                                         "<MovieInfo><Start>4</Start><End>9</End><Name>x</Name></MovieInfo>"
                                         "<MovieInfo><Start>6</Start><End>7</End><Name>y</Name></MovieInfo>")));
    HeapFaults::FailNextAllocations(1);
    ASSERT_EQ(0, ReadTimelineFile(data, xml.Document()));
    HeapFaults::FailNextAllocations(0);
    const TimelineLine& m = *data.FindLine("m");
    ASSERT_NE(nullptr, m.FindKey(4));
    EXPECT_EQ(nullptr, m.FindKey(4)->PeekRecord(LineType::Movie));
    EXPECT_EQ(-1.0f, m.FindKey(4)->endFrame.frames); // the element is read no further
    ASSERT_NE(nullptr, m.FindKey(6)->PeekRecord(LineType::Movie));
    EXPECT_EQ(7.0f, m.FindKey(6)->endFrame.frames);
}

TEST(TimelineFileTest, CharacterTransformAndBackgroundRecords) {
    TimelineData data;
    ASSERT_EQ(0, ReadTimelineText(
                     data, TimelineDocument(
                               TimelineLineXml("hero", "Animation",
                                               "<AnimInfo><Start>0</Start><End>30</End><BaseType>Ground</BaseType>"
                                               "<NodeName>waist</NodeName><PrevKeyMerge>1</PrevKeyMerge>"
                                               "<Ean>run</Ean><Key><Frame>0</Frame><Rate>1</Rate></Key>"
                                               "<Key><Frame>5</Frame><Rate>0</Rate></Key>"
                                               "<TransformLine>place</TransformLine></AnimInfo>"
                                               "<AnimInfo><Start>30</Start><BaseType>Sideways</BaseType></AnimInfo>") +
                               TimelineLineXml("place", "TransformTarget",
                                               "<TransformTargetInfo><Start>0</Start><End>30</End>"
                                               "<After><Translate><X>9</X></Translate></After>"
                                               "<Before><Translate><X>1</X><Y>2</Y></Translate>"
                                               "<Scale><Z>3</Z></Scale></Before>"
                                               "<After><Rotate><Y>90</Y></Rotate></After>"
                                               "<After><Rotate><Y>45</Y></Rotate></After>"
                                               "<IsNoFlipTransX>1</IsNoFlipTransX></TransformTargetInfo>") +
                               TimelineLineXml("ghost", "Null",
                                               "<NullInfo><Start>2</Start><End>4</End><Ean>idle</Ean>"
                                               "<TransformLine>place</TransformLine></NullInfo>") +
                               TimelineLineXml("BG-Kestra", "Bg",
                                               "<BgInfo><Start>0</Start><End>10</End><Path>bg/a.emb</Path>"
                                               "<FogGround><MultiColor><R>0.5</R></MultiColor></FogGround>"
                                               "</BgInfo>"))));
    const auto* anim = dynamic_cast<const AnimInfo*>(data.FindLine("hero")->FindKey(0)->PeekRecord(LineType::Animation));
    ASSERT_NE(nullptr, anim);
    EXPECT_EQ(3, anim->BaseType);
    EXPECT_EQ("waist", anim->NodeName);
    EXPECT_EQ(1, anim->PrevKeyMerge);
    EXPECT_EQ("run", anim->Clip.Ean);
    EXPECT_EQ(2u, anim->Merge.Rate.size());
    EXPECT_EQ("place", anim->TransformLine);
    const auto* second =
        dynamic_cast<const AnimInfo*>(data.FindLine("hero")->FindKey(30)->PeekRecord(LineType::Animation));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(0, second->BaseType); // an unknown keyword leaves the default
    const auto* place =
        dynamic_cast<const TransformTargetInfo*>(data.FindLine("place")->FindKey(0)->PeekRecord(LineType::TransformTarget));
    ASSERT_NE(nullptr, place);
    EXPECT_EQ((std::array<float, 4>{1.0f, 2.0f, 0.0f, 0.0f}), place->Transforms[0].Translate);
    EXPECT_EQ((std::array<float, 4>{1.0f, 1.0f, 3.0f, 1.0f}), place->Transforms[0].Scale);
    EXPECT_EQ(0.0f, place->Transforms[1].Translate[0]); // the "After" before "Before" is not read
    EXPECT_EQ(90.0f, place->Transforms[1].Rotate[1]);   // only the first "After" that follows
    EXPECT_EQ(1, place->IsNoFlipTransX);
    EXPECT_EQ(0, place->IsNoFlipRotateY);
    const auto* ghost = dynamic_cast<const NullInfo*>(data.FindLine("ghost")->FindKey(2)->PeekRecord(LineType::Null));
    ASSERT_NE(nullptr, ghost);
    EXPECT_EQ("idle", ghost->Clip.Ean);
    EXPECT_EQ("place", ghost->TransformLine);
    const auto* bg = dynamic_cast<const BgInfo*>(data.FindLine("BG-Kestra")->FindKey(0)->PeekRecord(LineType::Bg));
    ASSERT_NE(nullptr, bg);
    EXPECT_EQ("bg/a.emb", bg->Path);
    EXPECT_EQ(0.5f, bg->Fogs[0].MultiColor[0]);
    EXPECT_EQ(1.0f, bg->Fogs[0].MultiColor[1]);
    EXPECT_EQ(0.0f, bg->Fogs[0].AddColor[0]);
    EXPECT_EQ(1.0f, bg->Fogs[1].AddColor[0]);
    // Records copy member by member.
    std::shared_ptr<KeyInfo> copy = MakeDefaultKeyInfo(LineType::TransformTarget);
    ASSERT_TRUE(AssignKeyInfo(*copy, *place));
    EXPECT_EQ(90.0f, static_cast<TransformTargetInfo&>(*copy).Transforms[1].Rotate[1]);
}

TEST(TimelineFileTest, FormResourceCodesWithAndWithoutData) {
    FormResource resource;
    ASSERT_NE(nullptr, resource.GetData());
    EXPECT_EQ(0, resource.GetData()->loadParam0);
    EXPECT_EQ(-1, resource.GetData()->loadParam1);
    resource.OnReserved(7, 8);
    EXPECT_EQ(7, resource.GetData()->loadParam0);
    EXPECT_EQ(8, resource.GetData()->loadParam1);
    EXPECT_EQ(-1, resource.CheckData());

    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    const std::string noRoot = "<Foo/>";
    EXPECT_EQ(-4, resource.Parse(noRoot.data(), noRoot.size()));
    EXPECT_TRUE(Vantor::Testing::LogHas("Resource", "timeline not fully read (-4)"));

    const std::string text =
        TimelineDocument(TimelineLineXml("s", "Sprite",
                                         "<SpriteInfo><Start>0</Start><End>10</End></SpriteInfo><SpriteInfo><Start>20</"
                                         "Start><End>35</End></SpriteInfo>") +
                         TimelineLineXml("empty", "Movie", ""));
    ASSERT_EQ(0, resource.Parse(text.data(), text.size()));
    EXPECT_EQ(LineType::Sprite, resource.GetLineType(0));
    EXPECT_EQ(LineType::None, resource.GetLineType(5));
    std::string name = "untouched";
    EXPECT_EQ(-4, resource.GetLineName(2, name));
    EXPECT_EQ(0, resource.GetLineName(1, name));
    EXPECT_EQ("empty", name);
    EXPECT_EQ(2, resource.GetKeyCount(0));
    EXPECT_EQ(-1, resource.GetKeyCount(-1));
    EXPECT_EQ(2, resource.GetKeyCountByName("s"));
    EXPECT_EQ(1, resource.FindKeyIndex(0, FrameTime(21.0f)));
    FrameTime end(-9.0f);
    EXPECT_EQ(0, resource.GetLineEnd(end, 0));
    EXPECT_EQ(35.0f, end.frames);
    end = FrameTime(-9.0f);
    EXPECT_EQ(-1, resource.GetLineEnd(end, 1)); // no keys: out untouched
    EXPECT_EQ(-1, resource.GetLineEnd(end, 9));
    EXPECT_EQ(-9.0f, end.frames);
    std::shared_ptr<KeyInfo> record;
    EXPECT_EQ(0, resource.GetLineKeyInfo(0, FrameTime(25.0f), record));
    EXPECT_NE(nullptr, dynamic_cast<SpriteInfo*>(record.get()));
    EXPECT_EQ(-1, resource.MoveFirstKey(2, FrameTime(1.0f), FrameTime(2.0f)));
    EXPECT_EQ(0, resource.MoveFirstKey(0, FrameTime(5.0f), FrameTime(6.0f)));
    FrameTime start;
    EXPECT_EQ(0, resource.GetKey(0, 0, start, end));
    EXPECT_EQ(5.0f, start.frames);

    // Without data every operation answers its code.
    HeapFaults::FailNextAllocations(1);
    FormResource bare;
    HeapFaults::FailNextAllocations(0);
    ASSERT_EQ(nullptr, bare.GetData());
    bare.SetLoadParams(1, 2);
    EXPECT_EQ(-5, bare.CheckData());
    EXPECT_EQ(-5, bare.Parse(text.data(), text.size()));
    EXPECT_TRUE(Vantor::Testing::LogHas("Resource", "no timeline data to read into"));
    EXPECT_EQ(-5, bare.MoveFirstKey(0, FrameTime(), FrameTime()));
    EXPECT_EQ(26, bare.GetLineType(0));
    EXPECT_EQ(-5, bare.GetLineName(0, name));
    EXPECT_EQ(-1, bare.GetKeyCountByName("s"));
    EXPECT_EQ(-1, bare.GetKeyCount(0));
    EXPECT_EQ(-5, bare.GetKey(0, 0, start, end));
    EXPECT_EQ(-1, bare.FindKeyIndex(0, FrameTime()));
    EXPECT_EQ(-5, bare.GetLineEnd(end, 0));
    EXPECT_EQ(-5, bare.GetLineKeyInfo(0, FrameTime(), record));
}

class TimelineFileSampleTest : public TestSupport::ArchiveTest {};

TEST_F(TimelineFileSampleTest, SampleFormLoadsThroughTheArchives) {
    std::string error;
    ASSERT_TRUE(::Velk::Tools::WriteSampleForms(WorkFolder(), &error)) << error;
    ASSERT_TRUE(::Velk::Tools::WriteSampleArchives(WorkFolder(), m_keys, &error)) << error;
    std::filesystem::remove_all(WorkFolder() / "resource"); // only the archive may answer
    ASSERT_EQ(StartManager(), 1);

    // The goodbye forms, named with backslashes as the goodbye screen names them.
    for (const char* path : ::Velk::Tools::kSampleByeByeForms) {
        std::string windowsPath = path;
        std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
        FormResource byebye;
        EXPECT_EQ(0, byebye.LoadSync(windowsPath)) << windowsPath;
    }

    FormResource form;
    ASSERT_EQ(0, form.LoadSync(::Velk::Tools::kSampleTimelinePath));
    const TimelineData& data = *form.GetData();
    const std::vector<std::string>& names = data.GetLineNames();
    std::shared_ptr<KeyInfo> record;
    EXPECT_EQ(2, std::count(names.begin(), names.end(), "SampleSprite"));
    EXPECT_EQ(3u, data.FindLine("SampleSprite")->KeyCount());
    // A line of every kind holds a record of its kind.
    std::array<int, LineType::kSlotCount> records{};
    for (const std::string& name : names) {
        const TimelineLine& line = *data.FindLine(name);
        if (!LineType::IsSlot(line.type)) {
            continue;
        }
        for (const TimelineLine::Entry& entry : line.Keys()) {
            if (line.type == LineType::Lod) {
                records[LineType::Lod] += static_cast<int>(entry.key.GetLodList().size());
            } else if (entry.key.PeekRecord(line.type) != nullptr) {
                ++records[static_cast<size_t>(line.type)];
            }
        }
    }
    for (int32_t type = 0; type < LineType::kSlotCount; ++type) {
        EXPECT_LT(0, records[static_cast<size_t>(type)]) << TimelineTypeNames()[static_cast<size_t>(type)];
    }
    ASSERT_EQ(0, data.GetLineKeyInfo("SampleCamera", FrameTime(60.0f), record, 0));
    EXPECT_EQ("SampleShake", static_cast<CameraInfo&>(*record).OptionLine);

    ASSERT_EQ(0, data.GetLineKeyInfo("SampleNest", FrameTime(30.0f), record, 0));
    const std::string nestedPath = static_cast<TimelineInfo&>(*record).Name;
    ASSERT_EQ(0, data.GetLineKeyInfo("SampleSpeed", FrameTime(30.0f), record, 0));
    EXPECT_EQ(0.5f, static_cast<SpeedInfo&>(*record).Speed.frames);
    ASSERT_EQ(0, data.GetLineKeyInfo("SampleGroup", FrameTime(0.0f), record, 0));
    EXPECT_EQ(1, static_cast<GroupInfo&>(*record).Expand);

    FormResource nested;
    ASSERT_EQ(0, nested.LoadSync(nestedPath));
    EXPECT_EQ(std::vector<std::string>{"NestedMovie"}, nested.GetData()->GetLineNames());
}

TEST(TimelineWriterTest, WrittenDocumentReadsBack) {
    const std::vector<::Velk::Tools::TimelineFileLine> lines = {
        {"f&g", "Flag", {{"FlagInfo", {{"Start", "2"}, {"Type", "a<b"}, {"Param4", "x"}}}}}};
    TimelineData data;
    ASSERT_EQ(0, ReadTimelineText(data, ::Velk::Tools::MakeTimelineXml(lines)));
    std::shared_ptr<KeyInfo> record;
    ASSERT_EQ(0, data.GetLineKeyInfo("f&g", FrameTime(2.0f), record, 0));
    EXPECT_EQ("a<b", static_cast<FlagInfo&>(*record).Type);
    EXPECT_EQ("x", static_cast<FlagInfo&>(*record).Params[3]);
}

} // namespace
} // namespace Vantor::Velk
