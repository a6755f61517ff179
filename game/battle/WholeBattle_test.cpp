#include "game/battle/WholeBattleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

std::vector<std::string> WholeBattleTrace(const TestSupport::WholeBattleSeeds& seeds) {
    TestSupport::WholeBattleRun run(seeds);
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

} // namespace
} // namespace Vantor::Velk
