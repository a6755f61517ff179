#include "game/battle/AccessoryCards.h"

#include "game/battle/BattleGameData.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/data/AccessoryTables.h"
#include "game/data/AvatarStatus.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardRules.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "game/data/GameDataManager.h"
#include "game/data/SaveDataLinks.h"
#include "game/data/SaveDeckEditData.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

TEST(AccessoryNamesTest, ThePrefixAndNamesThatCarryIt) {
    EXPECT_EQ(9u, MakeAccessoryPrefix().size());
    EXPECT_FALSE(IsAccessoryName(MakeAccessoryPrefix().c_str())); // 9 bytes: too short
    EXPECT_TRUE(IsAccessoryName((MakeAccessoryPrefix() + "x").c_str()));
    EXPECT_FALSE(IsAccessoryName("Acc plain"));
    EXPECT_FALSE(IsAccessoryName(nullptr));
}

TEST(AccessoryOrderTest, MoveToFrontShiftsTheEarlierSets) {
    AccessoryCards::SideTables& tables = *AccessoryCards::GetSide(0);
    tables.order = {0, 1, 2, 3, 4, -1, 6};
    AccessoryCards::MoveToFront(0, 3);
    EXPECT_EQ((std::array<int32_t, 7>{1, 2, 3, 0, 4, -1, 6}), tables.order);
    AccessoryCards::MoveToFront(0, 7); // outside 0-6
    AccessoryCards::MoveToFront(2, 3); // no such side
    AccessoryCards::MoveToFront(0, -1);
    EXPECT_EQ((std::array<int32_t, 7>{1, 2, 3, 0, 4, -1, 6}), tables.order);
    EXPECT_EQ(nullptr, AccessoryCards::GetSide(2));
    tables.Reset();
}

void SetTextForTest(std::array<char, 128>& buffer, const std::string& text) {
    buffer.fill('\0');
    std::copy(text.begin(), text.end(), buffer.begin());
}

::Velk::Tools::CardDataCard AccessoryTestCard(int32_t id, int32_t hp, const std::string& ability = "") {
    ::Velk::Tools::CardDataCard card;
    card.id = id;
    card.code = "A-" + std::to_string(id);
    card.characterName = "N" + std::to_string(id);
    card.characterCode = "C" + std::to_string(id);
    card.battleParameters[0] = hp;
    card.battleParameters[1] = 300;
    card.battleParameters[2] = 200;
    card.abilityNames[0] = ability;
    card.abilityNames[1] = "Lasting";
    return card;
}

class AccessoryCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataFile data;
        ASSERT_TRUE(data.Parse("[CardRules]\nAvatarRace.0 = Alf\n"));
        GameData::Install(std::move(data));
        CardRules::Reload();
        ::Velk::Tools::CardDatabaseWriter writer;
        writer.AddCard(AccessoryTestCard(1, 0));               // 0: default row
        writer.AddCard(AccessoryTestCard(501, 80, "Plain"));   // 1
        ::Velk::Tools::CardDataCard ownMoveCard = AccessoryTestCard(502, 500); // 2: its own move is unit row 2
        ownMoveCard.unitIndex = 2;
        writer.AddCard(ownMoveCard);
        writer.AddCard(AccessoryTestCard(503, 500));           // 3
        ::Velk::Tools::CardDataCard avatarCard = AccessoryTestCard(600, 500); // 4: an avatar card
        avatarCard.characterName = "Alf\xEF\xBC\xA8";                         // race label "AlfＨ"
        writer.AddCard(avatarCard);
        writer.AddCard(AccessoryTestCard(504, 700));           // 5: the player's avatar
        writer.AddCard(AccessoryTestCard(210001, 500, "Boost")); // 6: player-made, "Boost" is an item
        for (int32_t set = 0; set < 7; ++set) {
            writer.AddCard(AccessoryTestCard(AccessoryCards::VirtualCardId(0, set), 0)); // 7-13
        }
        ::Velk::Tools::CardDataRecord itemCard = AccessoryTestCard(3001, 500).ToRecord(); // 14: the item's card
        itemCard.strings[0xd8] = "Item extra";
        writer.Add(0, itemCard);
        writer.AddCard(AccessoryTestCard(AccessoryCards::VirtualCardId(1, 0), 0)); // 15: side 1, set 0
        ::Velk::Tools::CardDataCard opponentAvatar = AccessoryTestCard(601, 650); // 16: the mission's avatar
        opponentAvatar.characterName = "Alf\xEF\xBC\xA8";
        writer.AddCard(opponentAvatar);
        ::Velk::Tools::CardDataRecord mission; // the played mission's opponent record: 501 and avatar 601
        mission.SetInt32(0x00, 9000);
        mission.SetInt32(0x58, 0);
        mission.SetInt32(0x78, 0);
        mission.SetInt32(0x7c, 501);
        mission.SetInt32(0x80, 601);
        mission.SetInt32(0x84, -1);
        writer.Add(8, mission);
        // Units: the reserved special-move rows of side 0 sets 0 and 1, card 502's move, the item's move.
        writer.AddUnit("\xE3\x82\xA2\xE3\x82\xAF\xE3\x82\xBB\xE3\x82\xB5\xE3\x83\xAA\xE3\x83\xBC"
                       "\xE3\x83\xA6\xE3\x83\x8B\xE3\x83\x83\xE3\x83\x88\xEF\xBC\x91",
                       0, 0, "", "");
        writer.AddUnit("\xE3\x82\xA2\xE3\x82\xAF\xE3\x82\xBB\xE3\x82\xB5\xE3\x83\xAA\xE3\x83\xBC"
                       "\xE3\x83\xA6\xE3\x83\x8B\xE3\x83\x83\xE3\x83\x88\xEF\xBC\x92",
                       0, 0, "", "");
        writer.AddUnit("Own Move", 30, 2, "Own display", "Own text");
        writer.AddUnit("Star Burst", 60, 5, "Burst display", "Burst text");
        writer.AddAbility("Plain", 0, 1, "Plain");
        writer.AddAbility("Lasting", 0, 2, "Lasting");
        writer.AddAbility("Boost", 0, 3, "Boost");
        writer.AddCpuProfile("default", {501, 502, 503, 600, 504, -1, -1, -1});
        std::string error;
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build(), &error)) << error;
        // Ability kinds are the record's field at byte 8: Plain 0 (ordinary), Lasting 50.
        auto* lasting = const_cast<CardData::AbilityRecord*>(CardDatabase::GetInstance()->FindAbilityByName("Lasting"));
        ASSERT_NE(nullptr, lasting);
        lasting->unread08 = 50;
        ASSERT_TRUE(items.LoadTableText(AccessoryKind::Ability,
                                        "<AccessoryAbilityTable><Row id=\"7\" name=\"Extra\"/></AccessoryAbilityTable>"));
        ASSERT_TRUE(items.LoadTableText(AccessoryKind::Special, "<AccessorySpecialTable><Row id=\"2005\" "
                                                                "effect_name=\"Boost\" change_card_id=\"-1\"/>"
                                                                "</AccessorySpecialTable>"));
        ASSERT_TRUE(items.LoadTableText(AccessoryKind::Unit, "<AccessoryUnitTable>"
                                                             "<Row id=\"3001\" effect_name=\"Star Burst\" "
                                                             "name_edit_type=\"1\" unit_type=\"7\"/>"
                                                             "<Row id=\"3002\" effect_name=\"Star Burst\"/>"
                                                             "</AccessoryUnitTable>"));
        ASSERT_TRUE(items.LoadTableText(AccessoryKind::Parameter, "<AccessoryParameterTable><Row id=\"4002\" "
                                                                  "hp=\"-1\" power=\"50\" guard=\"-1\"/>"
                                                                  "</AccessoryParameterTable>"));
        ASSERT_TRUE(items.LoadTableText(AccessoryKind::Waza, "<AccessoryWazaTable><Row id=\"5003\" name=\"Renamed\" "
                                                             "cost=\"4\" waza_master=\"OVR\"/></AccessoryWazaTable>"));
        items.BuildIndexRanges();
        AccessoryCards::GetSide(0)->Reset();
        AccessoryCards::GetSide(1)->Reset();
    }
    void TearDown() override {
        AccessoryCards::Destroy();
        AccessoryCards::GetSide(0)->Reset();
        AccessoryCards::GetSide(1)->Reset();
        CardDatabase::Shutdown();
        GameData::Install(GameDataFile());
        CardRules::Reload();
        GameData::Reset();
        BattleGameData::Reload();
    }

    AccessoryTables items;
    TestSupport::SimpleBattleSession session;
    AvatarStatus avatarStatus; // the avatar status the game system owns in the product
};

