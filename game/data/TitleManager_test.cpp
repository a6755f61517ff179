#include "game/data/TitleManager.h"

#include "game/data/CreationMissionWorkspace.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SaveOnlineData.h"
#include "game/data/SaveTitreData.h"
#include "game/menu/widgets/SpriteSheetCache.h"
#include "game/network/api/OnlineBattleFlow.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace Vantor::Velk {
namespace {

// The title block (made by the recording save manager) and the arcade block with the avatar's race.
class TitleManagerTest : public ::testing::Test {
protected:
    class TitleSaves : public SaveDataManager {
    public:
        void RequestSave(uint32_t mask) override { masks.push_back(mask); }
        std::vector<uint32_t> masks;
    };
    SaveTitreData& Block() { return *SaveTitreData::GetInstance(); }
    void SetRace(int32_t race) { PlayerRecord::SetSlotWord(0, static_cast<uint64_t>(race) << 2); }

    TitleSaves m_saves;
    TitleManager m_titles;
};

TEST_F(TitleManagerTest, AFreshBlockOwnsTitleZero) {
    const SaveTitreData fresh;
    EXPECT_EQ(fresh.Image().Get<int32_t>(0), 5);
    EXPECT_EQ(fresh.Image().Get<uint8_t>(7), 255);
    EXPECT_EQ(fresh.Image().Get<uint8_t>(8), 255);
    EXPECT_EQ(fresh.Image().Get<uint32_t>(36), 1u);
    EXPECT_EQ(fresh.Image().Get<uint32_t>(64), 1u);
    EXPECT_TRUE(m_titles.IsOwned(0));
    EXPECT_FALSE(m_titles.Award(0)) << "owned: nothing queued";
    EXPECT_TRUE(m_titles.GetQueue().empty());
}

TEST_F(TitleManagerTest, AwardSetsOwnedAndNewBitsAndQueuesInOrder) {
    struct Case {
        int32_t id;
        bool awarded;
    };
    const Case cases[] = {{33, true}, {223, true}, {33, false}, {224, false}, {-1, false}, {1000, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_titles.Award(c.id), c.awarded) << c.id;
    }
    EXPECT_EQ(m_titles.GetQueue(), (std::deque<int32_t>{33, 223}));
    EXPECT_EQ(Block().Image().Get<uint32_t>(40), 0x2u) << "bit 1 of the second owned word";
    EXPECT_EQ(Block().Image().Get<uint32_t>(60), 0x80000000u);
    EXPECT_EQ(Block().Image().Get<uint32_t>(68), 0x2u) << "and of the second new word";
    EXPECT_TRUE(m_titles.IsNew(223));
    EXPECT_TRUE(Block().changed);
    EXPECT_EQ(Block().Image().Get<uint8_t>(92), 0) << "nothing written past the bit words";
}

TEST_F(TitleManagerTest, ProgressTextsAndGroupsWithoutText) {
    Block().Image().Set<uint8_t>(SaveTitreData::kWishes, 12);
    EXPECT_EQ(m_titles.GetProgressText(1), "  1/1");
    EXPECT_EQ(m_titles.GetProgressText(2), " 10/10");
    EXPECT_EQ(m_titles.GetProgressText(3), " 12/50");
    EXPECT_EQ(m_titles.GetProgressText(4), "") << "titles 4-5 have no text";
    EXPECT_EQ(m_titles.GetProgressText(88), "");
    EXPECT_EQ(m_titles.GetProgressText(140), "") << "no goal";
    EXPECT_EQ(m_titles.GetProgressText(10), "  0/10") << "no growth entry complete";
    EXPECT_EQ(m_titles.GetProgressText(124), "  0/2") << "entries 102 and 232 over 2";
    EXPECT_EQ(m_titles.GetProgressText(125), "") << "only title 124 of its group has a text";
    EXPECT_FALSE(m_titles.TestGroup(40)) << "no chapter cleared";
    EXPECT_FALSE(m_titles.TestGroup(88)) << "title 88 has no test";
    EXPECT_EQ(m_titles.GetProgressText(300), "");
    EXPECT_TRUE(m_titles.GetQueue().empty()) << "asking for a text awards nothing here";
}

TEST_F(TitleManagerTest, RaceBattlesAndAskingForATextAwardsLowerRaceTitles) {
    SaveArcadeData arcade;
    // Race 2 is title 17's race, race 4 title 18's.
    Block().Image().Set<uint8_t>(SaveTitreData::kRaceBattles + 2, 100);
    Block().Image().Set<uint8_t>(SaveTitreData::kRaceBattles + 4, 40);
    EXPECT_EQ(m_titles.GetProgressText(18), " 40/100");
    EXPECT_EQ(m_titles.GetQueue(), (std::deque<int32_t>{17})) << "asking for 18 awards 17";
    EXPECT_EQ(m_titles.GetProgressText(17), "") << "owned";

    // A battle counts for the current avatar's race; a race above 7 counts nothing.
    SetRace(4);
    m_titles.StartBattleCount();
    m_titles.OnBattleEnd(false);
    EXPECT_EQ(Block().Image().Get<uint8_t>(SaveTitreData::kRaceBattles + 4), 41);
    SetRace(9);
    m_titles.OnBattleEnd(false);
    EXPECT_EQ(Block().Image().Get<uint8_t>(SaveTitreData::kRaceBattles + 4), 41);
    EXPECT_FALSE(m_titles.AwardRaceTitle());
    SetRace(1);
    EXPECT_TRUE(m_titles.AwardRaceTitle());
    EXPECT_EQ(m_titles.GetQueue().back(), 28) << "race 1 is title 24 + 4";
    EXPECT_FALSE(m_titles.AwardRaceTitle());

    // Without counting, a battle end changes nothing.
    m_titles.StopBattleCount();
    SetRace(4);
    m_titles.OnBattleEnd(true);
    EXPECT_EQ(Block().Image().Get<uint8_t>(SaveTitreData::kRaceBattles + 4), 41);
    EXPECT_TRUE(m_saves.masks.empty()) << "a battle end never saves";
}

TEST_F(TitleManagerTest, BestRanksAndCountersThatStop) {
    m_titles.SetBestRank(150);
    EXPECT_TRUE(m_titles.GetQueue().empty());
    EXPECT_EQ(Block().Image().Get<uint8_t>(SaveTitreData::kBestRank), 150);
    m_titles.SetBestRank(100);
    EXPECT_EQ(m_titles.GetQueue(), (std::deque<int32_t>{92}));
    m_titles.SetBestRank(1);
    EXPECT_EQ(m_titles.GetQueue(), (std::deque<int32_t>{92, 93}));
    for (int32_t rank : {0, 255, 300, -4}) {
        m_titles.SetBestRank(rank);
        EXPECT_EQ(Block().Image().Get<uint8_t>(SaveTitreData::kBestRank), 1) << rank;
    }

    Block().Image().Set<uint8_t>(SaveTitreData::kWishes, 255);
    m_titles.CountWish();
    EXPECT_EQ(Block().Image().Get<uint8_t>(SaveTitreData::kWishes), 255) << "an 8-bit counter stops at 255";
    EXPECT_EQ(m_saves.masks, (std::vector<uint32_t>{0x1000}));
    EXPECT_TRUE(m_titles.IsOwned(3));
}

TEST_F(TitleManagerTest, CompletionMissionPlaysAndTheBattleEndSteps) {
    for (int32_t entry : {1, 102, 105, 0, 23, 200}) {
        m_titles.MarkCompletion(entry);
    }
    EXPECT_EQ(Block().Image().Get<uint32_t>(SaveTitreData::kCompletionBits), (1u << 1) | (1u << 23) | (1u << 24));
    EXPECT_TRUE(m_titles.IsOwned(32));
    EXPECT_EQ(m_saves.masks.size(), 1u);
    m_titles.CountMissionPlay();
    EXPECT_TRUE(m_titles.IsOwned(49)) << "one shared mission played";

    GameDataManager manager;
    SaveOnlineData& online = *SaveOnlineData::GetInstance();
    manager.SetPlayMode(PlayMode::OnlineStadium);
    manager.SetSubMode(static_cast<int32_t>(OnlineSubMode::Team));
    manager.GetOnlineBattleFlow()->bonusFlag = true;
    manager.GetMissionWorkspace()->missionClearKind = 1;
    manager.GetMissionWorkspace()->missionClearNumber = 3;
    online.SetTitleCount(2, 4);
    TitleManager& titles = *manager.GetTitleManager();
    titles.StartBattleCount();
    titles.OnBattleEnd(true);
    EXPECT_TRUE(titles.IsOwned(60)) << "mission-clear bit 3";
    EXPECT_TRUE(titles.IsOwned(73)) << "the first online battle";
    EXPECT_TRUE(titles.IsOwned(89)) << "a team battle with the bonus";
    EXPECT_FALSE(titles.IsOwned(94)) << "sub-mode 3 does not test 94-95";
    manager.SetSubMode(static_cast<int32_t>(OnlineSubMode::DeckRandom));
    titles.OnBattleEnd(false);
    EXPECT_FALSE(titles.IsOwned(94)) << "4 is below 5 for a lost battle";
    titles.OnBattleEnd(true);
    EXPECT_TRUE(titles.IsOwned(94)) << "a won battle lowers the goal to 4";
    EXPECT_EQ(Block().Image().Get<uint16_t>(SaveTitreData::kOnlineBattles), 3);
}

TEST_F(TitleManagerTest, NoticesShowOneAfterTheOtherAndAFailedPictureCountsAsLoaded) {
    Menu::SpriteSheetCache sheets; // no archives: every picture file fails
    m_titles.Update();
    EXPECT_FALSE(m_titles.IsPictureRequested()) << "nothing queued";
    m_titles.Award(40);
    m_titles.Award(41);
    m_titles.Update(); // the first picture is requested, has failed, and the notice starts without it
    EXPECT_FALSE(m_titles.IsPictureRequested());
    EXPECT_EQ(m_titles.GetQueue(), (std::deque<int32_t>{40, 41}));
    EXPECT_EQ(sheets.Count(), 1u) << "one picture asked for";
    m_titles.Update(); // no banner could be made: played
    EXPECT_EQ(m_titles.GetQueue(), (std::deque<int32_t>{41}));
    m_titles.Update();
    m_titles.Update();
    EXPECT_TRUE(m_titles.GetQueue().empty());
    EXPECT_EQ(sheets.GetReferences(1), 0) << "the pictures are given back";
}

} // namespace
} // namespace Vantor::Velk
