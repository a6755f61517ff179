#include "game/menu/stadium/LevelUpReward.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace Vantor::Velk
