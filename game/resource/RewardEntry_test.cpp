#include "game/resource/RewardEntry.h"

#include "engine/core/RandomGenerator.h"
#include "game/data/CardDatabase.h"
#include "game/data/CreationData.h"
#include "game/data/EditSealTables.h"
#include "game/data/AccessoryTables.h"
#include "game/data/BlankCardTables.h"
#include "game/data/CardRulesTestSupport.h"
#include "game/data/ItemShopTables.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/PlayDataFront.h"
#include "game/data/SavePlayData.h"
#include "game/menu/cardedit/BlankCard.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/MessageFile.h"
#include "game/resource/MessageTable.h"

#include "tools/CardDatabaseWriter.h"
#include "tools/MessageFileWriter.h"
#include "tools/XmlTableWriter.h"

#include <gtest/gtest.h>

#include <map>

namespace Vantor::Velk {
namespace {

// Puts a message file of invented texts into a slot of the process-wide table: entry n gets label
// "<prefix><n>" and the text given for it (empty otherwise).
void SetMessages(int32_t file, int32_t count, const std::map<int32_t, std::pair<std::string, std::string>>& texts) {
    ::Velk::Tools::MessageFileWriter writer;
    for (int32_t entry = 0; entry < count; ++entry) {
        auto found = texts.find(entry);
        if (found != texts.end()) {
            writer.Add(found->second.first, found->second.second);
        } else {
            writer.Add("F" + std::to_string(file) + "_" + std::to_string(entry), "");
        }
    }
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(writer.Build(&image, &error)) << error;
    std::optional<MessageFile> view = MessageFile::Open(image.data(), image.size(), &error);
    ASSERT_TRUE(view.has_value()) << error;
    MessageTable::GetInstance().SetFile(file, &*view);
}

class TestCardDatabase : public CardDatabase {
public:
    int32_t FindIndexById(int32_t cardId) const override {
        auto found = cards.find(cardId);
        return found != cards.end() ? cardId : -1;
    }
    const CardRecord* GetCard(int32_t index) const override {
        auto found = cards.find(index);
        return found != cards.end() ? &found->second : nullptr;
    }
    std::string GetRarityCode(int32_t index) const override {
        const CardRecord* card = GetCard(index);
        return card != nullptr ? card->rarityCode : "C";
    }
    std::string GetCharacterName(int32_t index) const override { return "HERO" + std::to_string(index); }
    int32_t GetNameVariant(int32_t index) const override { return 2; }
    const BattleAppRecord* FindAppById(int32_t appId) const override {
        auto found = apps.find(appId);
        return found != apps.end() ? &found->second : nullptr;
    }
    std::string GetCharacterDisplayName(const std::string& name, int32_t variant) const override {
        return name + "/v" + std::to_string(variant);
    }

