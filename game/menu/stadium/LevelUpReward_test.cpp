#include "game/menu/stadium/LevelUpReward.h"

#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/menu/stadium/StampCollection.h"
#include "game/menu/stadium/StampTableTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Vantor::Velk {
namespace {

TEST(LevelUpRewardTest, ResetClearsTheLastRaiseAndTheGrantedList) {
    LevelUpReward reward;
    EXPECT_EQ(LevelUpReward::GetInstance(), &reward);
    EXPECT_EQ(reward.mode, 1);
    EXPECT_EQ(reward.RuleCount(), 0);
    const std::string rules = R"(<LevelUpRewardTable><Row id="1" kind="0" value="5" threshold="10"/>)"
                              R"(<Row id="2" kind="3" value="50" type="2"/></LevelUpRewardTable>)";
    reward.Checker().Rules().SetTableName("LevelUpRewardTable");
    reward.Checker().Rules().Parse(rules.data(), rules.size());
    ASSERT_EQ(reward.RuleCount(), 2);
    const RewardCondition* rule = reward.Checker().Rules().Rows()[0].get();
    RewardCondition copy = *reward.Checker().Rules().Rows()[1];
    copy.value = 100;
    reward.Checker().AddGranted(rule);
    reward.Checker().AddGranted(nullptr);
    reward.Checker().AddGrantedCopy(copy);
    ASSERT_EQ(reward.Checker().GrantedCount(), 2);
    EXPECT_EQ(reward.Checker().GetGranted(0), rule);
    EXPECT_EQ(reward.Checker().GetGranted(1)->value, 100);
    EXPECT_EQ(reward.Checker().GetGranted(2), nullptr);
    reward.grantedFlag = 1;
    reward.oldLevel = 98;
    reward.newLevel = 99;
    reward.ResetSession();
    EXPECT_EQ(reward.grantedFlag, 0);
    EXPECT_EQ(reward.oldLevel, 0);
    EXPECT_EQ(reward.newLevel, 0);
    EXPECT_EQ(reward.mode, 1);
    EXPECT_EQ(reward.Checker().GrantedCount(), 0);
    EXPECT_EQ(reward.RuleCount(), 2); // the rules stay
}



TEST(LevelUpRewardTest, ThresholdsAndThePeriodicRule) {
    RewardConditionChecker checker;
    EXPECT_TRUE(checker.CrossedUp(10, 9, 10));
    EXPECT_FALSE(checker.CrossedUp(10, 10, 11));
    EXPECT_TRUE(checker.CrossedDown(10, 11, 10));
    EXPECT_FALSE(checker.CrossedDown(10, 10, 9));
    struct Case {
        int32_t n, oldValue, newValue, offset;
        bool crossed;
        int32_t count;
    };
    const Case cases[] = {
        {10, 23, 37, 5, true, 2},   // 25 and 35
        {10, 23, 24, 5, false, 0},  //
        {10, 24, 25, 5, true, 1},   // the grid value itself counts on the way up
        {10, 30, 30, 5, false, 0},  // no change
        {10, 1, 4, 5, false, 0},    // still below the offset
        {1, 8, 10, 0, true, 2},     // every value
        {0, 1, 50, 0, false, 0},    // no grid without a step
        {-3, 1, 50, 0, false, 0},   //
        {10, 20, -20, 5, true, 4},  // falling: -15, -5, 5, 15
        {10, 37, 23, 5, false, 0},  // falling from above the offset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.oldValue << " -> " << c.newValue << " from " << c.offset);
        EXPECT_EQ(checker.CrossedEveryN(c.n, c.oldValue, c.newValue, c.offset), c.crossed);
        EXPECT_EQ(checker.CountEveryN(c.n, c.oldValue, c.newValue, c.offset), c.count);
    }
}

// The level-up rules of the raise tests: a points rule at level 11, a periodic points rule of every
// level, a stamp the master table lacks, a stamp never granted, a stamp already listed, a stamp still to
// come, and two rules that never apply (another category, another mode).
class LevelUpRaiseTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ReadTableRows(stamps.Stamps(), "StampMasterTable",
                  R"(<StampMasterTable><Row id="20" category="1" number="0" unlock_type="0"/>)"
                  R"(<Row id="21" category="1" number="1" unlock_type="-1"/>)"
                  R"(<Row id="22" category="8" number="2" unlock_type="0"/></StampMasterTable>)");
        TestSupport::ReadTableRows(reward.Checker().Rules(), "LevelUpRewardTable",
                  R"(<LevelUpRewardTable><Row id="1" kind="3" value="5" category="0" threshold="11" type="0"/>)"
                  R"(<Row id="2" kind="3" value="50" category="0" threshold="1" type="2" offset="0"/>)"
                  R"(<Row id="3" kind="0" value="77" category="0" threshold="11" type="0"/>)"
                  R"(<Row id="4" kind="0" value="21" category="0" threshold="11" type="0"/>)"
                  R"(<Row id="5" kind="0" value="20" category="0" threshold="11" type="0"/>)"
                  R"(<Row id="6" kind="0" value="22" category="0" threshold="11" type="0"/>)"
                  R"(<Row id="7" kind="3" value="9" category="1" threshold="11" type="0"/>)"
                  R"(<Row id="8" kind="3" value="9" mode="2" category="0" threshold="11" type="0"/>)"
                  R"(</LevelUpRewardTable>)");
        session.emplace();
    }
    uint8_t* License() { return PlayerRecord::GetLicenseRecord(); }
    void SetLevels(uint8_t highest, uint8_t current) {
        PlayerRecord::WriteCommonField8(License(), highest, 45);
        PlayerRecord::WriteCommonField8(License(), current, 46);
    }
    int32_t Field(size_t n) { return PlayerRecord::ReadLicenseField(License(), n); }

    StampMasterTable stamps;
    SaveArcadeData arcade;
    std::optional<PlayerSession> session;
    StampCollection collection;
    LevelUpReward reward;
};

