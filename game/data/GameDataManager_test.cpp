#include "game/data/GameDataManager.h"

#include "game/battle/load/BattleSideTables.h"
#include "game/data/AccessoryTables.h"
#include "game/data/CreationMissionWorkspace.h"
#include "game/data/LoadingTips.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/SaveOnlineData.h"
#include "game/menu/storymap/SceneModelCache.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/menu/widgets/AccessIndicator.h"
#include "game/menu/widgets/ButtonGuideBar.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "game/menu/widgets/OnlineMenuCommon.h"
#include "game/network/api/OnlineBattleFlow.h"
#include "game/resource/MessageWindow.h"
#include "game/data/BlankCardTables.h"
#include "game/data/EditMissionTables.h"
#include "game/data/EditSealTables.h"
#include "game/data/HeroTownTables.h"
#include "game/data/HeroTownViewMemory.h"
#include "game/data/ItemShopTables.h"
#include "game/data/MasterTableTestSupport.h"
#include "game/data/OnlineTables.h"
#include "game/data/PlayDataFront.h"
#include "game/data/RewardTables.h"
#include "game/data/SaveCommonData.h"
#include "tools/SampleMasterTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Records the members the manager makes and destroys, and fails or throws at the member asked for.
class GameDataManagerJournal {
public:
    GameDataManagerJournal() {
        hooks.journal = [this](int32_t member, bool created) { entries.emplace_back(member, created); };
        GameDataManager::SetTestHooks(&hooks);
    }
    ~GameDataManagerJournal() { GameDataManager::SetTestHooks(nullptr); }
    std::vector<int32_t> Numbers(bool created) const {
        std::vector<int32_t> numbers;
        for (const auto& [member, made] : entries) {
            if (made == created) {
                numbers.push_back(member);
            }
        }
        return numbers;
    }
    GameDataManagerTestHooks hooks;
    std::vector<std::pair<int32_t, bool>> entries;
};

