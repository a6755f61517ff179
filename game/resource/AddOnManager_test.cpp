#include "game/resource/AddOnManager.h"

#include "game/data/CardDatabase.h"
#include "game/data/ItemShopTables.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SavePlayData.h"
#include "game/resource/ArchiveFile.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/MessageTable.h"
#include "game/resource/RewardEntry.h"
#include "tools/XmlTableWriter.h"

#include "platform/os/OsHarness.h"
#include "platform/steam/AddOns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

namespace Vantor::Velk {
namespace {

using TestSupport::Bytes;

constexpr const char* kThreadName = "AddOnManager::ThreadLoad";

// Runs the manager's frame step until the condition holds (bounded, so a fault fails instead of hanging).
bool PumpUntil(AddOnManager& manager, const std::function<bool()>& condition) {
    for (int i = 0; i < 20000; ++i) {
        if (condition()) {
            return true;
        }
        manager.Update();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return condition();
}

size_t LoaderThreadCount() {
    size_t count = 0;
    for (const Platform::Os::Harness::ThreadRecord& record : Platform::Os::Harness::Threads()) {
        if (record.name == kThreadName) {
            ++count;
        }
    }
    return count;
}

std::string Contents(FileHandle& handle) {
    return std::string(static_cast<const char*>(handle.GetData()), static_cast<size_t>(handle.GetSize()));
}

class AddOnManagerTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        Platform::Steam::Harness::ResetAddOns();
        Platform::Os::Harness::ClearThreadRecords();
    }
    void TearDown() override {
        Platform::Steam::Harness::ResetAddOns();
        ArchiveTest::TearDown();
    }

    // The two content add-ons' archives with a few files each.
    void WriteAddOnArchives() {
        WriteArchive(9, {{"menu/first.txt", Bytes("first file"), false, ""},
                         {"menu/second.txt", Bytes("second file"), false, ""},
                         {"menu/third.txt", Bytes("third file"), false, ""}});
        WriteArchive(10, {{"menu/other.txt", Bytes("other add-on"), false, ""}});
        ASSERT_EQ(StartManager(), 1);
    }
};

TEST(AddOnManagerPaths, MakeAddOnPathAppendsThePathAsGiven) {
    EXPECT_EQ(AddOnManager::MakeAddOnPath(4709340, "menu/a.txt"), "resource/Addon4709340/menu/a.txt");
    EXPECT_EQ(AddOnManager::MakeAddOnPath(4702210, "resource/Menu/a.txt"), "resource/Addon4702210/resource/Menu/a.txt");
    EXPECT_EQ(AddOnManager::MakeAddOnPath(-1, ""), "resource/Addon-1/");
}

TEST(AddOnManagerInstance, TheSteamManagerIsTheInstanceWhileItLives) {
    EXPECT_EQ(AddOnManager::GetInstance(), nullptr);
    EXPECT_FALSE(AddOnManager::HasFile("resource/message/msg_menu_nsp.msg"));
    EXPECT_EQ(AddOnManager::LanguagePackIdFor(6), kNoAddOn);
    {
        SteamAddOnManager manager;
        EXPECT_EQ(AddOnManager::GetInstance(), &manager);
        EXPECT_EQ(manager.QueueStep(), AddOnQueueStep::Idle);
        EXPECT_EQ(manager.RewardStep(), AddOnRewardStep::Idle);
    }
    EXPECT_EQ(AddOnManager::GetInstance(), nullptr);
}

TEST(AddOnManagerPresence, PresenceFollowsThePlatformOwnershipInTableOrder) {
    Platform::Steam::Harness::ResetAddOns();
    SteamAddOnManager manager;
    std::vector<int32_t> present;
    EXPECT_EQ(manager.ListPresent(present), 1);
    EXPECT_EQ(present, (std::vector<int32_t>{4702210, 4709340, 4709341}));
    EXPECT_EQ(manager.CountPresent(), 3);
    EXPECT_FALSE(manager.IsPresent(-1));
    EXPECT_FALSE(manager.IsPresent(1234567));

    Platform::Steam::Harness::SetAddOnOwned(4709340, false);
    EXPECT_FALSE(manager.IsPresent(4709340));
    EXPECT_EQ(manager.ListPresent(present), 1);
    EXPECT_EQ(present, (std::vector<int32_t>{4702210, 4709341}));
    EXPECT_EQ(manager.CountPresent(), 2);
    Platform::Steam::Harness::ResetAddOns();
}

TEST(AddOnManagerLanguagePacks, ShippedTableServesNoPath) {
    Platform::Steam::Harness::ResetAddOns();
    SteamAddOnManager manager;
    ASSERT_EQ(manager.LanguagePacks().size(), 2u);
    EXPECT_EQ(manager.LanguagePacks()[0].language, 6);
    EXPECT_EQ(manager.LanguagePacks()[1].language, 7);
    for (const char* path : {"resource/message/msg_menu_nsp.msg", "resource/Menu/ns/a.emb", "a_ns.dds", "plain.xml"}) {
        EXPECT_FALSE(AddOnManager::HasFile(path)) << path;
    }
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        EXPECT_EQ(AddOnManager::LanguagePackIdFor(language), kNoAddOn) << language;
    }
    EXPECT_EQ(AddOnManager::LanguagePackId(), kNoAddOn);
}