TEST_F(AccessoryCardsTest, ASideIsActiveWithAFittingItemAPlayerMadeCardOrInMissionPlay) {
    AccessoryCards& cards = AccessoryCards::Create();
    EXPECT_EQ(&cards, AccessoryCards::GetInstance());
    EXPECT_EQ(0, cards.IsSideActive(0));
    AccessoryCards::GetSide(0)->equipped[2][0] = 4002; // a parameter item in the extra-ability slot
    EXPECT_EQ(0, cards.IsSideActive(0));
    AccessoryCards::GetSide(0)->equipped[2][0] = 9999; // no such item
    EXPECT_EQ(0, cards.IsSideActive(0));
    AccessoryCards::GetSide(0)->equipped[2][2] = 4002;
    EXPECT_EQ(1, cards.IsSideActive(0));
    EXPECT_EQ(0, cards.IsSideActive(5));

    EXPECT_EQ(0, cards.IsSideActive(1));
    GameDataManager modes;
    modes.SetPlayMode(2);
    EXPECT_EQ(1, cards.IsSideActive(1)); // mission play
    modes.SetPlayMode(1);
    session.decks[1]->Append(1);
    cards.RefreshSideFlag(1);
    EXPECT_EQ(0, cards.activeFlags[1]);
    AccessoryCards::Destroy();
    EXPECT_EQ(nullptr, AccessoryCards::GetInstance());
    EXPECT_EQ(-1, AccessoryCards::GetSide(0)->equipped[2][2]);
}

TEST_F(AccessoryCardsTest, BuildSideMovesTheAvatarFirstAndWritesTheVirtualCards) {
    AvatarStatus::SideStatus avatar;
    avatar.present = true;
    avatar.avatarCard = 5;
    avatarStatus.SetSide(0, avatar);
    for (int32_t card : {1, 2, 3, 4}) {
        session.decks[0]->Append(card);
    }
    AccessoryCards::SideTables& tables = *AccessoryCards::GetSide(0);
    tables.order = {0, 1, 2, 3, -1, -1, -1};
    tables.equipped[0][2] = 4002; // set 0 (card 501): the bonus
    tables.equipped[0][1] = 2005; // and an ability accessory
    tables.equipped[0][0] = 7;    // and an extra ability
    tables.equipped[3][3] = 5003; // set 3 (the avatar card): the rename
    AccessoryCards& cards = AccessoryCards::Create();
    cards.RefreshSideFlag(0);
    ASSERT_EQ(1, cards.IsSideActive(0));
    cards.BuildSide(0);

    // The avatar card moved from position 3 to 0 with its set.
    EXPECT_EQ((std::array<int32_t, 7>{1, 2, 3, 0, -1, -1, -1}), tables.order);
    const CardDatabase& database = *CardDatabase::GetInstance();
    ASSERT_EQ(4u, session.decks[0]->GetCount());
    const int32_t front = session.decks[0]->Get(0);
    EXPECT_EQ(database.FindIndexById(AccessoryCards::VirtualCardId(0, 3)), front);
    EXPECT_EQ(4, cards.GetBaseCard(0, front)); // the deck's avatar card
    // Replaced by the player's avatar: its HP 700, the rename and its cost.
    const CardData::CardRecord* avatarRow = database.GetCardRecord(front);
    EXPECT_EQ(AccessoryCards::VirtualCardId(0, 3), avatarRow->id); // the row keeps its id
    EXPECT_EQ(700, avatarRow->battleParameter1);
    EXPECT_STREQ("Renamed", avatarRow->specialMoveName);
    EXPECT_EQ(4, avatarRow->specialMoveLevel);
    EXPECT_EQ("OVR", tables.overrideList[front]);

    // Card 501 (now position 1, set 0): HP 80 with a -1 bonus is 100, power 300 + 50.
    const int32_t second = session.decks[0]->Get(1);
    EXPECT_EQ(database.FindIndexById(AccessoryCards::VirtualCardId(0, 0)), second);
    const CardData::CardRecord* row = database.GetCardRecord(second);
    EXPECT_EQ(100, row->battleParameter1);
    EXPECT_EQ(350, row->battleParameter2);
    EXPECT_EQ(200, row->battleParameter3);
    // The ability accessory drops the ordinary "Plain" and keeps the kind-50 "Lasting".
    EXPECT_EQ((std::vector<std::string>{"Lasting", "Extra", "Boost"}), tables.abilityLists[second]);
    EXPECT_STREQ("", row->abilityNames[0]);
    EXPECT_EQ(1, cards.GetBaseCard(0, second));
    EXPECT_EQ(second, cards.GetPositionCard(0, second)); // not a variant card
}