    std::map<int32_t, CardRecord> cards;
    std::map<int32_t, BattleAppRecord> apps;
};

// One accessory row of the ability table, its columns as attributes.
std::string AccessoryRow(int32_t id, int32_t slotType, int32_t effectType, int32_t rarity, int32_t ownLimit,
                         const std::string& label, int32_t cardEditDisable) {
    return "<Row id=\"" + std::to_string(id) + "\" slot_type=\"" + std::to_string(slotType) + "\" effect_type=\"" +
           std::to_string(effectType) + "\" rarity_id=\"" + std::to_string(rarity) + "\" own_limit=\"" +
           std::to_string(ownLimit) + "\" name_msg_id=\"" + label + "\" card_edit_disable=\"" +
           std::to_string(cardEditDisable) + "\"/>";
}

std::vector<uint8_t> RewardEntryTable(const std::string& root,
                                      const std::vector<::Velk::Tools::XmlTableWriter::Columns>& rows) {
    ::Velk::Tools::XmlTableWriter writer(root);
    for (const auto& row : rows) {
        writer.Row(row);
    }
    return TestSupport::Bytes(writer.Build());
}

// The item, seal and blank-card tables come from XML files of a test archive, loaded through their
// holders as at start-up.
class RewardEntryTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        WriteArchive(
            8,
            {
                {"common/data/ItemDataTable.xml",
                 RewardEntryTable("ItemDataTable", {{{"id", "1"},
                                                     {"category", "1"},
                                                     {"sub_category", "5"},
                                                     {"own_max", "5"},
                                                     {"limit_change_pexa", "200"},
                                                     {"name_text_id", "ITEM_TICKET"}},
                                                    {{"id", "4"},
                                                     {"category", "0"},
                                                     {"sub_category", "0"},
                                                     {"own_max", "99"},
                                                     {"limit_change_pexa", "10"}},
                                                    {{"id", "3"}, // the card points
                                                     {"category", "2"},
                                                     {"sub_category", "0"},
                                                     {"own_max", "999999"}}}),
                 false, ""},
                {"creation/data/EditSealBackgroundTable.xml",
                 RewardEntryTable(
                     "EditSealBackgroundTable",
                     {{{"id", "15002"}, {"name_msg_id", "SEAL_SKY"}, {"rarity", "2"}, {"resource_name", "bg_sky"}}}),
                 false, ""},
                {"creation/data/EditSealCharacterTable.xml",
                 RewardEntryTable(
                     "EditSealCharacterTable",
                     {{{"id", "10001"}, {"name_msg_id", "SEAL_SKY"}, {"rarity", "1"}, {"resource_name", "chara_01"}}}),
                 false, ""},
                {"creation/data/BlankCardPatternTable.xml",
                 RewardEntryTable(
                     "BlankCardPatternTable",
                     {{{"id", "1"},
                       {"battle_type", "0"},
                       {"rarity", "SR"},
                       {"param", "3600"},
                       {"ci_default", "70"},
                       {"enable_ability2", "1"}},
                      {{"id", "2"}, {"is_random", "1"}, {"lot_battle_type", "4"}, {"lot_rarity_pattern", "T_UR"}},
                      {{"id", "4"},
                       {"is_random", "1"},
                       {"lot_battle_type", "1"},
                       {"lot_rarity_pattern", "T_MISSING"}}}),
                 false, ""},
                {"creation/data/BlankCardRarityLotTable.xml",
                 RewardEntryTable("BlankCardRarityLotTable", {{{"pattern_name", "T_UR"},
                                                               {"rarity", "UR"},
                                                               {"rate", "1"},
                                                               {"param_min", "5000"},
                                                               {"param_max", "5000"},
                                                               {"ci_default_min", "50"},
                                                               {"ci_default_max", "50"}}}),
                 false, ""},
            });
        ASSERT_EQ(StartManager(), 1);
        m_items.Load();
        m_seals.AcquireCharacter();
        m_seals.AcquireBackground();
        m_seals.AcquireFrame();
        m_seals.AcquireEffect();
        m_seals.AcquireFilter();
        m_blankCards.Load();
        ASSERT_NE(ItemShopTables::FindItem(1), nullptr);
        ASSERT_NE(BlankCardTables::FindPattern(2), nullptr);

        MessageTable& messages = MessageTable::GetInstance();
        if (!messages.IsLoaded()) {
            messages.LoadAll(static_cast<int32_t>(Language::English)); // no archives: every slot empty
        }
        messages.language = static_cast<int32_t>(Language::English);
        std::map<int32_t, std::pair<std::string, std::string>> item = {
            {60, {"MONEY", "Pexa"}},
            {62, {"CUSTOM", "Creation points"}},
            {85, {"CUSTOM_COUNT", " x<number> (<number>)"}},
            {90, {"ITEM_TICKET", "Gasha ticket"}},
        };
        for (int32_t rarity = 0; rarity < 6; ++rarity) {
            item[63 + rarity] = {"ACC_RARITY" + std::to_string(rarity), "A" + std::to_string(rarity)};
        }
        for (int32_t rarity = 0; rarity < 7; ++rarity) {
            item[69 + rarity] = {"CARD_RARITY" + std::to_string(rarity), "K" + std::to_string(rarity)};
        }
        SetMessages(static_cast<int32_t>(MessageFileId::Item), 91, item);
        SetMessages(static_cast<int32_t>(MessageFileId::Menu), 146, {{145, {"CARD_EDIT_NOTE", " [editable]"}}});
        SetMessages(static_cast<int32_t>(MessageFileId::Accessory), 3,
                    {{0, {"ACC_SWORD", "Sword"}}, {1, {"ACC_SHIELD", "Shield"}}, {2, {"SET_KNIGHT", "Knight set"}}});
        SetMessages(static_cast<int32_t>(MessageFileId::CreationSeal), 1, {{0, {"SEAL_SKY", "Sky"}}});
        SetMessages(static_cast<int32_t>(MessageFileId::CreationCard), 24,
                    {{23, {"BLANK_TEXT", "<bt> card, up to <pp_max> points"}}});