TEST(AddOnManagerLanguagePacks, PresentPackMatchesItsThreePatterns) {
    Platform::Steam::Harness::ResetAddOns();
    SteamAddOnManager manager;
    manager.SetLanguagePacks({{6, 4709340}, {7, kNoAddOn}});
    const std::string suffix = LanguageSuffix(6);         // "_ns"
    const std::string fileSuffix = LanguageFileSuffix(6); // "_nsp"
    struct Case {
        std::string path;
        bool expected;
    };
    const Case cases[] = {
        {"resource/message/msg_menu" + fileSuffix + ".msg", true},
        {"resource/Menu/sprite/title" + suffix + ".emb", true},
        {"resource/Menu/" + suffix.substr(1) + "/title.emb", true},
        {"resource/message/msg_menu" + fileSuffix, false},
        {"resource/message/msg_menu_eng.msg", false},
        {"resource/Menu/" + suffix.substr(1) + "title.emb", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(AddOnManager::HasFile(testCase.path), testCase.expected) << testCase.path;
    }
    EXPECT_EQ(AddOnManager::LanguagePackIdFor(6), 4709340);
    EXPECT_EQ(AddOnManager::LanguagePackIdFor(7), kNoAddOn);

    const int32_t previous = MessageTable::GetInstance().language;
    MessageTable::GetInstance().language = 6;
    EXPECT_EQ(AddOnManager::LanguagePackId(), 4709340);
    MessageTable::GetInstance().language = previous;

    Platform::Steam::Harness::SetAddOnOwned(4709340, false);
    EXPECT_FALSE(AddOnManager::HasFile(cases[0].path));
    Platform::Steam::Harness::ResetAddOns();
}

TEST_F(AddOnManagerTest, HasAddOnFileNeedsAPresentAddOnAndTheFile) {
    WriteAddOnArchives();
    EXPECT_FALSE(AddOnManager::HasAddOnFile(4709340, "menu/first.txt")); // no manager yet
    SteamAddOnManager manager;
    EXPECT_TRUE(AddOnManager::HasAddOnFile(4709340, "menu/first.txt"));
    EXPECT_FALSE(AddOnManager::HasAddOnFile(4709340, "menu/missing.txt"));
    EXPECT_FALSE(AddOnManager::HasAddOnFile(4709341, "menu/first.txt"));
    EXPECT_FALSE(AddOnManager::HasAddOnFile(kNoAddOn, "menu/first.txt"));
    Platform::Steam::Harness::SetAddOnOwned(4709340, false);
    EXPECT_FALSE(AddOnManager::HasAddOnFile(4709340, "menu/first.txt"));
}

TEST_F(AddOnManagerTest, OpenFileReadsAtOnceAndIgnoresTheCallerBuffer) {
    WriteAddOnArchives();
    SteamAddOnManager manager;
    char unused[4] = {};
    std::unique_ptr<FileHandle> handle = manager.OpenFile(4709340, "menu/first.txt", 0, unused, sizeof(unused));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->GetState(), 6);
    EXPECT_EQ(Contents(*handle), "first file");
    EXPECT_NE(handle->GetData(), static_cast<void*>(unused));

    std::unique_ptr<FileHandle> missing = manager.OpenFile(4709340, "menu/missing.txt", 0, nullptr, 0);
    ASSERT_TRUE(missing); // returned whether or not the read succeeded
    EXPECT_EQ(missing->GetState(), -1);
    EXPECT_EQ(missing->GetError(), -7);

    Platform::Steam::Harness::SetAddOnOwned(4709340, false);
    EXPECT_FALSE(manager.OpenFile(4709340, "menu/first.txt", 0, nullptr, 0));
    EXPECT_FALSE(manager.RequestFile(4709340, "menu/first.txt", 0, nullptr, 0));
}

