#include "game/data/CreationMissionWorkspace.h"

#include "engine/core/LogTestSupport.h"
#include "game/data/EditMissionTables.h"
#include "game/data/GameDataManager.h"
#include "game/data/MasterTableTestSupport.h"
#include "game/data/SaveCreationMissionData.h"
#include "game/menu/missionedit/CreationMissionInfo.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::MasterTableXml;

TEST(CreationMissionWorkspace, EditHistory) {
    SaveCreationMissionData block;
    CreationMissionData stored;
    stored.SetCardIdx(2, 40);
    block.StoreMission(stored, 7);
    CreationMissionWorkspace workspace;

    EXPECT_EQ(workspace.Current(), nullptr);
    EXPECT_FALSE(workspace.IsModified());
    workspace.SelectStored(7);
    ASSERT_NE(workspace.Current(), nullptr);
    EXPECT_EQ(workspace.Current()->GetCardIdx(2), 40);
    EXPECT_FALSE(workspace.IsModified()) << "the one snapshot equals the stored mission";
    workspace.Current()->SetMissionCode("SERVER");
    EXPECT_FALSE(workspace.IsModified()) << "the server code is not compared";
    workspace.Current()->SetCardIdx(2, 41);
    EXPECT_TRUE(workspace.IsModified());
    workspace.Current()->SetCardIdx(2, 40);

    workspace.PushSnapshot();
    EXPECT_EQ(workspace.GetSnapshotCount(), 2);
    EXPECT_FALSE(workspace.IsModified());
    workspace.Current()->SetRound(3);
    EXPECT_TRUE(workspace.IsModified());
    workspace.Undo();
    EXPECT_EQ(workspace.GetSnapshotCount(), 2);
    EXPECT_EQ(workspace.Current()->GetRound(), 5);
    EXPECT_FALSE(workspace.IsModified());

    workspace.Current()->SetRound(4);
    workspace.DropPrevious();
    EXPECT_EQ(workspace.GetSnapshotCount(), 2);
    EXPECT_EQ(workspace.Current()->GetRound(), 4);
    EXPECT_FALSE(workspace.IsModified()) << "the change became the base";
    workspace.PopSnapshot();
    EXPECT_EQ(workspace.Current()->GetRound(), 4);

    workspace.StartNew();
    EXPECT_EQ(workspace.GetSnapshotCount(), 1);
    EXPECT_TRUE(workspace.Current()->IsEmpty(false));
}

TEST(CreationMissionWorkspace, CallsWithoutASourceAreRefused) {
    CreationMissionWorkspace workspace;
    workspace.PushSnapshot();
    workspace.PopSnapshot();
    workspace.DropPrevious();
    EXPECT_EQ(workspace.GetSnapshotCount(), 0);
    workspace.StartNew();
    workspace.Undo();
    workspace.DropPrevious();
    EXPECT_EQ(workspace.GetSnapshotCount(), 1) << "undo on one snapshot changes nothing";
    for (int32_t index : {-1, 50}) {
        workspace.SelectStored(index);
        EXPECT_EQ(workspace.GetSelectedStored(), -1) << index;
    }
    EXPECT_EQ(workspace.GetSnapshotCount(), 1);
    EXPECT_TRUE(Vantor::Testing::LogHas("MissionEdit", "no earlier state to return to; undo refused"));
    EXPECT_TRUE(Vantor::Testing::LogHas("MissionEdit", "stored mission 50 does not exist; selection refused"));
    EXPECT_TRUE(Vantor::Testing::LogHas("MissionEdit", "no mission is being edited; snapshot refused"));
}