        ASSERT_TRUE(m_accessories.LoadTableText(
            AccessoryKind::Ability, "<AccessoryAbilityTable>" + AccessoryRow(5, 2, 0, 3, 3, "ACC_SWORD", 0) +
                                        AccessoryRow(7, 1, 4, 1, 2, "ACC_SHIELD", 1) +
                                        AccessoryRow(9, 3, 2, 9, 1, "ACC_SWORD", 0) + // rarity outside the money table
                                        "</AccessoryAbilityTable>"));
        ASSERT_TRUE(m_accessories.LoadUnitSetText(
            "<AccessoryUnitSetTable><Row id=\"300\" unit_set_name_id=\"SET_KNIGHT\" acc_id1=\"5\" acc_id2=\"7\" "
            "acc_id3=\"999\"/></AccessoryUnitSetTable>"));
        m_accessories.BuildIndexRanges();

        m_cards.cards[700] = CardRecord{700, "BT01-001", "UR"};
        m_cards.cards[701] = CardRecord{701, "BT01-002", "XYZ"};
        m_cards.apps[40] = BattleAppRecord{40, 6, 2, "Overdrive"};
        CardDatabase::SetInstance(&m_cards);
        PlayerPossessions::SetInstance(&m_possessions);
    }

    void TearDown() override {
        CardDatabase::SetInstance(nullptr);
        PlayerPossessions::SetInstance(nullptr);
        MasterDataRandom::SetGenerator(nullptr);
        ArchiveTest::TearDown();
    }

    std::pair<std::string, std::string> NameAndPath(RewardEntry entry, int32_t mode = 0, bool withRarity = false) {
        std::string name;
        std::string path;
        GetItemIconPath(entry, name, path, mode, withRarity);
        return {name, path};
    }

    // The player owns count copies of the accessory (in the play-data block).
    void OwnAccessory(int32_t id, uint16_t count, int16_t order) {
        m_playSave.SetItem(m_accessories.FindIndexById(id), order, count, 0);
    }

    ItemShopTables m_items;
    EditSealTables m_seals;
    BlankCardTables m_blankCards;
    AccessoryTables m_accessories;
    TestCardDatabase m_cards;
    PlayerPossessions m_possessions;
    CreationData m_creation;
    SavePlayData m_playSave;
    PlayDataFront m_front;
};

TEST(RarityCodes, CodesAndRanks) {
    struct Case {
        const char* code;
        int32_t rarity;
        int32_t rank;
    };
    const Case cases[] = {{"C", 0, 0}, {"R", 1, 1},  {"SR", 2, 2},  {"CP", 3, 3},  {"CP2", 3, 3},
                          {"P", 4, 3}, {"UR", 5, 4}, {"SEC", 6, 5}, {"XYZ", 3, 3}, {"", 3, 3}};
    for (const Case& testCase : cases) {
        EXPECT_EQ(RarityFromCode(testCase.code), testCase.rarity) << testCase.code;
        EXPECT_EQ(RarityRankFromCode(testCase.code), testCase.rank) << testCase.code;
    }
}

TEST_F(RewardEntryTest, AccessoriesBeyondTheLimitBecomeMoney) {
    OwnAccessory(5, 2, 0);
    EXPECT_EQ(GrantReward(RewardEntry{1, 5, 5}), 4 * 1000); // limit 3: one given, four converted
    EXPECT_EQ(m_front.GetAccessoryCount(5), 3);
    EXPECT_EQ(m_possessions.money, 4000u);
    EXPECT_EQ(m_playSave.Image().Get<uint64_t>(SavePlayData::kMoney), 4000u);

    // A rarity outside the money table converts to nothing.
    OwnAccessory(9, 1, 1);
    EXPECT_EQ(GrantReward(RewardEntry{1, 9, 3}), 0);
    EXPECT_EQ(m_possessions.money, 4000u);

    // An unknown accessory grants nothing.
    EXPECT_EQ(GrantReward(RewardEntry{1, 6, 1}), 0);
    EXPECT_EQ(m_front.GetAccessoryCount(6), 0);
}