// The numbered members the manager makes, in order (8 has no object).
const std::vector<int32_t> kGameDataManagerMembers = {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16,
                                                      17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

TEST(GameDataManagerTest, PlayModeStartsAtZeroAndOnlyModeFourSubModeThreeIsTheTeamBattle) {
    GameDataManager manager;
    EXPECT_EQ(GameDataManager::GetInstance(), &manager);
    EXPECT_EQ(manager.GetPlayMode(), 0);
    EXPECT_EQ(manager.GetSubMode(), 0);
    EXPECT_EQ(manager.GetSubModeValue(), 0);
        EXPECT_EQ(manager.GetCreationBattleKind(), 0);
    EXPECT_FALSE(manager.IsOnlineSubMode3());

    struct Case {
        int32_t mode;
        int32_t subMode;
        bool team;
    };
    const Case cases[] = {{4, 3, true}, {3, 3, false}, {4, 2, false}, {4, 5, false}, {0, 3, false}, {6, 3, false}};
    for (const Case& c : cases) {
        manager.SetPlayMode(c.mode);
        manager.SetSubMode(c.subMode);
        EXPECT_EQ(manager.IsOnlineSubMode3(), c.team) << c.mode << "/" << c.subMode;
    }
    manager.SetPlayMode(PlayMode::OnlineStadium);
    manager.SetSubMode(static_cast<int32_t>(OnlineSubMode::Team));
    manager.SetSubModeValue(17);
    EXPECT_TRUE(manager.IsOnlineSubMode3());
    manager.ClearSubMode();
    EXPECT_EQ(manager.GetSubMode(), 0);
    EXPECT_EQ(manager.GetSubModeValue(), 0);
    EXPECT_EQ(manager.GetPlayMode(), 4);
}

TEST(GameDataManagerTest, InstanceIsClearedOnDestructionAndOwnsTheAccessoryTables) {
    {
        GameDataManager manager;
        ASSERT_NE(manager.GetAccessoryTables(), nullptr);
        EXPECT_EQ(AccessoryTables::GetInstance(), manager.GetAccessoryTables());
    }
    EXPECT_EQ(GameDataManager::GetInstance(), nullptr);
    EXPECT_EQ(AccessoryTables::GetInstance(), nullptr);
}

TEST(GameDataManagerTest, MembersAreMadeInOrderAndDestroyedInReverse) {
    GameDataManagerJournal journal;
    {
        GameDataManager manager;
        EXPECT_EQ(journal.Numbers(true), kGameDataManagerMembers);
        EXPECT_TRUE(journal.Numbers(false).empty());
        EXPECT_NE(PlayerPossessions::GetInstance(), nullptr);
        EXPECT_EQ(Menu::AccessIndicator::GetInstance(), manager.GetAccessIndicator());
        EXPECT_EQ(MessageWindow::GetCommon(), manager.GetCommonWindow());
        EXPECT_EQ(MessageWindow::GetNotice(), manager.GetNoticeWindow());
        EXPECT_EQ(Menu::ButtonGuideBar::GetInstance(), manager.GetButtonGuide());
        EXPECT_EQ(OnlineBattleFlow::GetInstance(), manager.GetOnlineBattleFlow());
        EXPECT_EQ(LoadingTips::GetInstance(), manager.GetLoadingTips());
        EXPECT_EQ(StoryManager::GetInstance(), manager.GetStoryManager());
        EXPECT_EQ(StoryProgress::GetInstance(), &manager.GetStoryManager()->progress);
        EXPECT_EQ(StoryDataTables::GetInstance(), manager.GetStoryDataTables());
        EXPECT_EQ(SceneModelCache::GetInstance(), manager.GetSceneModelCache());
        EXPECT_EQ(Menu::OnlineMenuCommon::GetInstance()->step, 4);
        EXPECT_TRUE(manager.GetButtonGuide()->IconSprites().HasFile() ||
                    manager.GetButtonGuide()->IconSprites().IsFailed())
            << "the icon pack load started";
    }
    std::vector<int32_t> reversed(kGameDataManagerMembers.rbegin(), kGameDataManagerMembers.rend());
    EXPECT_EQ(journal.Numbers(false), reversed);
    EXPECT_EQ(PlayerPossessions::GetInstance(), nullptr);
    EXPECT_EQ(MessageWindow::GetCommon(), nullptr);
    EXPECT_EQ(LoadingTips::GetInstance(), nullptr);
    EXPECT_EQ(StoryManager::GetInstance(), nullptr);
    EXPECT_EQ(StoryProgress::GetInstance(), nullptr);
    EXPECT_EQ(StoryDataTables::GetInstance(), nullptr);
    EXPECT_EQ(SceneModelCache::GetInstance(), nullptr);
    EXPECT_EQ(GameDataManager::GetInstance(), nullptr);
}

TEST(GameDataManagerTest, ANewAvatarRecreatesItsNineMembersInOrder) {
    GameDataManagerJournal journal;
    GameDataManager manager;
    journal.entries.clear();
    CreationMissionWorkspace* workspace = manager.GetMissionWorkspace();
    workspace->missionClearKind = 2;
    LoadingTips* tips = manager.GetLoadingTips();
    AccessoryTables* accessories = manager.GetAccessoryTables();
    StoryProgress::GetInstance()->scenarioStates[3] = 1;
    StoryDataTables* storyTables = manager.GetStoryDataTables();
    manager.RecreateAvatarData();
    std::vector<std::pair<int32_t, bool>> expected;
    for (int32_t member : {2, 3, 4, 5, 7, 22, 23, 24, 25}) {
        expected.emplace_back(member, false);
        expected.emplace_back(member, true);
    }
    EXPECT_EQ(journal.entries, expected);
    EXPECT_EQ(CreationMissionWorkspace::GetInstance()->missionClearKind, 0);
    EXPECT_EQ(StoryManager::GetInstance(), manager.GetStoryManager());
    EXPECT_TRUE(StoryProgress::GetInstance()->scenarioStates.empty()) << "member 5, the story data, is fresh";
    EXPECT_EQ(manager.GetStoryDataTables(), storyTables) << "member 6 is kept";
    EXPECT_EQ(manager.GetLoadingTips(), tips);
    EXPECT_EQ(manager.GetAccessoryTables(), accessories);
}

TEST(GameDataManagerTest, AMemberThatCannotBeAllocatedStaysAbsent) {
    for (int32_t failed : {1, 5, 6, 7, 18, 26, 29, 31}) {
        GameDataManagerJournal journal;
        journal.hooks.failMember = failed;
        {
            GameDataManager manager;
            std::vector<int32_t> made = kGameDataManagerMembers;
            made.erase(std::find(made.begin(), made.end(), failed));
            EXPECT_EQ(journal.Numbers(true), made) << failed;
            manager.FinishStartupLoad();
            manager.Update();
            manager.RecreateAvatarData();
            manager.IsReady();
            manager.SetOnlineModeFlag(true);
        }
        const std::vector<int32_t> destroyed = journal.Numbers(false);
        EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), failed), 0) << failed;
        // Plus the nine members a new avatar re-creates (the failed one among them stays absent).
        EXPECT_EQ(destroyed.size(), kGameDataManagerMembers.size() - 1 + (failed == 5 || failed == 7 ? 8 : 9))
            << failed;
        EXPECT_EQ(GameDataManager::GetInstance(), nullptr);
    }
    GameDataManagerJournal journal;
    journal.hooks.failMember = 7;
    GameDataManager manager;
    EXPECT_EQ(manager.GetPlayDataFront(), nullptr);
    EXPECT_EQ(PlayDataFront::GetInstance(), nullptr);
}

