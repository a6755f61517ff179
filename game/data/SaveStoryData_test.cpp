#include "game/data/SaveStoryData.h"

#include "game/menu/storymap/StoryBoard.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

class SaveStoryDataTest : public ::testing::Test {
protected:
    void SetUp() override { ClearLive(); }
    void TearDown() override { ClearLive(); }
    static void ClearLive() {
        StoryProgress& progress = *StoryProgress::GetInstance();
        progress.scenarioStates.clear();
        progress.routeStates.clear();
        progress.gridStates.clear();
        progress.symbolStates.clear();
        progress.tournamentResults.clear();
        StoryManager::GetInstance()->party.Reset();
        StoryManager::GetInstance()->tournament.Reset();
    }
    // Round trip: store, copy the image into a fresh block, which restores it.
    static void Reload(SaveStoryData& block) {
        std::vector<uint8_t> bytes(SaveStoryData::kSize);
        block.Serialize(bytes.data());
        ClearLive();
        block.Deserialize(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // The story objects the game data manager holds in the game.
    StoryManager m_story;
    StoryDataTables m_tables;
};

TEST(SaveStoryDataWithoutStory, StoreKeepsTheImageAndRestoreChangesNothing) {
    ASSERT_EQ(StoryManager::GetInstance(), nullptr);
    ASSERT_EQ(StoryProgress::GetInstance(), nullptr);
    SaveStoryData block;
    block.Image().Set<int32_t>(392, 77); // a grid entry's key
    block.StoreFromStory();
    EXPECT_EQ(block.Image().Get<int32_t>(392), 77);
    std::vector<uint8_t> bytes(SaveStoryData::kSize);
    block.Serialize(bytes.data());
    block.Deserialize(bytes.data(), SaveStoryData::kSize); // restores into nothing: no crash

    StoryManager story;
    block.Deserialize(bytes.data(), SaveStoryData::kSize);
    EXPECT_EQ(story.progress.gridStates.count(77), 1u) << "restored once a story manager exists";
}

TEST_F(SaveStoryDataTest, ResetImageAtItsOffsets) {
    SaveStoryData block;
    const SaveImage& image = block.Image();
    EXPECT_EQ(image.Get<uint8_t>(0), 9);
    EXPECT_EQ(image.Get<int16_t>(2), -1);
    EXPECT_EQ(image.Get<int16_t>(2 + 31 * 4), -1);
    EXPECT_EQ(image.Get<int16_t>(130 + 63 * 4), -1);
    EXPECT_EQ(image.Get<int32_t>(392 + 599 * 24), -1);
    EXPECT_EQ(image.Get<uint8_t>(14792), 255);
    EXPECT_EQ(image.Get<uint8_t>(14792 + 7 * 1108), 255);
    EXPECT_EQ(image.Get<uint8_t>(14792 + 1), 0);
    EXPECT_EQ(image.Get<uint8_t>(23672), 255);
    EXPECT_EQ(image.Get<uint8_t>(23673), 255);
    EXPECT_EQ(image.Get<int32_t>(23680 + 199 * 16), -1);
    EXPECT_EQ(image.Get<int32_t>(26880 + 31 * 8), -1);
    EXPECT_EQ(image.Get<int32_t>(27140), -1);
    EXPECT_EQ(image.Get<int32_t>(27188), -99);
    EXPECT_EQ(image.Get<int32_t>(27188 + 31 * 4), -99);
    EXPECT_EQ(image.Get<int32_t>(27316), 50000);
    EXPECT_EQ(image.Get<int32_t>(27320), 100000);
    EXPECT_EQ(block.GetSize(), 27328u);
    EXPECT_EQ(block.GetBit(), 0x10u);
    EXPECT_EQ(SaveStoryData::GetInstance(), &block);
}

TEST_F(SaveStoryDataTest, StoreAndRestoreKeepsEveryLiveField) {
    SaveStoryData block;
    StoryProgress& progress = *StoryProgress::GetInstance();
    StoryManager& manager = *StoryManager::GetInstance();
    progress.scenarioStates = {{11, 1}, {31, 3}};
    progress.routeStates = {{0, 1}, {7, 1}};
    progress.gridStates[500] = GridState{0x0F, 3, 999};
    progress.symbolStates[44] = SymbolState{0x101, 17};
    progress.tournamentResults[2] = 1;
    StoryAvatar& avatar = manager.party.avatars[0];
    avatar.id = 0;
    avatar.level = 12;
    avatar.exp = 34567;
    avatar.looks = 3;
    avatar.spare = 5;
    avatar.hp = 1200;
    avatar.power = 300;
    avatar.guard = 250;
    avatar.deckIndex = 2;
    avatar.technique = "Flare";
    avatar.techniques = {"Flare", "Spark"};
    avatar.decks = {"DeckA", "DeckB", "DeckC"};
    manager.party.avatars[3].id = 3;
    manager.party.slots = {0, 3, -1};
    StoryTournamentState& tournament = manager.tournament;
    tournament.running = 1;
    tournament.tournamentId = 6;
    tournament.mainPhase = 1;
    tournament.round = 2;
    tournament.stage = 4;
    tournament.entrants = {-1, 5, 100003, 7, 8, 100001, 9, 100009};
    tournament.entrantKinds = {4, 1, 1, 2, 3, 1, 1, 1};
    tournament.rounds[0] = {0, 1, 2, 3, 4, 5, 6, 7};
    tournament.rounds[1] = {0, 3, 4, 6};
    tournament.passingScore1 = 1234;
    tournament.passingScore2 = 5678;

    block.StoreFromStory();
    Reload(block);

    EXPECT_EQ(progress.scenarioStates, (std::map<int32_t, uint8_t>{{11, 1}, {31, 3}}));
    EXPECT_EQ(progress.routeStates, (std::map<int32_t, uint8_t>{{0, 1}, {7, 1}}));
    ASSERT_EQ(progress.gridStates.count(500), 1u);
    EXPECT_EQ(progress.gridStates[500].flags, 0x0Fu);
    EXPECT_EQ(progress.gridStates[500].reserved, 3u);
    EXPECT_EQ(progress.gridStates[500].turns, 999);
    ASSERT_EQ(progress.symbolStates.count(44), 1u);
    EXPECT_EQ(progress.symbolStates[44].flags, 0x101u);
    EXPECT_EQ(progress.symbolStates[44].turns, 17);
    EXPECT_EQ(progress.tournamentResults, (std::map<int32_t, uint8_t>{{2, 1}}));
    ASSERT_EQ(manager.party.avatars.size(), 2u) << "an avatar with id 0 is restored";
    const StoryAvatar& back = manager.party.avatars.at(0);
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.exp, 34567);
    EXPECT_EQ(back.looks, 3);
    EXPECT_EQ(back.spare, 5);
    EXPECT_EQ(back.hp, 1200);
    EXPECT_EQ(back.power, 300);
    EXPECT_EQ(back.guard, 250);
    EXPECT_EQ(back.deckIndex, 2);
    EXPECT_EQ(back.technique, "Flare");
    EXPECT_EQ(back.techniques, (std::vector<std::string>{"Flare", "Spark"}));
    EXPECT_EQ(back.decks, (std::vector<std::string>{"DeckA", "DeckB", "DeckC"}));
    EXPECT_EQ(manager.party.slots[1], 3);
    EXPECT_EQ(manager.party.slots[2], -1);
    EXPECT_EQ(tournament.running, 1);
    EXPECT_EQ(tournament.tournamentId, 6);
    EXPECT_EQ(tournament.mainPhase, 1);
    EXPECT_EQ(tournament.round, 2);
    EXPECT_EQ(tournament.stage, 4);
    EXPECT_EQ(tournament.entrants, (std::array<int32_t, 8>{-1, 5, 100003, 7, 8, 100001, 9, 100009}));
    EXPECT_EQ(tournament.entrantKinds, (std::array<uint8_t, 8>{4, 1, 1, 2, 3, 1, 1, 1}));
    EXPECT_EQ(tournament.rounds[0].size(), 8u);
    EXPECT_EQ(tournament.rounds[1], (std::vector<int32_t>{0, 3, 4, 6}));
    EXPECT_TRUE(tournament.rounds[2].empty());
    EXPECT_EQ(tournament.passingScore1, 1234);
    EXPECT_EQ(tournament.passingScore2, 5678);
    EXPECT_FALSE(StoryDataTables::GetInstance()->IsLoaded()) << "the restore unloads the story tables";
    EXPECT_EQ(StoryDataTables::GetInstance()->RequestedAvatarLvTables().back(), "StoryAvaterLvTable_3.xml");
}

TEST_F(SaveStoryDataTest, TablesKeepTheFirstEntriesInKeyOrder) {
    SaveStoryData block;
    StoryProgress& progress = *StoryProgress::GetInstance();
    for (int32_t id = 40; id > 0; --id) {
        progress.scenarioStates[id] = 2;
    }
    block.StoreFromStory();
    Reload(block);
    ASSERT_EQ(progress.scenarioStates.size(), 32u);
    EXPECT_EQ(progress.scenarioStates.begin()->first, 1);
    EXPECT_EQ(progress.scenarioStates.rbegin()->first, 32);
}

TEST_F(SaveStoryDataTest, EntriesDeletedLiveDoNotReturnOnReload) {
    SaveStoryData block;
    StoryProgress& progress = *StoryProgress::GetInstance();
    StoryManager& manager = *StoryManager::GetInstance();
    for (int32_t id = 0; id < 10; ++id) {
        progress.routeStates[id] = 1;
        progress.gridStates[id] = GridState{1, 0, 0};
    }
    manager.party.avatars[1].id = 1;
    manager.party.avatars[2].id = 2;
    manager.party.avatars[2].techniques = {"A", "B", "C"};
    block.StoreFromStory();

    for (int32_t id = 5; id < 10; ++id) {
        progress.routeStates.erase(id);
        progress.gridStates.erase(id);
    }
    manager.party.avatars.erase(1);
    manager.party.avatars[2].techniques = {"A"};
    block.StoreFromStory();
    Reload(block);

    EXPECT_EQ(progress.routeStates.size(), 5u);
    EXPECT_EQ(progress.gridStates.size(), 5u);
    ASSERT_EQ(manager.party.avatars.size(), 1u);
    EXPECT_EQ(manager.party.avatars.at(2).techniques, (std::vector<std::string>{"A"}));
}

TEST_F(SaveStoryDataTest, RestoreSkipsEmptyAvatarsAndMissingRoundEntries) {
    SaveStoryData block;
    SaveImage& image = block.Image();
    image.Set<uint8_t>(14792 + 1108, 4); // avatar slot 1 holds id 4; slot 0 stays 255
    image.SetText(14792 + 1108 + 18, 64, "Nova");
    const int32_t ids[8] = {3, -99, 5, 6, -99, -99, -99, -99};
    for (int i = 0; i < 8; ++i) {
        image.Set<int32_t>(27188 + 8 * 4 + i * 4, ids[i]);
    }
    std::vector<uint8_t> bytes(SaveStoryData::kSize);
    block.Serialize(bytes.data());
    block.Deserialize(bytes.data(), SaveStoryData::kSize);
    StoryManager& manager = *StoryManager::GetInstance();
    ASSERT_EQ(manager.party.avatars.size(), 1u);
    EXPECT_EQ(manager.party.avatars.at(4).technique, "Nova");
    EXPECT_EQ(manager.tournament.rounds[1], (std::vector<int32_t>{3, 5, 6}));
}

TEST_F(SaveStoryDataTest, LongTextsAreCutToTheirField) {
    SaveStoryData block;
    StoryManager& manager = *StoryManager::GetInstance();
    manager.party.avatars[1].technique = std::string(80, 'x');
    manager.party.avatars[1].decks = std::vector<std::string>(10, "d");
    block.StoreFromStory();
    Reload(block);
    EXPECT_EQ(manager.party.avatars.at(1).technique, std::string(63, 'x'));
    EXPECT_EQ(manager.party.avatars.at(1).decks.size(), 8u);
}

} // namespace
} // namespace Vantor::Velk