TEST_F(RewardEntryTest, MoneyIsCappedAndCopiedToThePlayRecord) {
    m_possessions.money = 999999950;
    EXPECT_EQ(GrantReward(RewardEntry{0, 0, 100}), 0);
    EXPECT_EQ(m_possessions.money, 999999999u);
    EXPECT_EQ(m_playSave.Image().Get<uint64_t>(SavePlayData::kMoney), 999999999u);

    OwnAccessory(5, 3, 0);
    EXPECT_EQ(GrantReward(RewardEntry{1, 5, 2}), 2000);
    EXPECT_EQ(m_possessions.money, 999999999u);
}

TEST_F(RewardEntryTest, ItemsBeyondTheirMaximumBecomeMoney) {
    m_possessions.items[1] = 4;
    EXPECT_EQ(GrantReward(RewardEntry{2, 1, 3}), 2 * 200);
    EXPECT_EQ(m_front.GetStock(1), 5);
    EXPECT_EQ(m_possessions.money, 400u);
    EXPECT_EQ(GrantReward(RewardEntry{2, 77, 3}), 0);
    EXPECT_EQ(m_front.GetStock(77), 0);
}

TEST_F(RewardEntryTest, SealsAreOwnedAtMostOnce) {
    EXPECT_EQ(GrantReward(RewardEntry{3, 5, 3}), 0);
    const OwnedPart* seal = m_creation.FindPart(5);
    ASSERT_NE(seal, nullptr);
    EXPECT_EQ(seal->count, 1);
    EXPECT_EQ(seal->isNew, 1);

    m_creation.SetPartCount(5, 1, 0);
    GrantReward(RewardEntry{3, 5, 2});
    EXPECT_EQ(m_creation.FindPart(5)->count, 1);
    EXPECT_EQ(m_creation.FindPart(5)->isNew, 0);

    // Disabled accessories, unknown accessory ids and card-edit ids without a row give nothing.
    for (int32_t id : {7, 6, 15005, 20000}) {
        EXPECT_EQ(GrantReward(RewardEntry{3, id, 1}), 0);
        EXPECT_EQ(m_creation.FindPart(id), nullptr) << id;
    }
    GrantReward(RewardEntry{3, 15002, 1});
    ASSERT_NE(m_creation.FindPart(15002), nullptr);
    EXPECT_EQ(m_creation.FindPart(15002)->isNew, 1);
}

TEST_F(RewardEntryTest, CardsRegisterOnceThenGivePoints) {
    EXPECT_EQ(GrantReward(RewardEntry{5, 700, 1}), 0);
    EXPECT_TRUE(m_front.IsCardRegistered(700));
    EXPECT_EQ(GrantReward(RewardEntry{5, 700, 1}), 20); // UR
    EXPECT_EQ(m_front.GetStock(kCardPointItemId), 20);
    m_front.RegisterCard(701);
    EXPECT_EQ(GrantReward(RewardEntry{5, 701, 1}), 8); // unknown code counts as CP
    EXPECT_EQ(GrantReward(RewardEntry{5, 999, 1}), 0);
    EXPECT_FALSE(m_front.IsCardRegistered(999));
}

