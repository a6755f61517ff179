#include "game/spine/event/MenuEventTable.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::System::Event {
namespace {

TEST(MenuEventTable, EntriesByIndex) {
    struct Case {
        uint32_t index;
        const char* name;
    };
    const Case cases[] = {
        {0, "EventMenuCardPayout"},
        {2, "EventMenuCardRegist"},
        {6, "EventAvatarCreateMain"},
        {13, "EventMenuVersus"},
        {23, "EventMenuTitleOrvicardLoad"},
        {32, "EventMenuAdvertiseMenu"},
        {45, "EventMenuTeamBattleResult"},
        {61, "EventMenuStory"},
        {79, "EventMenuOption"},
        {80, "EventMenuCooperateBattleSetup"},
    };
    for (const Case& item : cases) {
        ASSERT_NE(GetMenuEventName(item.index), nullptr) << item.index;
        EXPECT_STREQ(GetMenuEventName(item.index), item.name) << item.index;
    }
}

TEST(MenuEventTable, IndexesOneAndThirtyOneNameTheMainMenu) {
    EXPECT_STREQ(GetMenuEventName(1), "EventMenuMainMenu");
    EXPECT_STREQ(GetMenuEventName(31), "EventMenuMainMenu");
}

TEST(MenuEventTable, TheScreenCodesHaveEmptyEntries) {
    for (uint32_t index : {3u, 4u, 5u, 44u, 81u}) {
        ASSERT_NE(GetMenuEventName(index), nullptr) << index;
        EXPECT_STREQ(GetMenuEventName(index), "") << index;
    }
    int empty = 0;
    for (uint32_t index = 0; index < kMenuEventCount; ++index) {
        empty += std::string(GetMenuEventName(index)).empty() ? 1 : 0;
    }
    EXPECT_EQ(empty, 5);
}

TEST(MenuEventTable, IndexesPastTheTableHaveNoName) {
    for (uint32_t index : {82u, 83u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(GetMenuEventName(index), nullptr) << index;
    }
}

} // namespace
} // namespace Vantor::System::Event