TEST_F(AccessoryCardsTest, APlayerMadeCardTakesItsOwnAbilityAccessories) {
    session.decks[0]->Append(6);
    AccessoryCards::GetSide(0)->order = {0, -1, -1, -1, -1, -1, -1};
    AccessoryCards& cards = AccessoryCards::Create();
    cards.RefreshSideFlag(0); // the player-made card makes the side active
    ASSERT_EQ(1, cards.activeFlags[0]);
    cards.BuildSide(0);
    const int32_t virtualCard = session.decks[0]->Get(0);
    ASSERT_GE(virtualCard, 0);
    // "Boost" is an ability accessory: the ordinary abilities go, the kind-50 one stays, and the
    // accessory's name is added.
    EXPECT_EQ((std::vector<std::string>{"Lasting", "Boost"}), AccessoryCards::GetSide(0)->abilityLists[virtualCard]);
}

TEST_F(AccessoryCardsTest, InMissionPlayTheOpponentProfileFollowsTheAvatarMove) {
    GameDataManager modes;
    modes.SetPlayMode(2);
    for (int32_t card : {1, 2, 3, 4}) {
        session.decks[1]->Append(card);
    }
    AccessoryCards& cards = AccessoryCards::Create();
    ASSERT_EQ(1, cards.IsSideActive(1));
    cards.BuildSide(1);
    const CardData::CpuProfileRecord* profile = CardDatabase::GetInstance()->GetCpuProfile(0);
    ASSERT_NE(nullptr, profile);
    EXPECT_EQ((std::vector<int32_t>{600, 501, 502, 503, 504}),
              std::vector<int32_t>(profile->cardIds, profile->cardIds + 5));
}

TEST_F(AccessoryCardsTest, APositionWithoutASetOrAMissingAvatarGetsNoVirtualCard) {
    for (int32_t card : {4, 2}) {
        session.decks[0]->Append(card);
    }
    AccessoryCards::SideTables& tables = *AccessoryCards::GetSide(0);
    tables.order = {0, -1, -1, -1, -1, -1, -1}; // position 1 has no set
    AccessoryCards& cards = AccessoryCards::Create();
    cards.activeFlags[0] = 1;
    cards.BuildSide(0); // no avatar status: the avatar card has no replacement
    EXPECT_EQ(2u, session.decks[0]->GetCount());
    EXPECT_EQ(-1, session.decks[0]->Get(0));
    EXPECT_EQ(-1, session.decks[0]->Get(1));
}

