#include "game/data/SaveDeckEditData.h"

#include "game/data/CardRulesTestSupport.h"
#include "game/data/SaveDataLinks.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::MakeCard;

// The root's side of the links, recorded.
class DeckTestLinks : public SaveDataLinks {
public:
    void SetPlaySettingsValue(int32_t value) override { playSettings = value; }
    std::array<DeckSetupPosition, 7>* LocalDeckSetup() override { return &positions; }
    void ClearDeckSummary() override { summaryCleared = true; }
    void ClearLocalParty() override { party.clear(); }
    bool AppendLocalParty(int32_t cardIndex) override {
        if (party.size() >= 8) {
            return false;
        }
        party.push_back(cardIndex);
        return true;
    }
    int32_t LocalPartyCount() const override { return static_cast<int32_t>(party.size()); }
    DeckPlayState GetDeckPlayState() const override { return state; }
    uint32_t NextGeneralRandom() override { return 0; }

    int32_t playSettings = 0;
    std::array<DeckSetupPosition, 7> positions;
    bool summaryCleared = false;
    std::vector<int32_t> party;
    DeckPlayState state;
};

class SaveDeckEditDataTest : public TestSupport::CardRulesTest {
protected:
    void SetUp() override {
        TestSupport::CardRulesTest::SetUp();
        ::Velk::Tools::CardDatabaseWriter writer;
        writer.AddCard(MakeCard(5000, "Young FayＥ rider")); // 0 avatar
        writer.AddCard(MakeCard(5001, "BexＨ"));             // 1 avatar
        writer.AddCard(MakeCard(5002, "AlfＥ"));             // 2 avatar
        writer.AddCard(MakeCard(65007, "AlfＢ"));            // 3 special card with an avatar name
        writer.AddCard(MakeCard(100, "Plain", 0, "ヒーロー"));  // 4
        writer.AddCard(MakeCard(101, "Giant", 0, "Odd(Giant)")); // 5 special battle type
        Publish(writer);
        SaveDataLinks::Install(&m_links);
    }
    void TearDown() override {
        SaveDataLinks::Install(nullptr);
        TestSupport::CardRulesTest::TearDown();
    }
    static Menu::DeckRecord Deck(std::array<int32_t, 7> cards) {
        Menu::DeckRecord deck;
        SaveDeckEditData::ClearDeck(deck);
        deck.cards = cards;
        return deck;
    }
    DeckTestLinks m_links;
    SaveDeckEditData m_block;
};

TEST_F(SaveDeckEditDataTest, AvatarCardsCountAsOneCard) {
    Menu::DeckRecord deck = Deck({100, 5000, -1, 5001, 65007, -1, -1});
    EXPECT_TRUE(SaveDeckEditData::ContainsCard(deck, 5002)) << "another avatar card";
    EXPECT_TRUE(SaveDeckEditData::ContainsCard(deck, 100));
    EXPECT_FALSE(SaveDeckEditData::ContainsCard(deck, 101));
    Menu::DeckRecord specials = Deck({5000, -1, -1, -1, -1, -1, -1});
    EXPECT_FALSE(SaveDeckEditData::ContainsCard(specials, 65007)) << "a special card matches only itself";
    EXPECT_TRUE(SaveDeckEditData::RemoveCard(deck, 5002));
    EXPECT_EQ(deck.cards[1], -1) << "the first avatar position";
    EXPECT_EQ(deck.cards[3], 5001);
    EXPECT_FALSE(SaveDeckEditData::RemoveCard(deck, 101));
    EXPECT_EQ(SaveDeckEditData::CountSpecialCards(Deck({101, 101, 100, -1, -1, -1, -1})), 2);
    EXPECT_TRUE(SaveDeckEditData::HasNoItems(deck));
    deck.accessories[6][3] = 4;
    EXPECT_FALSE(SaveDeckEditData::HasNoItems(deck));
}

