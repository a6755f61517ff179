#include "game/resource/model/BgResourceAdapter.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

int32_t ParseBgText(BgResourceAdapter& adapter, const std::string& text) {
    return adapter.Parse(text.data(), text.size());
}

TEST(BgResourceAdapterTest, ReadsNamesMainEntriesAndGroups) {
    BgResourceAdapter adapter;
    ASSERT_EQ(ParseBgText(adapter, R"(<BgResourceAdapter>
  <Name>stage01</Name><Name>second</Name>
  <Skeleton>bg/stage01.skl</Skeleton>
  <MainInfo><Pattern>floor</Pattern><Model>floor.mdl</Model><Material>floor.mat</Material>
            <Texture>floor.tex</Texture><Group>ignored</Group><Connect>root</Connect></MainInfo>
  <MainInfo/>
  <Info><Group>sky</Group><Connect></Connect><Pattern>day</Pattern><Model>day.mdl</Model></Info>
  <Info><Group>sky</Group><Connect>top</Connect><Pattern>night</Pattern></Info>
  <Info><Group>sky</Group><Connect/><Pattern>day</Pattern><Texture>day2.tex</Texture></Info>
  <Info><Group>door</Group><Pattern>open</Pattern></Info>
  <Info><Group>lamp</Group><Connect>hook</Connect><Pattern></Pattern></Info>
</BgResourceAdapter>)"),
              0);
    const BgResourceData& data = *adapter.GetData();
    EXPECT_EQ(data.name, "stage01");
    EXPECT_EQ(data.skeleton, "bg/stage01.skl");
    ASSERT_EQ(data.mainEntries.size(), 2u);
    EXPECT_EQ(data.mainEntries[0].pattern, "floor");
    EXPECT_EQ(data.mainEntries[0].texture, "floor.tex");
    EXPECT_EQ(data.mainEntries[0].connect, "root");
    EXPECT_EQ(data.mainEntries[1].pattern, ""); // an empty MainInfo is an entry of six empty strings
    for (const auto& vector : data.baseVectors) {
        EXPECT_EQ(vector, (std::array<float, 4>{0, 0, 0, 1}));
    }
    // Two "day" elements count twice over one entry; the second keeps the first's model.
    EXPECT_EQ(adapter.GetGroupEntryCount("sky"), 3);
    BgModelEntry entry;
    ASSERT_EQ(adapter.GetGroupEntry("sky", 0, &entry), 0);
    EXPECT_EQ(entry.pattern, "day");
    EXPECT_EQ(entry.model, "day.mdl");
    EXPECT_EQ(entry.texture, "day2.tex");
    ASSERT_EQ(adapter.GetGroupEntry("sky", 1, &entry), 0);
    EXPECT_EQ(entry.pattern, "night");
    EXPECT_EQ(entry.connect, "top");
    entry.pattern = "kept";
    EXPECT_EQ(adapter.GetGroupEntry("sky", 2, &entry), -4); // counted but no third entry
    EXPECT_EQ(adapter.GetGroupEntry("sky", 3, &entry), -4);
    EXPECT_EQ(adapter.GetGroupEntry("sky", -1, &entry), -4);
    EXPECT_EQ(entry.pattern, "kept");
    // An Info without Connect is skipped; an empty pattern is taken.
    EXPECT_EQ(adapter.GetGroupEntryCount("door"), 0);
    EXPECT_EQ(adapter.GetGroupEntryCount("lamp"), 1);
    ASSERT_EQ(adapter.GetGroupEntry("lamp", 0, &entry), 0);
    EXPECT_EQ(entry.connect, "hook");
    EXPECT_EQ(adapter.CheckData(), -1);
}

TEST(BgResourceAdapterTest, GroupAndPatternAreKeptApart) {
    BgResourceAdapter adapter;
    ASSERT_EQ(ParseBgText(adapter, R"(<BgResourceAdapter>
  <Info><Group>AB</Group><Connect/><Pattern>C</Pattern><Model>first</Model></Info>
  <Info><Group>A</Group><Connect/><Pattern>BC</Pattern><Model>second</Model></Info>
</BgResourceAdapter>)"),
              0);
    BgModelEntry entry;
    ASSERT_EQ(adapter.GetGroupEntry("AB", 0, &entry), 0);
    EXPECT_EQ(entry.model, "first");
    ASSERT_EQ(adapter.GetGroupEntry("A", 0, &entry), 0);
    EXPECT_EQ(entry.model, "second");
    EXPECT_EQ(adapter.GetGroupEntry("A", 1, &entry), -4);
}

TEST(BgResourceAdapterTest, WrongOrNestedRootAndAssign) {
    for (const char* text : {"<Other><Name>x</Name></Other>",
                             "<Outer><BgResourceAdapter><Name>x</Name></BgResourceAdapter></Outer>"}) {
        BgResourceAdapter adapter;
        EXPECT_EQ(ParseBgText(adapter, text), -4) << text;
        EXPECT_EQ(adapter.GetData()->name, "");
    }
    BgResourceAdapter source;
    ASSERT_EQ(ParseBgText(source, "<BgResourceAdapter><Name>n</Name><Skeleton>s</Skeleton>"
                                  "<Info><Group>g</Group><Connect/><Pattern>p</Pattern></Info></BgResourceAdapter>"),
              0);
    BgResourceAdapter copy;
    copy.Assign(source);
    ASSERT_NE(copy.GetData(), source.GetData());
    EXPECT_EQ(copy.GetData()->name, "n");
    EXPECT_EQ(copy.GetGroupEntryCount("g"), 1);
    source.GetData()->name = "changed";
    EXPECT_EQ(copy.GetData()->name, "n"); // a deep copy
    copy.Assign(copy);
    EXPECT_EQ(copy.GetData()->skeleton, "s");
    EXPECT_EQ(copy.GetGroupEntryCount("g"), 1);
}

} // namespace
} // namespace Vantor::Velk