TEST_F(AddOnManagerTest, RequestsLoadOneAtATimeOnTheLoaderThread) {
    WriteAddOnArchives();
    SteamAddOnManager manager;
    std::unique_ptr<AddOnFileHandle> first = manager.RequestFile(4709340, "menu/first.txt", 0x4000, nullptr, 0);
    std::unique_ptr<AddOnFileHandle> second = manager.RequestFile(4709340, "menu/second.txt", 0x4000, nullptr, 0);
    std::unique_ptr<AddOnFileHandle> missing = manager.RequestFile(4709341, "menu/none.txt", 0x4000, nullptr, 0);
    ASSERT_TRUE(first && second && missing);
    EXPECT_EQ(manager.QueueLength(), 3u);
    EXPECT_EQ(first->GetState(), 0);
    EXPECT_EQ(first->GetPath(), nullptr);
    EXPECT_EQ(LoaderThreadCount(), 0u);

    manager.Update();
    EXPECT_EQ(manager.QueueStep(), AddOnQueueStep::Loading);
    ASSERT_NE(manager.CurrentRequest(), nullptr);
    EXPECT_EQ(manager.CurrentRequest()->path, "resource/Addon4709340/menu/first.txt");
    EXPECT_EQ(manager.CurrentRequest()->flags, 0x4000u);
    EXPECT_EQ(LoaderThreadCount(), 1u);
    EXPECT_EQ(second->GetState(), 0);

    ASSERT_TRUE(PumpUntil(manager, [&] { return manager.QueueLength() == 0 && !manager.HasLoaderThread(); }));
    EXPECT_EQ(manager.QueueStep(), AddOnQueueStep::Idle);
    EXPECT_EQ(first->GetState(), 6);
    EXPECT_EQ(Contents(*first), "first file");
    EXPECT_STREQ(first->GetPath(), "resource/Addon4709340/menu/first.txt");
    EXPECT_EQ(second->GetState(), 6);
    EXPECT_EQ(Contents(*second), "second file");
    EXPECT_EQ(missing->GetState(), -1);
    EXPECT_EQ(missing->GetError(), -7);

    // One thread per file, each named and made as the loader asks, all ended.
    const std::vector<Platform::Os::Harness::ThreadRecord> threads = Platform::Os::Harness::Threads();
    size_t loaders = 0;
    for (const auto& record : threads) {
        if (record.name != kThreadName) {
            continue;
        }
        ++loaders;
        EXPECT_EQ(record.stackSize, 65536u);
        EXPECT_EQ(record.priority, 0); // normal
        EXPECT_EQ(record.state, Platform::Os::Harness::ThreadState::Ended);
    }
    EXPECT_EQ(loaders, 3u);
}

TEST_F(AddOnManagerTest, ACallerBufferReceivesTheFile) {
    WriteAddOnArchives();
    SteamAddOnManager manager;
    std::vector<char> buffer(64, 'x');
    std::unique_ptr<AddOnFileHandle> handle =
        manager.RequestFile(4709340, "menu/third.txt", 0x4000, buffer.data(), buffer.size());
    ASSERT_TRUE(handle);
    ASSERT_TRUE(PumpUntil(manager, [&] { return handle->GetState() != 0; }));
    EXPECT_EQ(handle->GetState(), 6);
    EXPECT_EQ(handle->GetData(), static_cast<void*>(buffer.data()));
    EXPECT_EQ(std::string(buffer.data(), 10), "third file");
}

