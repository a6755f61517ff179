#include "game/data/GameDataManager.h"

#include "game/data/AccessoryTables.h"
#include "game/data/PlayDataFront.h"
#include "game/data/SaveCommonData.h"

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

} // namespace
} // namespace Vantor::Velk
