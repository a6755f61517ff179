#include "game/resource/BattleAppItem.h"

#include "game/battle/ItemEntry.h"

#include <gtest/gtest.h>

#include <set>

namespace Vantor::Velk {
namespace {

// Answers a fixed presence and counts the questions.
class PresenceDouble : public GameSystemPresence {
public:
    explicit PresenceDouble(bool exists) : m_exists(exists) {}
    bool GameSystemExists() const override {
        ++questions;
        return m_exists;
    }
    mutable int questions = 0;

private:
    bool m_exists;
};

class BattleAppItemTest : public ::testing::Test {
protected:
    void TearDown() override { SetGameSystemPresence(nullptr); }
};

uint32_t Flags(uint32_t a, uint32_t b, uint32_t c) {
    return 2u | a << 2 | b << 12 | c << 22;
}

ItemEntry Dirty() {
    ItemEntry entry;
    entry.flags = 0xFFFFFFFF;
    entry.itemId = 0xFFFF;
    entry.values.fill(0x5A);
    return entry;
}

bool ValuesAreZero(const ItemEntry& entry) {
    for (uint8_t value : entry.values) {
        if (value != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(BattleAppItemTest, TableAppsGetTheirParameters) {
    PresenceDouble present(true);
    SetGameSystemPresence(&present);
    struct Case {
        int32_t appId;
        uint32_t a, b, c;
    };
    const Case cases[] = {
        {1, 36, 98, 159},   {3, 26, 82, 143},   {4, 26, 82, 143},   {9, 36, 98, 234},   {10, 36, 159, 247},
        {14, 56, 122, 183}, {15, 1, 62, 123},   {16, 37, 100, 161}, {20, 37, 100, 235}, {48, 98, 159, 189},
        {49, 36, 163, 249}, {28, 38, 102, 163}, {40, 39, 102, 157}, {53, 41, 106, 161}, {54, 41, 100, 167},
    };
    for (const Case& c : cases) {
        ItemEntry entry = Dirty();
        ASSERT_TRUE(MakeAppItemEntry(c.appId, &entry)) << c.appId;
        EXPECT_EQ(entry.flags, Flags(c.a, c.b, c.c)) << c.appId;
        EXPECT_EQ(entry.itemId, c.appId);
        EXPECT_TRUE(ValuesAreZero(entry)) << c.appId;
        EXPECT_TRUE(HasAppParameters(c.appId));
    }
    // App 10 as a word.
    ItemEntry entry;
    ASSERT_TRUE(MakeAppItemEntry(10, &entry));
    EXPECT_EQ(entry.flags, 2u | 36u << 2 | 159u << 12 | 247u << 22);
}

TEST_F(BattleAppItemTest, AppsOutsideTheTableAreRefusedWithAClearedEntry) {
    for (int32_t appId : {8, 0, -1, 19, 27, 55, 61, 0x10000}) {
        ItemEntry entry = Dirty();
        EXPECT_FALSE(MakeAppItemEntry(appId, &entry)) << appId;
        EXPECT_EQ(entry.flags, 0u);
        EXPECT_EQ(entry.itemId, 0);
        EXPECT_TRUE(ValuesAreZero(entry));
        EXPECT_FALSE(HasAppParameters(appId));
    }
    EXPECT_FALSE(MakeAppItemEntry(1, nullptr));
}

TEST_F(BattleAppItemTest, PreFilledAppsNeedTheGameSystem) {
    const int32_t preFilled[] = {4, 5, 6, 7, 11, 12, 13, 14, 15};
    const int32_t plain[] = {1, 2, 3, 9, 10, 16, 17, 18, 20, 48, 49, 28, 29, 40, 41, 53, 54};

    PresenceDouble absent(false);
    for (const GameSystemPresence* presence : {static_cast<const GameSystemPresence*>(nullptr),
                                               static_cast<const GameSystemPresence*>(&absent)}) {
        SetGameSystemPresence(presence);
        for (int32_t appId : preFilled) {
            ItemEntry entry = Dirty();
            EXPECT_FALSE(MakeAppItemEntry(appId, &entry)) << appId;
            EXPECT_EQ(entry.flags, 0u) << appId; // only the id is stored
            EXPECT_EQ(entry.itemId, appId);
            EXPECT_TRUE(ValuesAreZero(entry));
        }
        for (int32_t appId : plain) {
            ItemEntry entry;
            EXPECT_TRUE(MakeAppItemEntry(appId, &entry)) << appId;
        }
    }
    EXPECT_EQ(absent.questions, 9); // asked for the pre-filled apps only

    PresenceDouble present(true);
    SetGameSystemPresence(&present);
    for (int32_t appId : preFilled) {
        ItemEntry entry = Dirty();
        EXPECT_TRUE(MakeAppItemEntry(appId, &entry)) << appId;
        EXPECT_EQ(entry.Kind(), ItemKind::App);
        EXPECT_EQ(entry.itemId, appId);
    }
}

TEST_F(BattleAppItemTest, UniqueAppsAreNotRepeatable) {
    const std::set<int32_t> unique = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                      17, 18, 20, 27, 28, 29, 40, 41, 48, 49, 53, 54, 61, 69, 71};
    for (int32_t appId = -2; appId <= 80; ++appId) {
        EXPECT_EQ(IsRepeatableApp(appId), unique.count(appId) == 0) << appId;
    }
    EXPECT_TRUE(IsRepeatableApp(19));
    EXPECT_FALSE(IsRepeatableApp(20));
}

} // namespace
} // namespace Vantor::Velk