TEST(BattleGameDataSpecialMoveTest, CardListsOfSpecialMoveItems) {
    GameDataFile data;
    ASSERT_TRUE(data.Parse("[BattleData]\nSpecialMoveCards.3001 = 3001, 501 502\n"
                           "SpecialMoveCards.3002 = x,7,8,9,10,11,12\nSpecialMoveCards.bad = 1\n"));
    GameData::Install(std::move(data));
    BattleGameData::Reload();
    const BattleGameData& read = BattleGameData::Get();
    EXPECT_EQ((std::array<int32_t, 5>{3001, 501, 502, 0, 0}), read.SpecialMoveCardsOf(3001));
    EXPECT_EQ((std::array<int32_t, 5>{7, 8, 9, 10, 11}), read.SpecialMoveCardsOf(3002)); // "x" skipped, five kept
    EXPECT_EQ((std::array<int32_t, 5>{}), read.SpecialMoveCardsOf(4000));
    EXPECT_EQ(2u, read.specialMoveCards.size());
    GameData::Install(GameDataFile());
    GameData::Reset();
    BattleGameData::Reload();
}

TEST_F(AccessoryCardsTest, ASpecialMoveAccessoryWritesTheReservedRow) {
    GameDataFile data;
    ASSERT_TRUE(data.Parse("[CardRules]\nAvatarRace.0 = Alf\n[BattleData]\nSpecialMoveCards.3001 = 3001, -4, 501\n"
                           "SpecialMoveCards.3002 = 502\n"));
    GameData::Install(std::move(data));
    BattleGameData::Reload();
    for (int32_t card : {1, 2}) {
        session.decks[0]->Append(card);
    }
    AccessoryCards::SideTables& tables = *AccessoryCards::GetSide(0);
    tables.order = {0, 1, -1, -1, -1, -1, -1};
    tables.equipped[0][1] = 3001; // set 0 (card 501): names its own move
    tables.equipped[1][1] = 3002; // set 1 (card 502): its first card is not the item
    SetTextForTest(tables.specialNameTexts[0], "Old rename"); // left by an earlier build
    AccessoryCards& cards = AccessoryCards::Create();
    cards.RefreshSideFlag(0);
    ASSERT_EQ(1, cards.IsSideActive(0));
    cards.BuildSide(0);

    const CardDatabase& database = *CardDatabase::GetInstance();
    const int32_t first = session.decks[0]->Get(0);
    const int32_t second = session.decks[0]->Get(1);
    ASSERT_EQ(database.FindIndexById(AccessoryCards::VirtualCardId(0, 0)), first);
    EXPECT_EQ(3001, tables.specialItemMap[first]);
    EXPECT_EQ((std::vector<int32_t>{3001, 501}), tables.specialCardLists[3001]); // positive values only
    EXPECT_EQ((std::vector<int32_t>{502}), tables.specialCardLists[3002]);
    // The first card is the item: the card takes the named move in the reserved row, the item's value,
    // series 201 and the item card's extra text.
    const CardData::CardRecord* row = database.GetCardRecord(first);
    const int32_t reserved = CardDatabase::GetAccessoryUnitRow(0, 0);
    ASSERT_GE(reserved, 0);
    EXPECT_EQ(reserved, row->unitIndex);
    EXPECT_EQ(7, row->markUnit);
    EXPECT_EQ(201, row->unitSeries);
    EXPECT_STREQ("Item extra", row->unitString);
    const CardData::UnitRecord* unit = database.GetUnit(reserved);
    EXPECT_EQ(MakeAccessoryPrefix() + "Star Burst", unit->name);
    EXPECT_STREQ(" Old rename", unit->displayName); // the name flag and the earlier rename text
    EXPECT_STREQ("Burst text", unit->text18);
    EXPECT_EQ(60, unit->threshold);
    EXPECT_EQ(5, unit->cost);

    // Set 1: the card keeps its own move, copied without prefix or rename into its reserved row.
    const CardData::CardRecord* secondRow = database.GetCardRecord(second);
    EXPECT_EQ(2, secondRow->unitIndex);
    EXPECT_EQ(3002, tables.specialItemMap[second]);
    const CardData::UnitRecord* secondUnit = database.GetUnit(CardDatabase::GetAccessoryUnitRow(0, 1));
    EXPECT_STREQ("Own Move", secondUnit->name);
    EXPECT_STREQ("Own display", secondUnit->displayName);
    EXPECT_EQ(30, secondUnit->threshold);
}

