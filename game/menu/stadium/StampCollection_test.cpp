#include "game/menu/stadium/StampCollection.h"

#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/menu/stadium/StampMasterTable.h"
#include "game/menu/stadium/StampTableTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {


// A master table of seven stamps: 10 always (mask 1), 11 by unlock bit 3 (mask 1), 12 by unlock bit 40
// (mask 2), 13 by the level value at or above 20 (mask 4), 14 never (mask 7), 15 by a level at or
// below 5 (mask 1), 16 always (mask 4); and a player record with a session.
class StampCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ReadTableRows(table.Stamps(), "StampMasterTable",
                  R"(<StampMasterTable><Row id="10" category="1" number="0" unlock_type="0"/>)"
                  R"(<Row id="11" category="1" number="3" unlock_type="1"/>)"
                  R"(<Row id="12" category="2" number="40" unlock_type="1"/>)"
                  R"(<Row id="13" category="4" number="5" unlock_type="2"/>)"
                  R"(<Row id="14" category="7" number="6" unlock_type="-1"/>)"
                  R"(<Row id="15" category="1" number="7" unlock_type="2"/>)"
                  R"(<Row id="16" category="4" number="8" unlock_type="0"/></StampMasterTable>)");
        TestSupport::ReadTableRows(table.Rewards(), "StampRewardTable",
                  R"(<StampRewardTable><Row id="1" kind="0" value="13" category="0" threshold="1" type="0"/>)"
                  R"(<Row id="2" kind="0" value="13" category="2" threshold="20" type="0"/>)"
                  R"(<Row id="3" kind="0" value="13" category="2" threshold="0" type="1"/>)"
                  R"(<Row id="4" kind="0" value="15" category="2" threshold="5" type="1"/></StampRewardTable>)");
        session.emplace();
    }

    uint8_t* License() { return PlayerRecord::GetLicenseRecord(); }
    void SetUnlockMask(uint64_t mask) {
        PlayerRecord::WriteCommonField(License(), static_cast<uint32_t>(mask), 39);
        PlayerRecord::WriteCommonField(License(), static_cast<uint32_t>(mask >> 32), 40);
    }
    std::vector<int32_t> Listed() const {
        std::vector<int32_t> ids;
        for (int32_t index = 0; index < collection.Count(); ++index) {
            ids.push_back(collection.Get(index)->id);
        }
        return ids;
    }

    StampMasterTable table;
    SaveArcadeData arcade;
    std::optional<PlayerSession> session;
    StampCollection collection;
};

TEST_F(StampCollectionTest, RebuildListsTheAvailableStampsOfTheMaskInTableOrder) {
    EXPECT_EQ(StampCollection::GetInstance(), &collection);
    License()[285] = 10;
    collection.Rebuild(7);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{10, 16})); // 15 needs a level at or below 5
    EXPECT_EQ(collection.GetMask(), 7);

    SetUnlockMask(uint64_t{1} << 3 | uint64_t{1} << 40);
    License()[285] = 20;
    collection.Rebuild(7);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{10, 11, 12, 13, 16})); // the first category-2 rule of 13 decides
    collection.Rebuild(2);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{12}));

    License()[285] = 4;
    collection.Rebuild(1);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{10, 11, 15}));
    EXPECT_TRUE(collection.Contains(15));
    EXPECT_FALSE(collection.Contains(14));
    EXPECT_EQ(collection.IndexOf(11), 1);
    EXPECT_EQ(collection.IndexOf(99), 0);
    EXPECT_EQ(collection.Get(3), nullptr);
    EXPECT_EQ(collection.Get(-1), nullptr);

    session.reset(); // unlock types 1 and 2 need a player session
    collection.Rebuild(7);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{10, 16}));
}

TEST_F(StampCollectionTest, RestoreSelectionReadsTheChoiceOfTheCollectionsMask) {
    SetUnlockMask(~uint64_t{0});
    License()[285] = 30;
    PlayerRecord::WriteLicenseField16(License(), 11, 41);
    PlayerRecord::WriteLicenseField16(License(), 16, 43);
    collection.Rebuild(1);
    collection.RestoreSelection();
    EXPECT_EQ(collection.GetSelectedIndex(1), 1);
    collection.Rebuild(4);
    collection.RestoreSelection();
    EXPECT_EQ(collection.GetSelectedIndex(4), 1); // 13, 16
    EXPECT_EQ(collection.GetSelectedIndex(1), 0); // IndexOf(0) of the new list
    PlayerRecord::WriteLicenseField16(License(), 13, 43);
    collection.Rebuild(5);
    collection.RestoreSelection();
    EXPECT_EQ(collection.GetSelectedIndex(4), 1); // another mask reads no choice

    collection.Rebuild(1);
    collection.RestoreSelection();
    ASSERT_EQ(collection.GetSelectedIndex(1), 1);
    session.reset();
    collection.RestoreSelection();
    EXPECT_EQ(collection.GetSelectedIndex(1), 0);
    collection.Clear();
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_EQ(collection.GetMask(), 0);
}

} // namespace
} // namespace Vantor::Velk
