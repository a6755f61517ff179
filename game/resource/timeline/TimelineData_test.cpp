#include "game/resource/timeline/TimelineData.h"

#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/LodInfo.h"
#include "game/resource/timeline/SpriteInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Vantor::Velk {
namespace {

FrameTime KeyFrames(float value) {
    return FrameTime(value);
}

// A line "L" of the type with keys (start, end).
void AddLineWithKeys(TimelineData& data, TimelineLineType type, std::initializer_list<std::pair<float, float>> keys) {
    EXPECT_EQ(0, data.AddLine("L", type));
    for (const auto& [start, end] : keys) {
        EXPECT_EQ(0, data.AddKey("L", KeyFrames(start), KeyFrames(end)));
    }
}

TEST(TimelineDataTest, CoverageRulesOfNodeAndIndexLookups) {
    struct Case {
        float end;
        float frame;
        bool byNode;  // FindKeyNode / GetLineKeyInfo
        bool byIndex; // FindKeyAt / FindKeyIndex
    };
    const Case cases[] = {
        {20.0f, 10.0f, true, true},   {20.0f, 15.0f, true, true},   {20.0f, 19.9f, true, true},
        {20.0f, 20.0f, false, false}, {20.0f, 9.9f, false, false},  {-1.0f, 10.0f, true, true},
        {-1.0f, 10.5f, false, false}, {-1.0f, 11.0f, false, false}, {-2.0f, 10.0f, false, true},
        {-2.0f, 10.5f, false, false}, {5.0f, 10.0f, false, false},
    };
    for (const Case& c : cases) {
        TimelineData data;
        ASSERT_EQ(0, data.AddLine("L", LineType::Speed));
        ASSERT_EQ(0, data.AddKey("L", KeyFrames(10.0f), KeyFrames(c.end)));
        const TimelineKey* key = nullptr;
        EXPECT_EQ(c.byNode ? 0 : -4, data.FindKeyNode(&key, LineType::Speed, "L", KeyFrames(c.frame)))
            << c.end << " at " << c.frame;
        EXPECT_EQ(c.byIndex ? 0 : -1, data.FindKeyIndex("L", KeyFrames(c.frame))) << c.end << " at " << c.frame;
        FrameTime start(-7.0f);
        FrameTime end(-7.0f);
        EXPECT_EQ(c.byIndex ? 0 : -1, data.FindKeyAt("L", KeyFrames(c.frame), start, end));
        if (c.byIndex) {
            EXPECT_EQ(10.0f, start.frames);
            EXPECT_EQ(c.end < 0.0f ? 11.0f : c.end, end.frames); // a negative end reports start + 1
        } else {
            EXPECT_EQ(-7.0f, start.frames);
        }
    }
}

TEST(TimelineDataTest, EarliestCoveringKeyWins) {
    TimelineData data;
    AddLineWithKeys(data, LineType::Speed, {{50.0f, 60.0f}, {0.0f, 100.0f}});
    EXPECT_EQ(0, data.FindKeyIndex("L", KeyFrames(55.0f)));
    FrameTime start;
    FrameTime end;
    EXPECT_EQ(0, data.FindKeyAt("L", KeyFrames(55.0f), start, end));
    EXPECT_EQ(0.0f, start.frames);
    EXPECT_EQ(100.0f, end.frames);
    const TimelineKey* key = nullptr;
    ASSERT_EQ(0, data.FindKeyNode(&key, LineType::Speed, "L", KeyFrames(55.0f)));
    EXPECT_EQ(&data.FindLine("L")->Keys()[0].key, key);
    // Past the first key's end the later key is found again.
    EXPECT_EQ(-1, data.FindKeyIndex("L", KeyFrames(100.0f)));
}

TEST(TimelineDataTest, LookupCodesForMissingLinesTypesAndHolders) {
    TimelineData data;
    AddLineWithKeys(data, LineType::Flag, {{0.0f, 10.0f}});
    ASSERT_EQ(0, data.AddLine("empty", LineType::Flag));
    const TimelineKey* key = nullptr;
    FrameTime start;
    FrameTime end;
    std::shared_ptr<KeyInfo> record;
    EXPECT_EQ(-4, data.FindKeyNode(nullptr, LineType::Flag, "L", KeyFrames(0.0f)));
    EXPECT_EQ(-1, data.FindKeyNode(&key, LineType::Flag, "nope", KeyFrames(0.0f)));
    EXPECT_EQ(-4, data.FindKeyNode(&key, LineType::Speed, "L", KeyFrames(0.0f)));
    EXPECT_EQ(-4, data.FindKeyNode(&key, LineType::Flag, "empty", KeyFrames(0.0f)));
    EXPECT_EQ(-4, data.FindKeyAt("nope", KeyFrames(0.0f), start, end));
    EXPECT_EQ(-1, data.FindKeyIndex("nope", KeyFrames(0.0f)));
    EXPECT_EQ(-4, data.GetKey("nope", 0, start, end));
    EXPECT_EQ(-4, data.GetLineKeyInfo("nope", KeyFrames(0.0f), record, 0));
    EXPECT_EQ(-4, data.GetLineKeyInfo("empty", KeyFrames(0.0f), record, 0));
    EXPECT_EQ(-4, data.GetLineKeyInfo("L", KeyFrames(10.0f), record, 0)); // no key covers 10
    EXPECT_EQ(-1, data.GetLodCount("nope", KeyFrames(0.0f)));
    EXPECT_EQ(-4, data.AddKey("nope", KeyFrames(0.0f), KeyFrames(1.0f)));
    EXPECT_EQ(-4, data.MoveFirstKey("nope", KeyFrames(0.0f), KeyFrames(1.0f)));
    FlagInfo flag;
    EXPECT_EQ(-4, data.SetKeyInfo("nope", KeyFrames(0.0f), flag));
    EXPECT_EQ(nullptr, data.FindLine("nope"));
}

TEST(TimelineDataTest, AddLineRefusesListedNameAndAddKeyKeepsExistingKey) {
    TimelineData data;
    EXPECT_EQ(0, data.AddLine("a", LineType::Sprite));
    EXPECT_EQ(-4, data.AddLine("a", LineType::Movie));
    EXPECT_EQ(std::vector<std::string>{"a"}, data.GetLineNames());
    EXPECT_EQ(LineType::Sprite, data.FindLine("a")->type);

    EXPECT_EQ(0, data.AddKey("a", KeyFrames(12.7f), KeyFrames(20.0f)));
    EXPECT_EQ(0, data.AddKey("a", KeyFrames(12.2f), KeyFrames(99.0f))); // same integer start: untouched
    ASSERT_EQ(1u, data.FindLine("a")->KeyCount());
    EXPECT_EQ(12, data.FindLine("a")->Keys()[0].start);
    EXPECT_EQ(20.0f, data.FindLine("a")->Keys()[0].key.endFrame.frames);
    // Keys stay in ascending order whatever order they were added in.
    EXPECT_EQ(0, data.AddKey("a", KeyFrames(3.0f), KeyFrames(4.0f)));
    EXPECT_EQ(0, data.AddKey("a", KeyFrames(-5.0f), KeyFrames(-1.0f)));
    const auto& keys = data.FindLine("a")->Keys();
    ASSERT_EQ(3u, keys.size());
    EXPECT_EQ(-5, keys[0].start);
    EXPECT_EQ(3, keys[1].start);
    EXPECT_EQ(12, keys[2].start);
}

TEST(TimelineDataTest, GetKeyReportsStartPlusOneOnLodSoundAndSoundTableLines) {
    struct Case {
        TimelineLineType type;
        float reportedEnd;
    };
    const Case cases[] = {{LineType::Sound, 31.0f},
                          {LineType::SoundTable, 31.0f},
                          {LineType::Lod, 31.0f},
                          {LineType::Sprite, 90.0f},
                          {LineType::None, 90.0f}};
    for (const Case& c : cases) {
        TimelineData data;
        AddLineWithKeys(data, c.type, {{30.0f, 90.0f}});
        FrameTime start;
        FrameTime end;
        EXPECT_EQ(0, data.GetKey("L", 0, start, end)) << c.type;
        EXPECT_EQ(30.0f, start.frames);
        EXPECT_EQ(c.reportedEnd, end.frames) << c.type;
        EXPECT_EQ(-1, data.GetKey("L", 1, start, end));
        EXPECT_EQ(-1, data.GetKey("L", -1, start, end)); // compared unsigned
    }
}

TEST(TimelineDataTest, SetKeyInfoStoresCopiesInTheRecordsOwnSlot) {
    TimelineData data;
    ASSERT_EQ(0, data.AddLine("L", LineType::Flag));
    FlagInfo flag;
    flag.Type = "stop_frame";
    flag.Params = {"1", "2", "3", "4"};
    EXPECT_EQ(-4, data.SetKeyInfo("L", KeyFrames(-1.0f), flag));
    EXPECT_EQ(-4, data.SetKeyInfo("L", KeyFrames(std::nanf("")), flag));
    EXPECT_EQ(0u, data.FindLine("L")->KeyCount()); // nothing made

    EXPECT_EQ(0, data.SetKeyInfo("L", KeyFrames(12.7f), flag));
    const TimelineKey* key = data.FindLine("L")->FindKey(12);
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(-1.0f, key->endFrame.frames); // end untouched
    const auto* stored = dynamic_cast<const FlagInfo*>(key->PeekRecord(LineType::Flag));
    ASSERT_NE(nullptr, stored);
    EXPECT_NE(&flag, stored);
    EXPECT_EQ("stop_frame", stored->Type);
    EXPECT_EQ("4", stored->Params[3]);

    // A second call copies into the same record.
    const KeyInfo* first = stored;
    flag.Type = "damage_add";
    EXPECT_EQ(0, data.SetKeyInfo("L", KeyFrames(12.0f), flag));
    EXPECT_EQ(first, key->PeekRecord(LineType::Flag));
    EXPECT_EQ("damage_add", stored->Type);

    // A record of another type than the line's goes to its own slot; the line hands out its own.
    MovieInfo movie;
    movie.Name = "m";
    EXPECT_EQ(0, data.SetKeyInfo("L", KeyFrames(12.0f), movie));
    EXPECT_EQ("m", dynamic_cast<const MovieInfo*>(key->PeekRecord(LineType::Movie))->Name);
    std::shared_ptr<KeyInfo> out;
    EXPECT_EQ(0, data.GetLineKeyInfo("L", KeyFrames(12.0f), out, 0));
    EXPECT_EQ(first, out.get());

    // A type without a record class leaves an empty key and answers 0.
    KeyInfo unknown;
    unknown.type = 40;
    EXPECT_EQ(0, data.SetKeyInfo("L", KeyFrames(70.0f), unknown));
    ASSERT_NE(nullptr, data.FindLine("L")->FindKey(70));
    for (int32_t slot = 0; slot < LineType::kSlotCount; ++slot) {
        EXPECT_EQ(nullptr, data.FindLine("L")->FindKey(70)->PeekRecord(slot));
    }
}

TEST(TimelineDataTest, SetKeyInfoOfLodExtendsTheListToTheIndex) {
    TimelineData data;
    ASSERT_EQ(0, data.AddLine("L", LineType::Lod));
    LodInfo lod;
    lod.Group = "lhand";
    lod.Pattern = "_default";
    lod.Index = 2;
    EXPECT_EQ(0, data.SetKeyInfo("L", KeyFrames(5.0f), lod));
    EXPECT_EQ(3, data.GetLodCount("L", KeyFrames(5.9f)));
    const auto& list = data.FindLine("L")->FindKey(5)->GetLodList();
    EXPECT_EQ("", list[0]->Group);
    EXPECT_EQ(0, list[1]->Index);
    EXPECT_EQ("lhand", list[2]->Group);
    EXPECT_EQ(2, list[2]->Index);

    std::shared_ptr<KeyInfo> out;
    EXPECT_EQ(0, data.GetLineKeyInfo("L", KeyFrames(5.0f), out, 2));
    EXPECT_EQ(list[2].get(), out.get());
    // Past the list (and a negative index): out unchanged, 0.
    const std::shared_ptr<KeyInfo> before = out;
    EXPECT_EQ(0, data.GetLineKeyInfo("L", KeyFrames(5.0f), out, 3));
    EXPECT_EQ(0, data.GetLineKeyInfo("L", KeyFrames(5.0f), out, -1));
    EXPECT_EQ(before, out);

    // A negative index stores nothing.
    lod.Index = -1;
    EXPECT_EQ(-5, data.SetKeyInfo("L", KeyFrames(5.0f), lod));
    EXPECT_EQ(3, data.GetLodCount("L", KeyFrames(5.0f)));
    EXPECT_EQ(-1, data.GetLodCount("L", KeyFrames(6.0f)));
    EXPECT_EQ(-1, data.GetLodCount("L", KeyFrames(3.0e10f)));
}

TEST(TimelineDataTest, MoveFirstKeyKeepsOrMovesWithDeepCopy) {
    TimelineData data;
    ASSERT_EQ(0, data.AddLine("L", LineType::Speed));
    EXPECT_EQ(0, data.MoveFirstKey("L", KeyFrames(3.0f), KeyFrames(4.0f))); // no keys: nothing
    EXPECT_EQ(0u, data.FindLine("L")->KeyCount());

    SpeedInfo speed;
    speed.Speed = FrameTime(0.5f);
    ASSERT_EQ(0, data.SetKeyInfo("L", KeyFrames(10.0f), speed));
    ASSERT_EQ(0, data.AddKey("L", KeyFrames(40.0f), KeyFrames(41.0f)));
    ASSERT_EQ(0, data.SetKeyInfo("L", KeyFrames(40.0f), SpeedInfo()));
    std::shared_ptr<KeyInfo> held;
    ASSERT_EQ(0, data.GetLineKeyInfo("L", KeyFrames(10.0f), held, 0));

    // To 10.5: the same key (same records) gets the new end.
    EXPECT_EQ(0, data.MoveFirstKey("L", KeyFrames(10.5f), KeyFrames(30.0f)));
    std::shared_ptr<KeyInfo> same;
    EXPECT_EQ(0, data.GetLineKeyInfo("L", KeyFrames(29.0f), same, 0));
    EXPECT_EQ(held, same);

    // To 40: moved as a deep copy over the key at 40; every slot with a record class is filled.
    EXPECT_EQ(0, data.MoveFirstKey("L", KeyFrames(40.0f), KeyFrames(50.0f)));
    const TimelineLine& line = *data.FindLine("L");
    ASSERT_EQ(1u, line.KeyCount());
    EXPECT_EQ(40, line.Keys()[0].start);
    EXPECT_EQ(50.0f, line.Keys()[0].key.endFrame.frames);
    std::shared_ptr<KeyInfo> moved;
    EXPECT_EQ(0, data.GetLineKeyInfo("L", KeyFrames(45.0f), moved, 0));
    ASSERT_NE(nullptr, moved);
    EXPECT_NE(held, moved);
    EXPECT_EQ(0.5f, static_cast<SpeedInfo&>(*moved).Speed.frames);
    EXPECT_EQ(0.5f, static_cast<SpeedInfo&>(*held).Speed.frames); // the old record lives on
    const TimelineKey& key = line.Keys()[0].key;
    for (int32_t slot = 0; slot < LineType::kSlotCount; ++slot) {
        if (slot == LineType::Lod) {
            continue;
        }
        EXPECT_TRUE(HasKeyInfoClass(slot)) << slot;
        ASSERT_NE(nullptr, key.PeekRecord(slot)) << slot;
        EXPECT_EQ(slot, key.PeekRecord(slot)->type);
    }
    EXPECT_EQ(-4, data.MoveFirstKey("L", KeyFrames(std::numeric_limits<float>::infinity()), KeyFrames(1.0f)));
}

TEST(TimelineDataTest, DeepCopyCopiesLodEntriesAndEnd) {
    TimelineKey source;
    source.endFrame = FrameTime(9.0f);
    auto entry = MakeKeyRecord<LodInfo>();
    entry->Group = "rhand";
    entry->Index = 0;
    source.LodList().push_back(entry);
    TimelineKey copy;
    copy.LodList().push_back(MakeKeyRecord<LodInfo>());
    copy.LodList().push_back(MakeKeyRecord<LodInfo>());
    copy.CopyFrom(source);
    ASSERT_EQ(1u, copy.GetLodList().size());
    EXPECT_NE(entry, copy.GetLodList()[0]);
    EXPECT_EQ("rhand", copy.GetLodList()[0]->Group);
    EXPECT_EQ(9.0f, copy.endFrame.frames);
}

TEST(TimelineDataTest, FramesOutsideTheIntegerRangeAreRefused) {
    TimelineData data;
    ASSERT_EQ(0, data.AddLine("L", LineType::Group));
    for (float bad : {std::nanf(""), 3.0e9f, -3.0e9f, std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(-4, data.AddKey("L", KeyFrames(bad), KeyFrames(1.0f))) << bad;
        EXPECT_EQ(-4, data.SetKeyInfo("L", KeyFrames(bad), GroupInfo())) << bad;
        EXPECT_EQ(-1, data.GetLodCount("L", KeyFrames(bad))) << bad;
    }
    EXPECT_EQ(0u, data.FindLine("L")->KeyCount());
}

TEST(TimelineDataTest, LineOfTypeNoneHandsOutNoRecord) {
    TimelineData data;
    AddLineWithKeys(data, LineType::None, {{0.0f, 10.0f}});
    std::shared_ptr<KeyInfo> out;
    EXPECT_EQ(-4, data.GetLineKeyInfo("L", KeyFrames(5.0f), out, 0));
    // An empty slot of a covering key gives an empty pointer and 0.
    TimelineData sprites;
    AddLineWithKeys(sprites, LineType::Sprite, {{0.0f, 10.0f}});
    out = std::make_shared<KeyInfo>();
    EXPECT_EQ(0, sprites.GetLineKeyInfo("L", KeyFrames(5.0f), out, 0));
    EXPECT_EQ(nullptr, out);
}

TEST(TimelineDataTest, HeapExhaustionGivesNoMemoryOrEmptySlots) {
    TimelineData data;
    ASSERT_EQ(0, data.AddLine("L", LineType::Timeline));
    TimelineInfo info;
    info.Name = "x";
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(-5, data.SetKeyInfo("L", KeyFrames(4.0f), info));
    const TimelineKey* key = data.FindLine("L")->FindKey(4);
    ASSERT_NE(nullptr, key); // the key stays, with the slot empty
    EXPECT_EQ(nullptr, key->PeekRecord(LineType::Timeline));

    ASSERT_EQ(0, data.AddLine("Lod", LineType::Lod));
    LodInfo lod;
    lod.Index = 1;
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(-5, data.SetKeyInfo("Lod", KeyFrames(0.0f), lod));
    EXPECT_EQ(0, data.GetLodCount("Lod", KeyFrames(0.0f)));

    // A deep copy that cannot make records leaves those slots empty.
    ASSERT_EQ(0, data.SetKeyInfo("L", KeyFrames(4.0f), info));
    HeapFaults::FailNextAllocations(100);
    EXPECT_EQ(0, data.MoveFirstKey("L", KeyFrames(8.0f), KeyFrames(9.0f)));
    HeapFaults::FailNextAllocations(0);
    std::shared_ptr<KeyInfo> out;
    EXPECT_EQ(0, data.GetLineKeyInfo("L", KeyFrames(8.0f), out, 0));
    EXPECT_EQ(nullptr, out);
}

} // namespace
} // namespace Vantor::Velk
