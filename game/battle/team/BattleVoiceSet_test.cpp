#include "game/battle/team/BattleVoiceSet.h"

#include "engine/core/RandomGenerator.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/resource/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

class BattleVoiceSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<int32_t> cues;
        for (int32_t cue = 190; cue <= 292; ++cue) {
            cues.push_back(cue);
        }
        rig.Start(BattleVoiceSet::kCueSheet, "voice_test", cues, "voice_");
        session.BeginBattle();
    }
    void TearDown() override {
        session.EndBattle();
        rig.Stop();
    }
    // The cues in the voice slot: the one playing, then the queue.
    std::vector<int32_t> VoiceSlot() {
        const SoundPlaybackSlot slot = SoundManager::GetInstance()->GetSlot(kVoiceSlot);
        std::vector<int32_t> cues;
        if (slot.playbackId >= 0) {
            cues.push_back(slot.cue);
        }
        for (const SoundRequest& request : slot.queue) {
            cues.push_back(request.cue);
        }
        return cues;
    }
    TestSupport::SoundCueRig rig;
    TestSupport::SimpleBattleSession session;
};

TEST_F(BattleVoiceSetTest, ListChoice) {
    struct Case {
        int32_t set;
        int32_t index;
        std::vector<int32_t> cues;
    };
    const Case cases[] = {
        {1, 7, {195}},       {1, 4, {211}},           {3, 2, {205, 206}}, {5, 10, {263, 264}},
        {11, 0, {279, 281, 282}}, {9, 1, {275, 276}}, {13, 3, {290}},
    };
    for (const Case& c : cases) {
        BattleVoiceSet::Play(c.set, c.index, 0);
        EXPECT_EQ(VoiceSlot(), c.cues) << c.set << "/" << c.index;
        EXPECT_EQ(rig.StartedCues().front(), c.cues.front());
    }
}

TEST_F(BattleVoiceSetTest, RandomListsDrawOnlyForSetsOfTwoOrMoreLists) {
    RandomGenerator& random = session.battle->random;
    random.SetSeed(1234);
    RandomGenerator copy;
    copy.SetSeed(1234);
    BattleVoiceSet::Play(2, -1, 0); // one list: no draw
    EXPECT_EQ(VoiceSlot(), (std::vector<int32_t>{215, 216}));
    EXPECT_EQ(random.NextUInt(), copy.NextUInt());
    random.SetSeed(99);
    copy.SetSeed(99);
    const uint32_t draw = copy.NextUInt();
    const int32_t expected[] = {195, 199, 203, 207, 211};
    BattleVoiceSet::Play(1, -1, 0);
    EXPECT_EQ(VoiceSlot(), std::vector<int32_t>{expected[draw % 5]});
}

TEST_F(BattleVoiceSetTest, EveryCallStopsTheVoiceAndFlagRestoresTheAudioFlag) {
    BattleVoiceSet::Play(11, 0, 0);
    EXPECT_EQ(VoiceSlot().size(), 3u);
    // A set outside the bank plays nothing and leaves the voice alone.
    BattleVoiceSet::Play(14, 0, 0);
    BattleVoiceSet::Play(-1, 0, 0);
    EXPECT_EQ(VoiceSlot().size(), 3u);
    SoundManager::GetInstance()->SetFlagWord(0x3);
    BattleVoiceSet::Play(5, 0, 1);
    EXPECT_EQ(VoiceSlot(), (std::vector<int32_t>{221, 222})) << "the former voice and its queue are gone";
    EXPECT_EQ(SoundManager::GetInstance()->GetFlagWord(), 0x3u);
}

TEST_F(BattleVoiceSetTest, BankHoldsFourteenSets) {
    const BattleVoiceBank& bank = GetBattleVoiceBank();
    ASSERT_EQ(bank.setCount, 14u);
    const uint32_t lists[] = {1, 5, 1, 5, 1, 11, 1, 1, 1, 2, 1, 2, 1, 4};
    for (uint32_t set = 0; set < 14; ++set) {
        EXPECT_EQ(bank.sets[set].listCount, lists[set]) << set;
    }
}

} // namespace
} // namespace Vantor::Velk