TEST(CreationMissionWorkspace, StoredListAndScratch) {
    CreationMissionWorkspace workspace;
    workspace.SyncList();
    ASSERT_EQ(workspace.GetList().size(), 50u);
    EXPECT_TRUE(workspace.GetList()[0]->IsEmpty(false)) << "without the save block missions read cleared";

    SaveCreationMissionData block;
    CreationMissionData stored;
    stored.SetMissionName("stored");
    block.StoreMission(stored, 49);
    workspace.GetList()[49]->SetGoodCount(4);
    workspace.SyncList();
    EXPECT_EQ(workspace.GetList()[49]->GetMissionName(), "stored");
    EXPECT_EQ(workspace.GetList()[49]->GetGoodCount(), 4) << "a sync copies only the content";

    workspace.ResetList();
    EXPECT_EQ(workspace.GetList()[49]->GetMissionName(), "");
    workspace.ClearList();
    EXPECT_TRUE(workspace.GetList().empty());
    EXPECT_EQ(workspace.CurrentPublished(), nullptr);

    CreationMissionInfo record;
    record.SetCardIdx(6, 12);
    record.SetMissionName("shared");
    record.SetGoodCount(9);
    workspace.SetScratch(record);
    ASSERT_NE(workspace.GetScratch(), nullptr);
    EXPECT_TRUE(workspace.GetScratch()->Equals(record, false, false));
}

class CreationMissionWorkspaceTablesTest : public TestSupport::MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        WriteMox7({
            {"creation/data/EditMissionStageTable.xml",
             MasterTableXml("EditMissionStageTable", {{{"id", "1"}, {"stage_id", "7"}},
                                                      {{"id", "2"}, {"stage_id", "-3"}},
                                                      {{"id", "3"}, {"stage_id", "12"}}})},
            {"creation/data/EditMissionBgmTable.xml", MasterTableXml("EditMissionBgmTable", {{{"id", "7"}}})},
            {"creation/data/EditMissionCITable.xml", MasterTableXml("EditMissionCITable", {{{"id", "1"}}})},
        });
    }
};

TEST_F(CreationMissionWorkspaceTablesTest, StagePathsAndBgmRows) {
    EditMissionTables tables;
    const struct {
        int32_t rowId;
        const char* path;
    } cases[] = {
        {1, "resource/mox7/stage/bg_07.dds"},
        {2, "resource/mox7/stage/bg_00.dds"},
        {3, "resource/mox7/stage/bg_12.dds"},
        {-1, "unchanged"},
        {4, "unchanged"},
    };
    for (const auto& c : cases) {
        std::string path = "unchanged";
        GetStageBackgroundPath(c.rowId, path);
        EXPECT_EQ(path, c.path) << c.rowId;
    }
    EXPECT_TRUE(IsBgmSelectable(7));
    EXPECT_FALSE(IsBgmSelectable(8));
    EXPECT_FALSE(tables.IsStageLoaded()) << "each look-up drops the table it took";
    EXPECT_FALSE(tables.IsBgmLoaded());

    tables.AcquireStage();
    std::string path;
    GetStageBackgroundPath(1, path);
    EXPECT_TRUE(tables.IsStageLoaded()) << "a table held by another user stays";
    EXPECT_EQ(tables.GetCount(1), 1);
}

TEST_F(CreationMissionWorkspaceTablesTest, SlotsReleaseOneAtATime) {
    EditMissionTables tables;
    tables.AcquireCI();
    tables.AcquireStage();
    tables.AcquireBgm();
    tables.AcquireBgm();
    EXPECT_TRUE(tables.IsCILoaded());
    tables.ReleaseStage();
    EXPECT_FALSE(tables.IsStageLoaded());
    EXPECT_TRUE(tables.IsCILoaded());
    tables.ReleaseBgm();
    EXPECT_TRUE(tables.IsBgmLoaded());
    EXPECT_EQ(tables.GetCount(2), 1);
    tables.ReleaseBgm();
    EXPECT_FALSE(tables.IsBgmLoaded());
    tables.ReleaseCI();
    EXPECT_FALSE(tables.IsCILoaded());
    EXPECT_EQ(tables.GetCount(0), 0);
}

TEST(CreationMissionWorkspace, RoundCountFollowsThePlayMode) {
    EXPECT_EQ(GetCreationRoundCount(), 5) << "no manager";
    GameDataManager manager;
    CreationMissionWorkspace* workspace = manager.GetMissionWorkspace();
    ASSERT_NE(workspace, nullptr);
    CreationMissionData mission;
    mission.SetRound(3);
    workspace->ApplyMission(mission);
    ASSERT_EQ(workspace->GetRoundCount(), 3);
    for (int32_t mode : {0, 1, 2, 3}) {
        manager.SetPlayMode(mode);
        EXPECT_EQ(GetCreationRoundCount(), mode == 2 ? 3 : 5) << mode;
    }
}

} // namespace
} // namespace Vantor::Velk