TEST_F(RewardEntryTest, BlankCardsJoinThePlayersList) {
    EXPECT_EQ(GrantReward(RewardEntry{6, 1, 1}), 0);
    ASSERT_EQ(m_creation.blankCards.size(), 1u);
    const BlankCard& card = m_creation.blankCards[0];
    EXPECT_EQ(card.id, 1);
    EXPECT_EQ(card.rarity, "SR");
    EXPECT_EQ(card.param, 3600);
    EXPECT_EQ(card.battleType, 0);
    EXPECT_EQ(card.ciDefault, 70);
    EXPECT_EQ(card.enableAbility2, 1);
    EXPECT_EQ(card.isNew, 1);

    // A drawn card needs the game's generator.
    EXPECT_EQ(GrantReward(RewardEntry{6, 2, 1}), 0);
    EXPECT_EQ(m_creation.blankCards.size(), 1u);
    RandomGenerator generator;
    generator.SetSeed(77);
    RandomGenerator probe = generator;
    const uint32_t kindRoll = probe.NextUInt() % 30;
    const int32_t expectedKind = kindRoll < 10 ? 0 : (kindRoll < 20 ? 1 : 2);
    MasterDataRandom::SetGenerator(&generator);
    EXPECT_EQ(GrantReward(RewardEntry{6, 2, 1}), 0);
    ASSERT_EQ(m_creation.blankCards.size(), 2u);
    EXPECT_EQ(m_creation.blankCards[1].id, 2);
    EXPECT_EQ(m_creation.blankCards[1].rarity, "UR");
    EXPECT_EQ(m_creation.blankCards[1].param, 5000);
    EXPECT_EQ(m_creation.blankCards[1].ciDefault, 50);
    EXPECT_EQ(m_creation.blankCards[1].battleType, expectedKind);

    // No pattern, or a drawn pattern whose group is missing: nothing.
    EXPECT_EQ(GrantReward(RewardEntry{6, 3, 1}), 0);
    EXPECT_EQ(GrantReward(RewardEntry{6, 4, 1}), 0);
    EXPECT_EQ(m_creation.blankCards.size(), 2u);

    BlankCard filled;
    EXPECT_EQ(FillEditCardFromReward(RewardEntry{6, 1, 1}, filled), 3);
    EXPECT_EQ(filled.rarity, "SR");
    EXPECT_EQ(filled.id, -1);
    EXPECT_LT(FillEditCardFromReward(RewardEntry{6, 3, 1}, filled), 0);
    EXPECT_TRUE(filled.rarity.empty());
}

TEST_F(RewardEntryTest, PlayCounterAddsToTheCurrentCounter) {
    m_creation.pointPool = 40;
    EXPECT_EQ(GrantReward(RewardEntry{7, 0, 15}), 0);
    EXPECT_EQ(m_creation.pointPool, 55);
    EXPECT_EQ(GrantReward(RewardEntry{4, 40, 1}), 0);
    EXPECT_EQ(GrantReward(RewardEntry{10, 1, 1}), 0);
    EXPECT_EQ(GrantReward(RewardEntry{-1, 1, 1}), 0);
    EXPECT_EQ(m_possessions.money, 0u);
}

TEST_F(RewardEntryTest, SetsGrantEachExistingAccessory) {
    OwnAccessory(5, 3, 0);
    OwnAccessory(7, 1, 1);
    // Accessory 5 is at its limit (2 x 1000), accessory 7 has room for one (1 x 300); 999 does not exist.
    EXPECT_EQ(GrantReward(RewardEntry{8, 300, 2}), 2000 + 300);
    EXPECT_EQ(m_front.GetAccessoryCount(7), 2);
    EXPECT_EQ(m_possessions.money, 2300u);
    EXPECT_EQ(m_playSave.Image().Get<uint64_t>(SavePlayData::kMoney), 2300u);

    EXPECT_EQ(GrantReward(RewardEntry{9, 300, 1}), 0);
    EXPECT_NE(m_creation.FindPart(5), nullptr);
    EXPECT_EQ(m_creation.FindPart(7), nullptr); // card_edit_disable
    EXPECT_EQ(GrantReward(RewardEntry{8, 301, 1}), 0);
}

TEST_F(RewardEntryTest, GrantingWithoutPlayerDataDoesNothing) {
    PlayerPossessions::SetInstance(nullptr);
    EXPECT_EQ(GrantReward(RewardEntry{0, 0, 100}), 0);
    EXPECT_EQ(GrantReward(RewardEntry{1, 5, 10}), 0);
    EXPECT_EQ(m_possessions.money, 0u);
}