TEST_F(AccessoryCardsTest, WithoutAReservedRowTheCardKeepsItsOwnMove) {
    GameDataFile data;
    ASSERT_TRUE(data.Parse("[CardRules]\nAvatarRace.0 = Alf\n[BattleData]\nSpecialMoveCards.3001 = 3001\n"));
    GameData::Install(std::move(data));
    BattleGameData::Reload();
    ASSERT_EQ(-1, CardDatabase::GetAccessoryUnitRow(1, 0)); // the data has no row for side 1
    session.decks[1]->Append(2);                            // card 502, its own move in unit row 2
    AccessoryCards::SideTables& tables = *AccessoryCards::GetSide(1);
    tables.order = {0, -1, -1, -1, -1, -1, -1};
    tables.equipped[0][1] = 3001;
    AccessoryCards& cards = AccessoryCards::Create();
    cards.RefreshSideFlag(1);
    cards.BuildSide(1);
    const int32_t virtualCard = session.decks[1]->Get(0);
    ASSERT_GE(virtualCard, 0);
    const CardData::CardRecord* row = CardDatabase::GetInstance()->GetCardRecord(virtualCard);
    EXPECT_EQ(2, row->unitIndex);
    EXPECT_EQ(0, row->unitSeries);
    EXPECT_EQ(3001, tables.specialItemMap[virtualCard]);
}

TEST_F(AccessoryCardsTest, WithoutASpecialMoveTheReservedRowIsEmptied) {
    session.decks[0]->Append(1); // card 501 has no unit row
    AccessoryCards::SideTables& tables = *AccessoryCards::GetSide(0);
    tables.order = {0, -1, -1, -1, -1, -1, -1};
    tables.equipped[0][2] = 4002;
    const int32_t reserved = CardDatabase::GetAccessoryUnitRow(0, 0);
    ASSERT_GE(reserved, 0);
    CardData::UnitRecord earlier = *CardDatabase::GetInstance()->GetUnit(3); // what an earlier battle wrote
    ASSERT_TRUE(CardDatabase::GetInstance()->ReplaceUnit(reserved, earlier));
    AccessoryCards& cards = AccessoryCards::Create();
    cards.RefreshSideFlag(0);
    cards.BuildSide(0);
    const CardData::UnitRecord* unit = CardDatabase::GetInstance()->GetUnit(reserved);
    EXPECT_STREQ("", unit->name);
    EXPECT_STREQ("", unit->displayName);
    EXPECT_EQ(0, unit->cost);
    EXPECT_TRUE(AccessoryCards::GetSide(0)->specialItemMap.empty());
}

TEST_F(AccessoryCardsTest, InMissionPlayTheOpponentAvatarComesFromTheMissionRecord) {
    GameDataManager modes;
    modes.SetPlayMode(2);
    session.decks[1]->Append(4); // the avatar card
    AccessoryCards::GetSide(1)->order = {0, -1, -1, -1, -1, -1, -1};
    AccessoryCards& cards = AccessoryCards::Create();
    cards.BuildSide(1);
    const CardDatabase& database = *CardDatabase::GetInstance();
    const int32_t virtualCard = session.decks[1]->Get(0);
    ASSERT_EQ(database.FindIndexById(AccessoryCards::VirtualCardId(1, 0)), virtualCard);
    EXPECT_EQ(4, cards.GetBaseCard(1, virtualCard));
    EXPECT_EQ(650, database.GetCardRecord(virtualCard)->battleParameter1); // card 601's values
}

// The game root's side of the save links: only the deck play state is read here.
class AccessoryDeckLinks : public SaveDataLinks {
public:
    void SetPlaySettingsValue(int32_t /*value*/) override {}
    std::array<DeckSetupPosition, 7>* LocalDeckSetup() override { return nullptr; }
    void ClearDeckSummary() override {}
    void ClearLocalParty() override {}
    bool AppendLocalParty(int32_t /*cardIndex*/) override { return false; }
    int32_t LocalPartyCount() const override { return 0; }
    DeckPlayState GetDeckPlayState() const override { return state; }
    uint32_t NextGeneralRandom() override { return 0; }