TEST_F(LevelUpRaiseTest, ANewHighestLevelGrantsTheRulesItCrosses) {
    SetLevels(10, 10);
    EXPECT_EQ(reward.RaiseLevel(), 1);
    EXPECT_EQ(Field(46), 11);
    EXPECT_EQ(Field(45), 11);
    EXPECT_EQ(Field(47), 1); // the mode
    EXPECT_EQ(reward.oldLevel, 10);
    EXPECT_EQ(reward.newLevel, 11);
    // The collection was rebuilt with mask 7 before the grant: stamp 20 is listed, 22 is not yet.
    EXPECT_EQ(collection.GetMask(), 7);
    EXPECT_TRUE(collection.Contains(20));
    ASSERT_EQ(reward.Checker().GrantedCount(), 3);
    EXPECT_EQ(reward.Checker().GetGranted(0)->id, 1);
    EXPECT_EQ(reward.Checker().GetGranted(1)->id, 2);
    EXPECT_EQ(reward.Checker().GetGranted(1)->value, 50);
    EXPECT_NE(reward.Checker().GetGranted(1), reward.Checker().Rules().Rows()[1].get()); // an owned copy
    EXPECT_EQ(reward.Checker().GetGranted(2)->id, 6);
}

TEST_F(LevelUpRaiseTest, APeriodicRuleThatFiresTwiceIsGrantedOnceWithTwiceItsValue) {
    ASSERT_TRUE(reward.Checker().Grant(8, 10, 1));
    ASSERT_EQ(reward.Checker().GrantedCount(), 1);
    EXPECT_EQ(reward.Checker().GetGranted(0)->value, 100);
    EXPECT_EQ(reward.Checker().Rules().Rows()[1]->value, 50); // the rule itself is unchanged
}

TEST_F(LevelUpRaiseTest, ALevelNotAboveTheHighestKeepsTheEarlierFlag) {
    SetLevels(30, 12);
    reward.grantedFlag = 1;
    EXPECT_EQ(reward.RaiseLevel(), 1);
    EXPECT_EQ(Field(46), 13);
    EXPECT_EQ(Field(45), 30);
    EXPECT_EQ(Field(47), 1);
    EXPECT_EQ(reward.Checker().GrantedCount(), 0);
    EXPECT_EQ(collection.GetMask(), 0); // nothing rebuilt

    SetLevels(98, 98);
    reward.grantedFlag = 0;
    EXPECT_EQ(reward.RaiseLevel(), 1); // the periodic rule of every level
    EXPECT_EQ(Field(46), 99);
    EXPECT_EQ(Field(45), 99);
    reward.grantedFlag = 0;
    reward.Checker().ClearGranted();
    EXPECT_EQ(reward.RaiseLevel(), 0);
    EXPECT_EQ(Field(46), 99); // 99 stays 99 and is not above the highest
    EXPECT_EQ(reward.Checker().GrantedCount(), 0);
}

TEST_F(LevelUpRaiseTest, WithoutAPlayerSessionNothingChanges) {
    SetLevels(10, 10);
    // The record stays in the arcade block; a new session would reset it, so read it in place.
    const uint8_t* license = License();
    session.reset();
    EXPECT_EQ(reward.RaiseLevel(), 0);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(license, 46), 10);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(license, 45), 10);
    EXPECT_EQ(PlayerRecord::ReadLicenseField(license, 47), 0);
    EXPECT_EQ(reward.Checker().GrantedCount(), 0);
}

} // namespace
} // namespace Vantor::Velk