TEST_F(RewardEntryTest, IconPathsAndNames) {
    using Result = std::pair<std::string, std::string>;
    EXPECT_EQ(NameAndPath({0, 0, 10}), Result("Pexa", "resource/mox7/common/texture/item/item_pexa.dds"));
    EXPECT_EQ(NameAndPath({1, 5, 1}), Result("Sword", "resource/mox7/common/texture/acc/Acc_2_3.dds"));
    EXPECT_EQ(NameAndPath({1, 5, 1}, 1, true),
              Result("A3 Sword [editable]", "resource/mox7/common/texture/acc/Acc_2_3.dds"));
    EXPECT_EQ(NameAndPath({1, 7, 1}, 1, false), Result("Shield", "resource/mox7/common/texture/acc/Acc_1_1.dds"));
    EXPECT_EQ(NameAndPath({1, 6, 1}), Result("", "resource/mox7/common/texture/item/item_pexa.dds"));
    // No language folder picture in the game data: the language-independent picture.
    EXPECT_EQ(NameAndPath({2, 1, 1}), Result("Gasha ticket", "resource/mox7/common/texture/item/item_1.dds"));
    EXPECT_EQ(NameAndPath({2, 4, 1}), Result("none", "resource/mox7/common/texture/item/item_4.dds"));
    EXPECT_EQ(NameAndPath({3, 5, 1}, 0, true), Result("A3 Sword", "resource/mox7/common/texture/acc/seal_2_3.dds"));
    EXPECT_EQ(NameAndPath({3, 15002, 1}, 0, true), Result("A2 Sky", "resource/mox7/creation/card_edit/bg_sky.dds"));
    EXPECT_EQ(NameAndPath({3, 15003, 1}), Result("", "resource/mox7/common/texture/item/item_pexa.dds"));
    EXPECT_EQ(NameAndPath({4, 40, 1}), Result("Overdrive", "resource/mox7/common/texture/item/item_pexa.dds"));
    EXPECT_EQ(NameAndPath({4, 41, 1}), Result("", "resource/mox7/common/texture/item/item_pexa.dds"));
    EXPECT_EQ(NameAndPath({5, 700, 1}, 0, true), Result("K5 BT01-001 HERO700/v2", "resource/mox7/card/BT01-001.dds"));
    EXPECT_EQ(NameAndPath({5, 123, 1}), Result("", "resource/mox7/card/avatar.dds"));
    EXPECT_EQ(NameAndPath({6, 1, 1}),
              Result("EL card, up to 3600 points", "resource/mox7/common/texture/item/item_blank_01.dds"));
    EXPECT_EQ(NameAndPath({7, 0, 12}),
              Result("Creation points x12 (12)", "resource/mox7/common/texture/item/item_custom.dds"));
    EXPECT_EQ(NameAndPath({8, 300, 1}, 1, true),
              Result("A3 Knight set [editable]", "resource/mox7/common/texture/acc/Acc_2_3.dds"));
    EXPECT_EQ(NameAndPath({9, 300, 1}, 1, false),
              Result("Knight set", "resource/mox7/common/texture/acc/seal_2_3.dds"));
    EXPECT_EQ(NameAndPath({11, 1, 1}), Result("", "resource/mox7/common/texture/item/item_pexa.dds"));
}

TEST_F(RewardEntryTest, Rarities) {
    struct Case {
        RewardEntry entry;
        int32_t rarity;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0},     {{1, 5, 1}, 3},   {{1, 6, 1}, 0},   {{3, 7, 1}, 1},   {{3, 15002, 1}, 2},
        {{3, 15003, 1}, 0}, {{4, 40, 1}, 2},  {{4, 0, 1}, 0},   {{5, 700, 1}, 5}, {{5, 701, 1}, 3},
        {{5, 1, 1}, 0},     {{8, 300, 1}, 3}, {{9, 300, 1}, 3}, {{9, 1, 1}, 0},   {{7, 0, 1}, 0},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(GetRewardRarity(testCase.entry), testCase.rarity) << testCase.entry.kind << "/" << testCase.entry.id;
    }
}