TEST_F(AddOnManagerTest, ARequestCancelledBeforeItsTurnStartsNoThread) {
    WriteAddOnArchives();
    SteamAddOnManager manager;
    std::unique_ptr<AddOnFileHandle> first = manager.RequestFile(4709340, "menu/first.txt", 0, nullptr, 0);
    std::unique_ptr<AddOnFileHandle> second = manager.RequestFile(4709340, "menu/second.txt", 0, nullptr, 0);
    std::unique_ptr<AddOnFileHandle> third = manager.RequestFile(4709340, "menu/third.txt", 0, nullptr, 0);
    second.reset(); // cancelled while queued

    ASSERT_TRUE(PumpUntil(manager, [&] { return manager.QueueLength() == 0 && !manager.HasLoaderThread(); }));
    EXPECT_EQ(first->GetState(), 6);
    EXPECT_EQ(third->GetState(), 6);
    EXPECT_EQ(Contents(*third), "third file");
    EXPECT_EQ(LoaderThreadCount(), 2u);

    // Closing is a cancel too; a closed handle of a finished request stays empty.
    std::unique_ptr<AddOnFileHandle> closed = manager.RequestFile(4709340, "menu/first.txt", 0, nullptr, 0);
    EXPECT_EQ(closed->Close(), 1);
    manager.Update(); // removes the cancelled request without a thread
    EXPECT_EQ(manager.QueueLength(), 0u);
    EXPECT_EQ(manager.QueueStep(), AddOnQueueStep::Idle);
    EXPECT_EQ(LoaderThreadCount(), 2u);
    EXPECT_EQ(closed->GetState(), 0);
}

TEST_F(AddOnManagerTest, DeletingAHandleWhileItsFileLoadsLetsTheNextOneRun) {
    WriteAddOnArchives();
    Platform::Archive::Harness::SetManualServer(true);
    Platform::Archive::Harness::SetStepsPerOperation(20); // the loader thread steps the server itself
    SteamAddOnManager manager;
    std::unique_ptr<AddOnFileHandle> loading = manager.RequestFile(4709340, "menu/first.txt", 0, nullptr, 0);
    std::unique_ptr<AddOnFileHandle> next = manager.RequestFile(4709340, "menu/second.txt", 0, nullptr, 0);
    manager.Update();
    ASSERT_TRUE(manager.HasLoaderThread());
    loading.reset();

    ASSERT_TRUE(PumpUntil(manager, [&] { return manager.QueueLength() == 0 && !manager.HasLoaderThread(); }));
    EXPECT_EQ(next->GetState(), 6);
    EXPECT_EQ(Contents(*next), "second file");
    EXPECT_EQ(LoaderThreadCount(), 2u);
}

TEST_F(AddOnManagerTest, DestroyingTheManagerCancelsAndWaitsForTheLoad) {
    WriteAddOnArchives();
    Platform::Archive::Harness::SetManualServer(true);
    Platform::Archive::Harness::SetStepsPerOperation(20);
    std::unique_ptr<AddOnFileHandle> loading;
    std::unique_ptr<AddOnFileHandle> queued;
    {
        SteamAddOnManager manager;
        loading = manager.RequestFile(4709340, "menu/first.txt", 0, nullptr, 0);
        queued = manager.RequestFile(4709340, "menu/second.txt", 0, nullptr, 0);
        manager.Update();
        ASSERT_TRUE(manager.HasLoaderThread());
    }
    // The loader thread has ended; the handles are detached and report a failed load.
    for (const auto& record : Platform::Os::Harness::Threads()) {
        if (record.name == kThreadName) {
            EXPECT_EQ(record.state, Platform::Os::Harness::ThreadState::Ended);
        }
    }
    EXPECT_EQ(queued->Manager(), nullptr);
    EXPECT_EQ(queued->GetState(), -1);
    EXPECT_EQ(loading->Manager(), nullptr);
    EXPECT_NE(loading->GetState(), 0);
    loading.reset();
    queued.reset();
}

TEST_F(AddOnManagerTest, ALoaderThreadThatCannotStartFailsItsRequest) {
    WriteAddOnArchives();
    SteamAddOnManager manager;
    std::unique_ptr<AddOnFileHandle> failed = manager.RequestFile(4709340, "menu/first.txt", 0, nullptr, 0);
    std::unique_ptr<AddOnFileHandle> next = manager.RequestFile(4709340, "menu/second.txt", 0, nullptr, 0);
    Platform::Os::Harness::FailNextThreadCreations(1);
    manager.Update();
    EXPECT_EQ(failed->GetState(), -1);
    ASSERT_TRUE(PumpUntil(manager, [&] { return manager.QueueLength() == 0 && !manager.HasLoaderThread(); }));
    EXPECT_EQ(failed->GetState(), -1);
    EXPECT_EQ(next->GetState(), 6);
}

// ---------------------------------------------------------------------------------------------------
// Rewards

