#include "game/data/GameDataManager.h"

#include "game/data/AccessoryTables.h"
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

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Records what the manager asked of it into a shared journal.
class RecordingMember : public GameDataManagerMember {
public:
    RecordingMember(std::string name, std::vector<std::string>* journal)
        : m_name(std::move(name)), m_journal(journal) {}
    ~RecordingMember() override { m_journal->push_back(m_name + ".destroy"); }
    bool IsReady() const override { return ready; }
    void FinishStartupLoad() override { m_journal->push_back(m_name + ".load"); }
    void Update() override { m_journal->push_back(m_name + ".update"); }
    void ReleaseStoryTables(int32_t step) override { m_journal->push_back(m_name + ".release" + std::to_string(step)); }
    void RecreateAvatarData() override { m_journal->push_back(m_name + ".avatar"); }
    bool ready = true;

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
};

TEST(GameDataManagerTest, PlayModeStartsAtZeroAndOnlyModeFourSubModeThreeIsTheTeamBattle) {
    GameDataManager manager;
    EXPECT_EQ(GameDataManager::GetInstance(), &manager);
    EXPECT_EQ(manager.GetPlayMode(), 0);
    EXPECT_EQ(manager.GetSubMode(), 0);
    EXPECT_EQ(manager.GetSubModeValue(), 0);
    EXPECT_EQ(manager.GetScreenValue(), 0);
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

TEST(GameDataManagerTest, ReadinessWaitsForEveryMember) {
    std::vector<std::string> journal;
    GameDataManager manager;
    EXPECT_TRUE(manager.IsReady());
    auto first = std::make_unique<RecordingMember>("a", &journal);
    auto second = std::make_unique<RecordingMember>("b", &journal);
    RecordingMember* slow = second.get();
    slow->ready = false;
    manager.AttachMember(std::move(first));
    manager.AttachMember(std::move(second));
    manager.AttachMember(nullptr);
    EXPECT_EQ(manager.GetMemberCount(), 2u);
    EXPECT_FALSE(manager.IsReady());
    slow->ready = true;
    EXPECT_TRUE(manager.IsReady());
}

TEST(GameDataManagerTest, MembersAreSteppedInOrderAndDestroyedInReverse) {
    std::vector<std::string> journal;
    {
        GameDataManager manager;
        manager.AttachMember(std::make_unique<RecordingMember>("a", &journal));
        manager.AttachMember(std::make_unique<RecordingMember>("b", &journal));
        EXPECT_EQ(manager.FinishStartupLoad(), 0);
        manager.Update();
        manager.ReleaseStoryTables();
        manager.RecreateAvatarData();
        // The accessory tables were loaded (missing files leave them empty) and their ranges computed.
        EXPECT_EQ(manager.GetAccessoryTables()->GetBase(0), 0);
    }
    const std::vector<std::string> expected = {
        "a.load",     "b.load",     "a.update", "b.update", "a.release0", "b.release0",
        "a.release1", "b.release1", "a.avatar", "b.avatar", "b.destroy",  "a.destroy",
    };
    EXPECT_EQ(journal, expected);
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
    EXPECT_NE(manager.GetPlayDataFront(), nullptr);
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