TEST_F(RewardEntryTest, IconFrames) {
    m_cards.cards[702] = CardRecord{702, "X", "C"};
    m_cards.cards[703] = CardRecord{703, "X", "SEC"};
    struct Case {
        int32_t kind;
        int32_t id;
        int32_t set;
        float frame;
    };
    const Case cases[] = {
        {0, 0, 12, 0}, {1, 5, 6, 15},  {1, 7, 6, 7},   {1, 9, 6, 27},    {1, 6, 6, 0},     {2, 1, 4, 5},
        {2, 4, 10, 3}, {2, 77, 4, 0},  {3, 5, 7, 15},  {3, 15002, 8, 2}, {3, 15003, 8, 0}, {4, 40, 5, 20},
        {4, 41, 5, 0}, {5, 700, 9, 3}, {5, 702, 9, 0}, {5, 703, 9, 4},   {5, 701, 9, 6},   {5, 999, 9, 0},
        {6, 1, 9, 2},  {6, 9, 9, 0},   {7, 0, 11, 0},  {8, 300, -1, 0},  {12, 0, -1, 0},
    };
    for (const Case& testCase : cases) {
        int32_t set = 99;
        float frame = 99.0f;
        GetRewardIconFrame(testCase.kind, testCase.id, set, frame);
        EXPECT_EQ(set, testCase.set) << testCase.kind << "/" << testCase.id;
        EXPECT_EQ(frame, testCase.frame) << testCase.kind << "/" << testCase.id;
    }
}

TEST_F(RewardEntryTest, CardEditResourcesByRange) {
    std::string path = "unchanged";
    EXPECT_EQ(FindCardEditResource(500, &path), nullptr);
    EXPECT_EQ(FindCardEditResource(15001, &path), nullptr);
    EXPECT_EQ(path, "unchanged");
    const EditSealRow* row = FindCardEditResource(10001, &path);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rarity, 1);
    EXPECT_EQ(path, "resource/mox7/creation/card_edit/chara_01");
    EXPECT_NE(FindCardEditResource(15002, nullptr), nullptr);
    EXPECT_EQ(FindCardEditResource(18001, nullptr), nullptr);
}

TEST_F(RewardEntryTest, BlankCardIconAndName) {
    struct Case {
        const char* rarity;
        const char* path;
    };
    const Case cases[] = {{"C", "resource/mox7/common/texture/item/item_blank_01.dds"},
                          {"R", "resource/mox7/common/texture/item/item_blank_02.dds"},
                          {"SR", "resource/mox7/common/texture/item/item_blank_03.dds"},
                          {"UR", "resource/mox7/common/texture/item/item_blank_04.dds"},
                          {"SEC", "resource/mox7/common/texture/item/item_blank_01.dds"}};
    for (const Case& testCase : cases) {
        BlankCard card;
        card.rarity = testCase.rarity;
        std::string path;
        GetBlankCardIconPath(card, path);
        EXPECT_EQ(path, testCase.path);
    }
    BlankCard card;
    card.rarity = "UR";
    card.battleType = 1;
    card.param = 4200;
    std::string name;
    GetEditCardRewardName(card, name);
    EXPECT_EQ(name, "K5 HR card, up to 4200 points");
}

// Battle apps and card names read through a database written by the writer tool.
class RewardEntryDatabaseTest : public TestSupport::CardRulesTest {};

TEST_F(RewardEntryDatabaseTest, BattleAppsAndCardNamesComeFromTheCardDatabase) {
    ::Velk::Tools::CardDatabaseWriter writer;
    writer.AddAppItem(40, 6, "Overdrive", 2);
    writer.AddCharacterForm("Plain", 0, "pm", "ps", "Plain display", "p2", 82);
    writer.AddCharacterForm("Plain", 2, "pm2", "ps2", "Plain two", "p22", 83);
    ::Velk::Tools::CardDataCard card = TestSupport::MakeCard(700, "Plain");
    card.code = "BT01-001";
    card.rarity = "UR";
    card.variantCode = "02";
    writer.AddCard(card);
    Publish(writer);

    std::string name;
    std::string path;
    GetItemIconPath(RewardEntry{4, 40, 1}, name, path, 0, false);
    EXPECT_EQ(name, "Overdrive");
    EXPECT_EQ(GetRewardRarity(RewardEntry{4, 40, 1}), 2);
    int32_t set = 0;
    float frame = 0.0f;
    GetRewardIconFrame(4, 40, set, frame);
    EXPECT_EQ(frame, 20.0f); // kind 6 base 18 + rarity 2
    GetRewardIconFrame(4, 41, set, frame);
    EXPECT_EQ(frame, 0.0f);

    GetItemIconPath(RewardEntry{5, 700, 1}, name, path, 0, false);
    EXPECT_EQ(name, "BT01-001 Plain two");
    EXPECT_EQ(path, "resource/mox7/card/BT01-001.dds");
}

} // namespace
} // namespace Vantor::Velk