// A card database of a few invented cards (ids from 10,000 on), card index = id - 10,000.
class TestCardDatabase : public CardDatabase {
public:
    static constexpr int32_t kFirstId = 10000;
    explicit TestCardDatabase(std::map<int32_t, CardRecord> cards) : m_cards(std::move(cards)) {}
    int32_t FindIndexById(int32_t cardId) const override {
        return m_cards.count(cardId) != 0 ? cardId - kFirstId : -1;
    }
    const CardRecord* GetCard(int32_t index) const override {
        auto found = m_cards.find(index + kFirstId);
        return found != m_cards.end() ? &found->second : nullptr;
    }
    std::string GetRarityCode(int32_t index) const override {
        const CardRecord* card = GetCard(index);
        return card != nullptr ? card->rarityCode : "C";
    }
    std::string GetCharacterName(int32_t index) const override { return "CHARA"; }
    int32_t GetNameVariant(int32_t index) const override { return 0; }
    const BattleAppRecord* FindAppById(int32_t appId) const override { return nullptr; }
    std::string GetCharacterDisplayName(const std::string& name, int32_t variant) const override { return name; }

private:
    std::map<int32_t, CardRecord> m_cards;
};

// Records the save requests and answers with the state and error the test sets.
class RecordingSaveManager : public SaveDataManager {
public:
    void RequestSave(uint32_t blockMask) override {
        requests.push_back(blockMask);
        SetState(kStateSaving);
    }
    void Finish(int32_t error) {
        SetState(kStateIdle);
        m_lastError = error;
    }
    std::vector<uint32_t> requests;
};

class AddOnRewardTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // The card points a registered card gives are an item of the item table.
        ::Velk::Tools::XmlTableWriter items("ItemDataTable");
        items.Row({{"id", std::to_string(kCardPointItemId)}, {"category", "2"}, {"own_max", "999999"}});
        WriteArchive(8, {{"common/data/ItemDataTable.xml", TestSupport::Bytes(items.Build()), false, ""}});
        ASSERT_EQ(StartManager(), 1);
        m_items.Load();
        ASSERT_NE(ItemShopTables::FindItem(kCardPointItemId), nullptr);
        Platform::Steam::Harness::ResetAddOns();
        std::map<int32_t, CardRecord> cards;
        for (const RewardEntry& entry : AddOnRewardTable().at(kBonusAddOnId)) {
            cards[entry.id] = CardRecord{entry.id, "BT-" + std::to_string(entry.id), "SR"};
        }
        m_cards = std::make_unique<TestCardDatabase>(std::move(cards));
        CardDatabase::SetInstance(m_cards.get());
        PlayerPossessions::SetInstance(&m_possessions);
    }
    void TearDown() override {
        CardDatabase::SetInstance(nullptr);
        PlayerPossessions::SetInstance(nullptr);
        ArchiveTest::TearDown();
    }

    ItemShopTables m_items;
    std::unique_ptr<TestCardDatabase> m_cards;
    PlayerPossessions m_possessions;
    PlayDataFront m_front;
    RecordingSaveManager m_saves;
    SteamAddOnManager m_manager;
};

TEST_F(AddOnRewardTest, TheBonusAddOnGivesElevenCardsInOrder) {
    const std::vector<RewardEntry>& list = AddOnRewardTable().at(kBonusAddOnId);
    const int32_t ids[] = {11516, 11518, 10738, 10018, 11241, 10345, 10748, 11140, 11644, 11646, 11533};
    ASSERT_EQ(list.size(), 11u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i], (RewardEntry{5, ids[i], 1}));
    }
    EXPECT_EQ(AddOnRewardTable().count(kContentAddOn1Id), 0u);
    EXPECT_EQ(AddOnRewardTable().count(kContentAddOn2Id), 0u);
}

TEST_F(AddOnRewardTest, KnownAndReceivedQueries) {
    EXPECT_FALSE(m_manager.IsKnownAddOn(-1));
    EXPECT_FALSE(m_manager.IsKnownAddOn(0));
    EXPECT_FALSE(m_manager.IsKnownAddOn(42));
    EXPECT_TRUE(m_manager.IsKnownAddOn(4709341));
    EXPECT_FALSE(m_manager.IsRewardReceived(-1)); // index 0 has no bit
    m_possessions.addOnRewardBits.Set(1);
    EXPECT_TRUE(m_manager.IsRewardReceived(4709340));
    EXPECT_FALSE(m_manager.IsRewardReceived(4702210));
}