    DeckPlayState state;
};

TEST_F(AccessoryCardsTest, AUsableAccessoryNeedsACardAndAnExistingItemAtItsPosition) {
    EXPECT_EQ(0, AccessoryCards::HasUsableAccessory()) << "no deck save block";
    AccessoryDeckLinks links;
    SaveDataLinks::Install(&links);
    SaveDeckEditData decks;
    decks.SetCurrentIndex(0, 3);
    Menu::DeckRecord& deck = *decks.GetDeck(0, 3);
    const std::array<int32_t, 7> cardsWithoutGap = {501, 502, 503, 600, -1, -1, -1};
    const struct {
        const char* name;
        std::array<int32_t, 7> cards;
        int32_t position;
        int32_t item;
        int32_t expected;
    } cases[] = {
        {"empty deck", {-1, -1, -1, -1, -1, -1, -1}, -1, -1, 0},
        {"cards without accessories", cardsWithoutGap, -1, -1, 0},
        {"an item at position 2", cardsWithoutGap, 2, 4002, 1},
        {"an item of another kind at position 2", cardsWithoutGap, 2, 5003, 1},
        {"an item at an empty position", cardsWithoutGap, 5, 4002, 0},
        {"an item the item data does not hold", cardsWithoutGap, 2, 9999, 0},
        {"an item on an empty deck", {-1, -1, -1, -1, -1, -1, -1}, 2, 4002, 0},
    };
    for (const auto& c : cases) {
        SaveDeckEditData::ClearDeck(deck);
        deck.cards = c.cards;
        if (c.position >= 0) {
            deck.accessories[static_cast<size_t>(c.position)][3] = c.item;
        }
        EXPECT_EQ(c.expected, AccessoryCards::HasUsableAccessory()) << c.name;
    }

    // A card the database does not know is cleared in the saved deck, and its item no longer counts.
    SaveDeckEditData::ClearDeck(deck);
    deck.cards = {501, -1, 777777, -1, -1, -1, -1};
    deck.accessories[2][0] = 4002;
    EXPECT_EQ(0, AccessoryCards::HasUsableAccessory());
    EXPECT_EQ(-1, decks.GetDeck(0, 3)->cards[2]);
    EXPECT_EQ(501, decks.GetDeck(0, 3)->cards[0]);

    // Mission play with sub-mode 0 uses list B's current deck; another play mode has no deck.
    Menu::DeckRecord& other = *decks.GetDeck(1, 7);
    SaveDeckEditData::ClearDeck(other);
    other.cards[1] = 503;
    other.accessories[1][1] = 2005;
    decks.SetCurrentIndex(1, 7);
    links.state = {3, 0, false};
    EXPECT_EQ(1, AccessoryCards::HasUsableAccessory());
    links.state = {3, 1, false};
    EXPECT_EQ(0, AccessoryCards::HasUsableAccessory()) << "list A's deck";
    links.state = {9, 0, false};
    EXPECT_EQ(0, AccessoryCards::HasUsableAccessory());

    // A limited battle uses the deck menu's current deck, which is checked the same way.
    links.state = {4, 0, false};
    Menu::DeckRecord* menuDeck = Menu::GetCurrentDeck(0);
    ASSERT_NE(nullptr, menuDeck);
    const Menu::DeckRecord saved = *menuDeck;
    SaveDeckEditData::ClearDeck(*menuDeck);
    menuDeck->cards[4] = 777777;
    menuDeck->accessories[4][2] = 4002;
    EXPECT_EQ(0, AccessoryCards::HasUsableAccessory());
    EXPECT_EQ(-1, menuDeck->cards[4]);
    menuDeck->cards[4] = 502;
    EXPECT_EQ(1, AccessoryCards::HasUsableAccessory());
    *menuDeck = saved;
    SaveDataLinks::Install(nullptr);
}

} // namespace
} // namespace Vantor::Velk
