#include "game/battle/WholeBattleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

std::vector<std::string> WholeBattleTrace(const TestSupport::WholeBattleSeeds& seeds, bool realAbilities = false) {
    TestSupport::WholeBattleRun run(seeds, false, realAbilities);
    EXPECT_TRUE(run.Load());
    EXPECT_GT(run.RunToJudgement(200000), 0);
    return run.Trace();
}

int64_t WholeBattleCount(const std::vector<std::string>& trace, const std::string& prefix) {
    return std::count_if(trace.begin(), trace.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

TEST(WholeBattleTest, FiveRoundsFromTheBattleStartToTheJudgement) {
    const std::vector<std::string> trace = WholeBattleTrace({});
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().rfind("random ", 0), 0u);
    EXPECT_EQ(WholeBattleCount(trace, "scene BattleSceneJudgement"), 1);
    EXPECT_EQ(WholeBattleCount(trace, "scene WholeBattleFlowScene"), 5);
    for (int32_t round = 1; round <= 5; ++round) {
        const std::string prefix = "round " + std::to_string(round);
        EXPECT_EQ(WholeBattleCount(trace, prefix + " zones"), 1) << round;
        EXPECT_EQ(WholeBattleCount(trace, prefix + " order 0"), 1) << round;
        EXPECT_EQ(WholeBattleCount(trace, prefix + " order 1"), 1) << round;
        EXPECT_EQ(WholeBattleCount(trace, prefix + " hp"), 1) << round;
    }
    EXPECT_GT(WholeBattleCount(trace, "attack "), 5);
    EXPECT_GT(WholeBattleCount(trace, "acting 1"), 0);
    EXPECT_GT(WholeBattleCount(trace, "acting 0"), 0);
    // The start chain's abilities (codes 2, 0, 1, 3) and the round ends' (45) all fired.
    for (const char* code : {" code 2 ", " code 0 ", " code 1 ", " code 3 ", " code 45 "}) {
        EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                                [&](const std::string& line) { return line.rfind("ability ", 0) == 0 && line.find(code) != std::string::npos; }))
            << code;
    }
}

TEST(WholeBattleTest, TheSameSeedsGiveTheSameBattleAndAnotherSeedAnother) {
    TestSupport::WholeBattleSeeds seeds;
    const std::vector<std::string> first = WholeBattleTrace(seeds);
    const std::vector<std::string> second = WholeBattleTrace(seeds);
    EXPECT_EQ(first, second);
    TestSupport::WholeBattleSeeds other = seeds;
    other.battleRandom = 0xBEEFu;
    EXPECT_NE(first, WholeBattleTrace(other));
    TestSupport::WholeBattleSeeds otherClock = seeds;
    otherClock.clockFileTime += 10000000ull * 3600;
    EXPECT_NE(first, WholeBattleTrace(otherClock));
}

TEST(WholeBattleTest, AbilitiesCreatedByNameFireAndChangeTheBattleTheSameWayFromTheSameSeeds) {
    TestSupport::WholeBattleSeeds seeds;
    const std::vector<std::string> first = WholeBattleTrace(seeds, true);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, WholeBattleTrace(seeds, true));
    EXPECT_EQ(first.back().rfind("random ", 0), 0u);
    // The opening abilities spent their use; the tribute (slot 3 of each team, no leader) gave +500.
    TestSupport::WholeBattleRun run(seeds, false, true);
    ASSERT_TRUE(run.Load());
    BattleManager* manager = GetBattleManager();
    std::vector<int32_t> powerBefore;
    for (int32_t side = 0; side < 2; ++side) {
        powerBefore.push_back(manager->GetTeam(side)->GetUnit(3)->chara.GetPowerSum());
    }
    ASSERT_GT(run.RunToJudgement(200000), 0);
    for (int32_t side = 0; side < 2; ++side) {
        BattleUnit* tribute = manager->GetTeam(side)->GetUnit(3);
        EXPECT_EQ(0, tribute->chara.GetAbility(0)->usesLeft) << side;
        EXPECT_EQ(powerBefore[static_cast<size_t>(side)] + 500, tribute->chara.GetPowerSum()) << side;
        EXPECT_EQ(0, manager->GetTeam(side)->GetUnit(0)->chara.GetAbility(0)->usesLeft) << side; // guts
        EXPECT_EQ(1, manager->GetTeam(side)->GetUnit(1)->chara.GetAbility(0)->usesLeft) << side; // reusable heal
    }
}

} // namespace
} // namespace Vantor::Velk
