#include "game/resource/layout/LayoutNameDictionary.h"

#include "game/resource/layout/LayoutNameDictionaryHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

class LayoutNameDictionaryTest : public ::testing::Test {
protected:
    void TearDown() override { LayoutNameDictionary::DeleteInstance(); }

    static size_t CountNames(const LayoutNameDictionary::NameMap& map) {
        size_t count = 0;
        for (const auto& [key, names] : map) {
            // Every key's indices run from 0 without gaps.
            EXPECT_EQ(names.begin()->first, 0) << key;
            EXPECT_EQ(names.rbegin()->first, static_cast<int32_t>(names.size()) - 1) << key;
            count += names.size();
        }
        return count;
    }
};

TEST_F(LayoutNameDictionaryTest, RegistersEveryGroupAndLayoutFile) {
    RegisterLayoutNames();
    const LayoutNameDictionary* names = LayoutNameDictionary::GetInstance();
    ASSERT_NE(names, nullptr);
    const LayoutNameDictionary::NameMap& files = names->layoutFiles;
    const LayoutNameDictionary::NameMap& scenes = names->sceneNames;

    EXPECT_EQ(files.size(), 8u);
    struct GroupCount {
        const char* group;
        size_t count;
    };
    for (const GroupCount& group : {GroupCount{"BATTLE_EMS", 52},
                                    {"BATTLE_EMB", 52},
                                    {"COMMON_EMS", 6},
                                    {"COMMON_EMB", 6},
                                    {"DEBUG_EMS", 1},
                                    {"DEBUG_EMB", 1},
                                    {"MENU_EMS", 26},
                                    {"MENU_EMB", 26}}) {
        ASSERT_EQ(files.count(group.group), 1u) << group.group;
        EXPECT_EQ(files.at(group.group).size(), group.count) << group.group;
    }
    EXPECT_EQ(files.at("BATTLE_EMS").at(21), "BT_FADE");
    EXPECT_EQ(files.at("BATTLE_EMS").at(22), "BT_FADE_DEMO");
    EXPECT_EQ(files.at("BATTLE_EMB").at(0), "BT_TCA_SYS_TEX");
    EXPECT_EQ(files.at("COMMON_EMS").at(5), "CMN_AVA_TIMER");
    EXPECT_EQ(files.at("COMMON_EMB").at(3), "CMN_BUTTON_TEX");
    EXPECT_EQ(files.at("MENU_EMB").at(25), "MN_MISSION_HEADER_TEX");

    EXPECT_EQ(scenes.size(), 107u);
    EXPECT_EQ(scenes.at("BT_FADE"), (LayoutNameDictionary::IndexedNames{
                                        {0, "FADE_IN"}, {1, "FADE_OUT"}, {2, "FADE_IN_WHITE"}, {3, "FADE_OUT_WHITE"}}));
    EXPECT_EQ(scenes.at("CMN_AVA_TIMER").at(0), "TIMER_BACK");
    EXPECT_EQ(scenes.at("CMN_BUTTON").at(8), "BUTTON_UNIT_5");
    EXPECT_EQ(scenes.at("MN_FADE").at(5), "FADE_WARP");
    EXPECT_EQ(scenes.at("MN_VEXIL_MAIN").size(), 101u);
    // A layout file named by a placeholder in its group is the same key in the scene map.
    EXPECT_EQ(scenes.at(files.at("BATTLE_EMS").at(38)).size(), 50u);
    EXPECT_EQ(scenes.at(files.at("MENU_EMS").at(16)).size(), 5u);

    EXPECT_EQ(CountNames(files), 170u);
    EXPECT_EQ(CountNames(scenes), 1774u);
}

TEST_F(LayoutNameDictionaryTest, ASecondCallChangesNothing) {
    RegisterLayoutNames();
    LayoutNameDictionary* first = LayoutNameDictionary::GetInstance();
    const LayoutNameDictionary::NameMap files = first->layoutFiles;
    const LayoutNameDictionary::NameMap scenes = first->sceneNames;
    RegisterLayoutNames();
    EXPECT_EQ(LayoutNameDictionary::GetInstance(), first);
    EXPECT_EQ(first->layoutFiles, files);
    EXPECT_EQ(first->sceneNames, scenes);
}

TEST_F(LayoutNameDictionaryTest, AFailedAllocationRegistersNothing) {
    HeapFaults::FailNextAllocations(1);
    RegisterLayoutNames();
    EXPECT_EQ(LayoutNameDictionary::GetInstance(), nullptr);
}

TEST_F(LayoutNameDictionaryTest, TheHolderDeletesTheDictionaryAndClearsBothInstances) {
    auto holder = std::make_unique<LayoutNameDictionaryHolder>();
    EXPECT_EQ(LayoutNameDictionaryHolder::GetInstance(), holder.get());
    RegisterLayoutNames();
    ASSERT_NE(LayoutNameDictionary::GetInstance(), nullptr);
    holder.reset();
    EXPECT_EQ(LayoutNameDictionary::GetInstance(), nullptr);
    EXPECT_EQ(LayoutNameDictionaryHolder::GetInstance(), nullptr);
    // Without a dictionary the holder only clears itself.
    holder = std::make_unique<LayoutNameDictionaryHolder>();
    holder.reset();
    EXPECT_EQ(LayoutNameDictionaryHolder::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