TEST(GameDataManagerTest, AThrowingMemberUndoesTheMembersMadeSoFarAndClearsTheInstance) {
    GameDataManagerJournal journal;
    journal.hooks.throwMember = 9;
    EXPECT_THROW(GameDataManager manager, std::runtime_error);
    EXPECT_EQ(journal.Numbers(true), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(journal.Numbers(false), (std::vector<int32_t>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(GameDataManager::GetInstance(), nullptr);
    EXPECT_EQ(PlayerPossessions::GetInstance(), nullptr);
    EXPECT_EQ(PlayDataFront::GetInstance(), nullptr);
    EXPECT_EQ(StoryManager::GetInstance(), nullptr);
    EXPECT_EQ(StoryDataTables::GetInstance(), nullptr);
}

TEST(GameDataManagerTest, TheStartUpLoadClearsTheSlotMapsAndReturnsTheCardEditCheck) {
    GameDataManager manager;
    BattleSideTables* sides = manager.GetBattleSideTables();
    ASSERT_NE(sides, nullptr);
    sides->sides[1].slotMap[3] = 17;
    EXPECT_EQ(manager.FinishStartupLoad(), 0);
    EXPECT_EQ(sides->sides[1].slotMap[3], -1);
    GameDataManager::SetEditCardPartsCheck([] { return -4; });
    EXPECT_EQ(manager.FinishStartupLoad(), -4);
    GameDataManager::SetEditCardPartsCheck(nullptr);
    EXPECT_EQ(manager.FinishStartupLoad(), 0);
    // Without archives the windows' frame files and the icon pack fail: nothing is left to wait for.
    EXPECT_TRUE(manager.IsReady());
}

TEST(GameDataManagerTest, OnlineModeFlagsFollowTheSubMode) {
    SaveOnlineData online;
    GameDataManager manager;
    manager.GetOnlineBattleFlow()->requestResult = 41;
    manager.GetOnlineBattleFlow()->teamRequestResult = 77;
    struct Case {
        int32_t subMode;
        uint32_t bit;
        int32_t stored; // -1: unchanged
    };
    const Case cases[] = {{-1, 0, 41}, {0, 0, 41}, {1, 0x2, 41}, {2, 0x4, 41}, {3, 0x8, 77},
                          {4, 0x10, 41}, {5, 0, -1}, {6, 0x20, 41}, {7, 0, -1}, {8, 0, 41}};
    for (const Case& c : cases) {
        online.SetFlagWord(0x1);
        online.SetStoredValue(-9);
        manager.SetSubMode(c.subMode);
        manager.SetOnlineModeFlag(true);
        EXPECT_EQ(online.GetFlagWord(), 0x1u | c.bit) << c.subMode;
        EXPECT_EQ(online.GetStoredValue(), c.stored < 0 ? -9 : c.stored) << c.subMode;
        online.SetFlagWord(0xFFFFFFFFu);
        online.SetStoredValue(-9);
        manager.SetOnlineModeFlag(false);
        EXPECT_EQ(online.GetFlagWord(), 0xFFFFFFFFu & ~c.bit) << c.subMode;
        EXPECT_EQ(online.GetStoredValue(), -9) << "off never stores: " << c.subMode;
    }
    EXPECT_EQ(online.Image().Get<uint32_t>(228), online.GetFlagWord()) << "record A's flags word";
}

TEST(GameDataManagerTest, PlayTimeComesFromTheCommonBlockAndGrowsEachFrame) {
    SaveCommonData common;
    for (int32_t slot = 0; slot < 4; ++slot) {
        common.GetImage().heroTownWords[slot] = 100u * static_cast<uint64_t>(slot + 1);
    }
    common.GetImage().heroTownWords[0] = PlayDataFront::kPlayTimeLimit;
    GameDataManager manager;
    PlayDataFront* front = manager.GetPlayDataFront();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(PlayDataFront::GetInstance(), front);
    manager.FinishStartupLoad();
    EXPECT_EQ(front->GetPlayTime(3), 400u);
    manager.Update();
    manager.Update();
    EXPECT_EQ(front->GetPlayTime(0), PlayDataFront::kPlayTimeLimit); // stopped at the limit
    EXPECT_EQ(front->GetPlayTime(1), 200u);

    manager.RecreateAvatarData();
    ASSERT_NE(manager.GetPlayDataFront(), nullptr);
    EXPECT_EQ(PlayDataFront::GetInstance(), manager.GetPlayDataFront());
    EXPECT_EQ(manager.GetPlayDataFront()->GetPlayTime(3), 0u);
    // The tables survive a new avatar.
    EXPECT_EQ(manager.GetAccessoryTables()->GetBase(0), 0);
}

class GameDataManagerTablesTest : public TestSupport::MasterTableTest {};

TEST_F(GameDataManagerTablesTest, HoldersLiveWithTheManagerAndTheStartUpLoadReadsTheSampleTables) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [path, text] : ::Velk::Tools::SampleMasterTables()) {
        files.emplace_back(path.substr(std::string("resource/mox7/").size()), text);
    }
    WriteMox7(files);
    {
        GameDataManager manager;
        EXPECT_NE(HeroTownViewMemory::GetInstance(), nullptr);
        EXPECT_NE(EditMissionTables::GetInstance(), nullptr);
        EXPECT_NE(RewardTables::GetInstance(), nullptr);
        EXPECT_NE(OnlineTables::GetInstance(), nullptr);
        EXPECT_FALSE(EditSealTables::AreAllLoaded());
        EXPECT_EQ(ItemShopTables::FindItem(200), nullptr);

        manager.FinishStartupLoad();
        const ItemShopTables* items = ItemShopTables::GetInstance();
        ASSERT_NE(items, nullptr);
        const XmlDataTable* loaded[] = {items->GetItemTable(),
                                        items->GetLotteryGroupInfoTable(),
                                        items->GetShopListTable(),
                                        items->GetShopSaleData(),
                                        items->GetBattleAppData(),
                                        EditSealTables::GetCharacterTable(),
                                        EditSealTables::GetBackgroundTable(),
                                        EditSealTables::GetFrameTable(),
                                        EditSealTables::GetEffectTable(),
                                        BlankCardTables::GetInstance()->GetPatternTable(),
                                        BlankCardTables::GetInstance()->GetRarityLotTable()};
        for (const XmlDataTable* table : loaded) {
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->GetReadResult(), kXmlTableRead) << table->GetTableName();
        }
        EXPECT_TRUE(EditSealTables::AreAllLoaded());
        EXPECT_EQ(EditSealTables::GetInstance()->GetCount(0), 1);
        EXPECT_NE(ItemShopTables::FindItem(200), nullptr);
        EXPECT_NE(EditSealTables::FindFilter(18000), nullptr);
        EXPECT_NE(BlankCardTables::FindPattern(10), nullptr);
        // Every shop's product table is found through its name.
        for (const auto& shop : items->GetShopListTable()->Rows()) {
            std::string path;
            ASSERT_TRUE(MakeHeroTownProductPath(shop->productFileName, path));
            HeroTownShopTable products;
            EXPECT_TRUE(LoadDataTableFile(products, path)) << path;
            EXPECT_FALSE(products.Rows().empty()) << path;
        }

        HeroTownViewMemory::GetInstance()->marker = 75;
        manager.RecreateAvatarData();
        ASSERT_NE(HeroTownViewMemory::GetInstance(), nullptr);
        EXPECT_EQ(HeroTownViewMemory::GetInstance()->marker, -1);
    }
    EXPECT_EQ(ItemShopTables::GetInstance(), nullptr);
    EXPECT_EQ(EditSealTables::GetInstance(), nullptr);
    EXPECT_EQ(BlankCardTables::GetInstance(), nullptr);
    EXPECT_EQ(HeroTownViewMemory::GetInstance(), nullptr);
    EXPECT_EQ(OnlineTables::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