TEST_F(AddOnRewardTest, PendingRewardsAreListedInTableOrder) {
    std::vector<int32_t> pending{99};
    EXPECT_EQ(m_manager.ListPendingRewards(pending), 1);
    EXPECT_EQ(pending, (std::vector<int32_t>{4702210, 4709340, 4709341}));
    EXPECT_TRUE(m_manager.HasPendingReward(0));

    m_possessions.addOnRewardBits.Set(0);
    Platform::Steam::Harness::SetAddOnOwned(4709341, false);
    m_manager.ListPendingRewards(pending);
    EXPECT_EQ(pending, (std::vector<int32_t>{4709340}));
    EXPECT_FALSE(m_manager.HasPendingReward(4702210));
    EXPECT_FALSE(m_manager.HasPendingReward(4709341));

    m_possessions.addOnRewardBits.Set(1);
    EXPECT_FALSE(m_manager.HasPendingReward(-1));
}

TEST_F(AddOnRewardTest, ClaimingTheBonusRegistersItsCardsAndSaves) {
    EXPECT_EQ(m_manager.ClaimReward(kBonusAddOnId), 1);
    EXPECT_EQ(m_manager.RewardAddOnId(), kBonusAddOnId);
    EXPECT_EQ(m_manager.RewardStep(), AddOnRewardStep::Saving);
    EXPECT_EQ(m_manager.RewardSaved(), 0);
    for (const RewardEntry& entry : AddOnRewardTable().at(kBonusAddOnId)) {
        EXPECT_TRUE(m_front.IsCardRegistered(entry.id)) << entry.id;
    }
    EXPECT_TRUE(m_possessions.addOnRewardBits.Test(0));
    EXPECT_TRUE(m_manager.IsRewardReceived(kBonusAddOnId));
    EXPECT_EQ(m_saves.requests, (std::vector<uint32_t>{0x100D}));
    ASSERT_NE(SavePlayData::GetInstance(), nullptr);
    EXPECT_EQ(SavePlayData::GetInstance()->Image().Get<uint8_t>(SavePlayData::kRewardBits) & 1, 1)
        << "the received mark reaches the play-data block";

    // A second grant while the save runs, or of a received reward, gives 0.
    EXPECT_EQ(m_manager.ClaimReward(kContentAddOn1Id), 0);
    m_manager.Update(); // the save is still running
    EXPECT_EQ(m_manager.RewardStep(), AddOnRewardStep::Saving);
    m_saves.Finish(0);
    m_manager.Update();
    EXPECT_EQ(m_manager.RewardStep(), AddOnRewardStep::Saved);
    EXPECT_EQ(m_manager.RewardSaved(), 1);
    EXPECT_EQ(m_manager.ClaimReward(kBonusAddOnId), 0);
}

TEST_F(AddOnRewardTest, ContentAddOnsHaveNoRewardList) {
    for (int32_t addOnId : {kContentAddOn1Id, kContentAddOn2Id}) {
        EXPECT_EQ(m_manager.ClaimReward(addOnId), 0) << addOnId;
    }
    EXPECT_TRUE(m_saves.requests.empty());
    EXPECT_EQ(m_manager.RewardStep(), AddOnRewardStep::Idle);
    EXPECT_FALSE(m_possessions.addOnRewardBits.Test(1));
    EXPECT_EQ(SavePlayData::GetInstance()->Image().Get<uint8_t>(SavePlayData::kRewardBits), 0);
}

TEST_F(AddOnRewardTest, AFailedSaveLeavesTheReceivedBitButNotTheSavedFlag) {
    ASSERT_EQ(m_manager.ClaimReward(kBonusAddOnId), 1);
    m_saves.Finish(-5);
    m_manager.UpdateRewardSave();
    EXPECT_EQ(m_manager.RewardStep(), AddOnRewardStep::Saved);
    EXPECT_EQ(m_manager.RewardSaved(), 0);
    EXPECT_TRUE(m_possessions.addOnRewardBits.Test(0));
}

TEST_F(AddOnRewardTest, AnAlreadyRegisteredCardGivesPoints) {
    m_front.RegisterCard(11516);
    ASSERT_EQ(m_manager.ClaimReward(kBonusAddOnId), 1);
    EXPECT_EQ(m_front.GetStock(kCardPointItemId), kRegisteredCardPoints[2]); // SR
}

} // namespace
} // namespace Vantor::Velk
