#include "game/data/CreationUnlock.h"

#include "game/data/EditMissionTables.h"
#include "game/data/MasterTableTestSupport.h"
#include "game/data/SaveCreationMissionData.h"
#include "game/data/SaveDataManager.h"
#include "game/resource/MessageWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::MasterTableXml;

// Records the save requests; never busy.
class CreationUnlockSaves : public SaveDataManager {
public:
    void RequestSave(uint32_t mask) override { masks.push_back(mask); }
    std::vector<uint32_t> masks;
};

// The unlock table in a test archive, the creation mission block, the common window and the saves.
class CreationUnlockTest : public TestSupport::MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        ASSERT_NE(SaveCreationMissionData::GetInstance(), nullptr);
        WriteMox7({{"creation/data/EditMissionUnlockTable.xml",
                    MasterTableXml("EditMissionUnlockTable",
                                   {{{"id", "101"}, {"type_id", "1"}, {"param", "4"}, {"condition", "1"},
                                     {"msg_id", "CREATION_UNLOCK_STAGE"}},
                                    {{"id", "102"}, {"type_id", "2"}, {"param", "0"}, {"condition", "1"},
                                     {"msg_id", "MISSION_BGM"}},
                                    {{"id", "103"}, {"type_id", "1"}, {"param", "5"}, {"condition", "3"},
                                     {"msg_id", "CREATION_UNLOCK_LAST"}}})}});
        MessageWindow::SetShared(&m_window, nullptr);
        ASSERT_TRUE(m_unlock.Load());
    }
    void TearDown() override {
        MessageWindow::SetShared(nullptr, nullptr);
        MasterTableTest::TearDown();
    }
    void CloseWindow() {
        m_window.Close();
        for (int i = 0; i < 5 && !m_window.IsClosed(); ++i) {
            m_window.Update();
        }
        ASSERT_TRUE(m_window.IsClosed());
    }

    // The save manager makes the blocks.
    SaveCreationMissionData& Block() { return *SaveCreationMissionData::GetInstance(); }

    CreationUnlockSaves m_saves;
    MessageWindow m_window;
    CreationUnlock m_unlock;
};

TEST_F(CreationUnlockTest, TwoRowsAreAnnouncedOneAfterTheOtherThenStoredWithOneSave) {
    ASSERT_TRUE(m_unlock.Start());
    EXPECT_EQ(m_unlock.GetPending(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(m_unlock.GetState(), CreationUnlock::StateAnnounce);
    m_unlock.Update();
    EXPECT_EQ(m_unlock.GetState(), CreationUnlock::StateWaitWindow);
    EXPECT_FALSE(m_window.IsClosed()) << "the first row is announced";
    m_unlock.Update();
    EXPECT_EQ(m_unlock.GetState(), CreationUnlock::StateWaitWindow) << "the window is still open";
    CloseWindow();
    m_unlock.Update();
    EXPECT_EQ(m_unlock.GetPosition(), 1);
    EXPECT_EQ(m_unlock.GetState(), CreationUnlock::StateAnnounce);
    m_unlock.Update();
    EXPECT_FALSE(m_window.IsClosed()) << "the second row is announced";
    CloseWindow();
    m_unlock.Update();
    EXPECT_EQ(m_unlock.GetState(), CreationUnlock::StateCommit);
    EXPECT_TRUE(m_saves.masks.empty());
    m_unlock.Update();
    EXPECT_EQ(m_unlock.GetState(), CreationUnlock::StateWaitSave);
    EXPECT_EQ(Block().GetPlayCounter(), 1);
    EXPECT_EQ(Block().GetUnlockedId(0), 101);
    EXPECT_EQ(Block().GetUnlockedId(1), 102);
    EXPECT_EQ(Block().GetUnlockedId(2), 0);
    EXPECT_EQ(m_saves.masks, (std::vector<uint32_t>{0x2}));
    m_unlock.Update();
    EXPECT_EQ(m_unlock.GetState(), CreationUnlock::StateDone);
    m_unlock.Update();
    EXPECT_EQ(m_unlock.GetState(), CreationUnlock::StateDone);

    // The next play reaches nothing new: no announcement, the counter still grows and is saved.
    EXPECT_FALSE(m_unlock.Start());
    EXPECT_EQ(m_unlock.GetState(), CreationUnlock::StateCommit);
    m_unlock.Update();
    EXPECT_EQ(Block().GetPlayCounter(), 2);
    EXPECT_EQ(Block().GetUnlockedId(2), 0) << "an unlocked row is not announced again";
    EXPECT_EQ(m_saves.masks.size(), 2u);
    m_unlock.SetIncrement(1);
    EXPECT_TRUE(m_unlock.Check()) << "the third row at counter 3";
    EXPECT_EQ(m_unlock.GetPending(), (std::vector<int32_t>{2}));
}

TEST_F(CreationUnlockTest, AFullIdListDropsFurtherIds) {
    for (int32_t i = 0; i < SaveCreationMissionData::kUnlockedIdCount - 1; ++i) {
        Block().SetUnlockedId(i, 500 + i);
    }
    Block().SetPlayCounter(5);
    ASSERT_TRUE(m_unlock.Start());
    EXPECT_EQ(m_unlock.GetPending().size(), 3u);
    m_unlock.Commit();
    EXPECT_EQ(Block().GetUnlockedId(31), 101);
    EXPECT_EQ(Block().GetPlayCounter(), 6);
}

TEST_F(CreationUnlockTest, TheEditorAsksWhetherAChoiceIsUnlocked) {
    EditMissionTables tables;
    Block().SetPlayCounter(2);
    EXPECT_TRUE(IsUnlockReached(1, 4));
    EXPECT_FALSE(IsUnlockReached(1, 5)) << "condition 3";
    EXPECT_TRUE(IsUnlockReached(9, 9)) << "no row has them";
    EXPECT_EQ(tables.GetCount(3), 0) << "the unlock table reference is dropped";
    Block().SetPlayCounter(3);
    EXPECT_TRUE(IsUnlockReached(1, 5));
}

} // namespace
} // namespace Vantor::Velk