TEST_F(SaveDeckEditDataTest, GetDeckDropsCardsTheDatabaseNoLongerHolds) {
    Menu::DeckRecord* deck = m_block.GetDeck(0, 3);
    ASSERT_NE(deck, nullptr);
    deck->cards = {100, 9999, 5000, -1, -1, -1, -1};
    deck = m_block.GetDeck(0, 3);
    EXPECT_EQ(deck->cards[1], -1);
    EXPECT_EQ(deck->cards[2], 5000);
    EXPECT_EQ(m_block.GetDeck(1, 50), nullptr);
    EXPECT_EQ(m_block.GetDeck(7, 0), m_block.GetDeck(0, 0)) << "any list but 1 is list A";
    EXPECT_NE(m_block.GetDeck(1, 0), m_block.GetDeck(0, 0));
}

TEST_F(SaveDeckEditDataTest, LoadNamesTheDecksUnlessTheVersionIsWrong) {
    std::vector<uint8_t> bytes(m_block.GetSize());
    m_block.Serialize(bytes.data());
    EXPECT_EQ(m_block.GetStoredVersion(bytes.data()), 2);
    EXPECT_EQ(std::string(m_block.GetDeck(0, 0)->name.data()), "") << "names appear only after a load";
    m_block.SetLoadError(true);
    m_block.Deserialize(bytes.data(), m_block.GetSize());
    EXPECT_EQ(std::string(m_block.GetDeck(1, 9)->name.data()), MakeDefaultDeckName(10));
    EXPECT_NE(MakeDefaultDeckName(10).find("\xEF\xBC\x91\xEF\xBC\x90"), std::string::npos) << "full-width 10";
    m_block.Reset();
    m_block.SetLoadError(false);
    m_block.SetDeckName(*m_block.GetDeck(0, 0), std::string(200, 'n'));
    m_block.Serialize(bytes.data());
    m_block.Deserialize(bytes.data(), m_block.GetSize());
    EXPECT_EQ(std::string(m_block.GetDeck(0, 0)->name.data()), std::string(127, 'n'));
    EXPECT_EQ(std::string(m_block.GetDeck(0, 1)->name.data()), "") << "a loaded file replaces the default names";
    m_block.Image().Set<int32_t>(SaveDeckEditData::kCurrentA, 77);
    EXPECT_EQ(m_block.GetCurrentIndex(0), 0);
}

TEST_F(SaveDeckEditDataTest, ApplyCurrentDeckByPlayMode) {
    m_block.GetDeck(0, 2)->cards = {100, -1, 5000, -1, -1, -1, -1};
    m_block.GetDeck(0, 2)->accessories[2] = {7, 8, 9, 10};
    m_block.SetCurrentIndex(0, 2);
    m_block.GetDeck(1, 4)->cards = {101, -1, -1, -1, -1, -1, -1};
    m_block.SetCurrentIndex(1, 4);
    const struct {
        DeckPlayState state;
        int32_t firstCard;
    } cases[] = {
        {{0, 0, false}, 100}, {{2, 0, false}, 100}, {{3, 1, false}, 100},
        {{3, 0, false}, 101}, {{1, 0, false}, 101}, {{9, 0, false}, -7},
    };
    for (const auto& c : cases) {
        m_links.state = c.state;
        m_links.positions[0].cardId = -7;
        m_block.ApplyCurrentDeck();
        EXPECT_EQ(m_links.positions[0].cardId, c.firstCard) << c.state.playMode << "/" << c.state.subMode;
    }
    m_links.state = {0, 0, false};
    m_block.ApplyCurrentDeck();
    EXPECT_TRUE(m_links.summaryCleared);
    EXPECT_EQ(m_links.party, (std::vector<int32_t>{4, 0}));
    EXPECT_EQ(m_links.positions[2].partyIndex, 1);
    EXPECT_EQ(m_links.positions[2].items, (std::array<int32_t, 4>{7, 8, 9, 10}));
    EXPECT_EQ(m_links.positions[1].items, (std::array<int32_t, 4>{-1, -1, -1, -1}));
    // Story with the tutorial deck asks the menu for its deck: none there, nothing applied.
    m_links.state = {1, 0, true};
    m_links.positions[0].cardId = -7;
    m_block.ApplyCurrentDeck();
    EXPECT_EQ(m_links.positions[0].cardId, -7);
}

} // namespace
} // namespace Vantor::Velk
