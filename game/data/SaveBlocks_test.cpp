// The smaller save blocks, the play-data block and the two creation blocks.
#include "game/data/CreationData.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SaveCommonData.h"
#include "game/data/SaveCreationCardData.h"
#include "game/data/SaveCreationMissionData.h"
#include "game/data/SaveCreationReward.h"
#include "game/data/SaveHeroLaboMissionData.h"
#include "game/data/SaveLicenseData.h"
#include "game/data/SaveNetworkData.h"
#include "game/data/SaveOnlineData.h"
#include "game/data/SavePatch0Data.h"
#include "game/data/SavePlayData.h"
#include "game/data/SaveSteamConfigData.h"
#include "game/data/SaveTitreData.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Vantor::Velk {
namespace {

// A block's image after a reset, read back through a fresh Serialize.
template <class Block> std::vector<uint8_t> SaveBlocksTestImage() {
    Block block;
    std::vector<uint8_t> bytes(block.GetSize());
    block.Serialize(bytes.data());
    return bytes;
}

int64_t SaveBlocksTestRead(const std::vector<uint8_t>& bytes, size_t offset, int width) {
    int64_t value = 0;
    switch (width) {
    case 1: value = static_cast<int8_t>(bytes[offset]); break;
    case 2: { int16_t v; std::memcpy(&v, &bytes[offset], 2); value = v; break; }
    case 4: { int32_t v; std::memcpy(&v, &bytes[offset], 4); value = v; break; }
    default: std::memcpy(&value, &bytes[offset], 8); break;
    }
    return value;
}

TEST(SaveBlocks, ResetImagesAtTheirOffsets) {
    struct Field {
        const char* block;
        std::function<std::vector<uint8_t>()> image;
        size_t offset;
        int width;
        int64_t value;
    };
    const auto common = [] { return SaveBlocksTestImage<SaveCommonData>(); };
    const auto patch0 = [] { return SaveBlocksTestImage<SavePatch0Data>(); };
    const auto reward = [] { return SaveBlocksTestImage<SaveCreationReward>(); };
    const auto labo = [] { return SaveBlocksTestImage<SaveHeroLaboMissionData>(); };
    const auto titre = [] { return SaveBlocksTestImage<SaveTitreData>(); };
    const auto online = [] { return SaveBlocksTestImage<SaveOnlineData>(); };
    const auto play = [] { return SaveBlocksTestImage<SavePlayData>(); };
    const auto card = [] { return SaveBlocksTestImage<SaveCreationCardData>(); };
    const auto mission = [] { return SaveBlocksTestImage<SaveCreationMissionData>(); };
    const Field fields[] = {
        {"common stage", common, 0, 4, 1},         {"common words", common, 8, 8, 0},
        {"common language", common, 40, 4, 1},     {"common bgm", common, 44, 1, 50},
        {"common se", common, 45, 1, 50},          {"common option", common, 46, 1, 2},
        {"patch0 version", patch0, 0, 4, 2},       {"patch0 kind 0", patch0, 4, 4, -1},
        {"patch0 cue 31", patch0, 4 + 31 * 12 + 4, 4, -1}, {"patch0 flags 31", patch0, 4 + 31 * 12 + 8, 1, 0},
        {"patch0 set A", patch0, 420, 8, 0},       {"patch0 set B", patch0, 436, 8, 0},
        {"reward version", reward, 0, 4, 115},     {"reward zero", reward, 64, 8, 0},
        {"reward tail", reward, 80, 8, -1},        {"labo version", labo, 0, 1, 2},
        {"labo mark 0", labo, 8, 4, 1},            {"labo mark 24", labo, 4 + 24 * 12 + 4, 4, 1},
        {"labo value 24", labo, 4 + 24 * 12 + 8, 4, 0}, {"labo id", labo, 64, 2, 0},
        {"license version", [] { return SaveBlocksTestImage<SaveLicenseData>(); }, 0, 4, 1},
        {"license value", [] { return SaveBlocksTestImage<SaveLicenseData>(); }, 4, 4, 0},
        {"network version", [] { return SaveBlocksTestImage<SaveNetworkData>(); }, 0, 4, 1},
        {"titre version", titre, 0, 4, 5},         {"titre -1", titre, 7, 2, -1},
        {"titre word 36", titre, 36, 4, 1},        {"titre word 64", titre, 64, 4, 1},
        {"titre 16", titre, 16, 2, 0},
        {"online format", online, 0, 1, 1},        {"online A 4", online, 12, 4, 1},
        {"online A 56", online, 64, 4, 1},         {"online A flags", online, 228, 4, 0},
        {"online B 48", online, 280, 4, -1},       {"online B 72", online, 304, 4, -1},
        {"online entry a", online, 456, 4, -1},    {"online entry b", online, 460, 4, -1},
        {"online entry time", online, 464, 8, 0},  {"online tail", online, 1136, 8, -1},
        {"steam format", [] { return SaveBlocksTestImage<SaveSteamConfigData>(); }, 0, 4, 4},
        {"arcade format", [] { return SaveBlocksTestImage<SaveArcadeData>(); }, 0, 1, 13},
        {"play version", play, 0, 1, 18},          {"play table A", play, 16, 4, -1},
        {"play slot count", play, 1041, 1, 1},     {"play card order", play, 1044, 2, -1},
        {"play card mark", play, 21524 + 10239, 1, 1}, {"play item order", play, 31764, 2, -1},
        {"play item mark", play, 31764 + 4, 1, 1}, {"play list B", play, 44052, 4, -1},
        {"play small", play, 77176, 4, -1},        {"play table C", play, 77200 + 4095 * 8, 4, -1},
        {"play settings", play, 109992, 4, 100},   {"play reward bits", play, 109996, 8, 0},
        {"card marker", card, 0, 4, -9},           {"card capacity", card, 8, 4, 100},
        {"card counts", card, 16, 4, 0},           {"mission version", mission, 0, 4, 123},
        {"mission bits", mission, 289192, 2, 0x0FFF}, {"mission text", mission, 231216, 1, 0},
    };
    for (const Field& field : fields) {
        const std::vector<uint8_t> bytes = field.image();
        ASSERT_LE(field.offset + static_cast<size_t>(field.width), bytes.size()) << field.block;
        EXPECT_EQ(SaveBlocksTestRead(bytes, field.offset, field.width), field.value) << field.block;
    }
}

TEST(SaveBlocks, CatalogueSizesBitsAndVersions) {
    SaveCreationReward reward;
    SaveTitreData titre;
    SaveLicenseData license;
    SaveNetworkData network;
    SaveCreationMissionData mission;
    SaveSteamConfigData steam;
    const struct {
        SaveBlock* block;
        uint32_t size;
        uint32_t bit;
        int32_t version;
    } rows[] = {
        {&reward, 88, 0x200, 115}, {&titre, 100, 0x1000, 5}, {&license, 8, 0x800, 1},
        {&network, 68, 0x400, 1},  {&mission, 289200, 0x2, 123}, {&steam, 3912, 0x2000000, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.block->GetSize(), row.size) << row.block->GetName();
        EXPECT_EQ(row.block->GetBit(), row.bit) << row.block->GetName();
        EXPECT_EQ(row.block->GetCurrentVersion(), row.version) << row.block->GetName();
        std::vector<uint8_t> bytes(row.size);
        row.block->Serialize(bytes.data());
        EXPECT_EQ(row.block->GetStoredVersion(bytes.data()), row.version) << row.block->GetName();
    }
    EXPECT_EQ(SaveTitreData::GetInstance(), &titre);
    EXPECT_STREQ(titre.GetName(), "save_titre_data");
    EXPECT_STREQ(SaveHeroLaboMissionData::kName, "save_herolabo_mission_data");
}

TEST(SaveBlocks, Patch0UpgradeBitsAndFlags) {
    SavePatch0Data block;
    struct Case {
        int32_t version;
        int32_t after;
        bool keepsSetB;
    };
    for (const Case& c : {Case{1, 2, false}, Case{3, 3, true}, Case{2, 2, true}}) {
        std::vector<uint8_t> image(532, 0);
        std::memcpy(image.data(), &c.version, 4);
        image[436] = 0xFF;
        image[531] = 0x77;
        block.Deserialize(image.data(), 532);
        EXPECT_EQ(block.Image().Get<int32_t>(0), c.after) << c.version;
        EXPECT_EQ(block.Image().Get<uint8_t>(436) == 0xFF, c.keepsSetB) << c.version;
        EXPECT_EQ(block.Image().Get<uint8_t>(531) == 0x77, c.keepsSetB) << c.version;
    }
    block.Reset();
    EXPECT_TRUE(block.TestBitSetA(200));
    EXPECT_TRUE(block.TestBitSetA(128));
    EXPECT_FALSE(block.TestBitSetA(127));
    block.SetBitSetB(300);
    block.SetBitSetB(-1);
    std::vector<uint8_t> reset(532);
    block.Serialize(reset.data());
    EXPECT_EQ(reset, SaveBlocksTestImage<SavePatch0Data>());
    block.SetBitSetB(9);
    EXPECT_EQ(block.Image().Get<uint8_t>(437), 0x02);

    block.SetBgmEntry(4, BgmSceneEntry{2, 7, 1});
    EXPECT_TRUE(block.GetEntryFlag(4));
    EXPECT_FALSE(block.GetEntryFlag(32));
    EXPECT_FALSE(block.GetEntryFlag(-1));
    EXPECT_FALSE(block.GetEntryFlag(9)) << "no creation data";
    CreationData creation;
    creation.mode = 2;
    EXPECT_FALSE(block.GetEntryFlag(9));
    EXPECT_TRUE(block.GetEntryFlag(10));
    creation.mode = 1;
    EXPECT_TRUE(block.GetEntryFlag(9));
    const int32_t pairs[][2] = {{3, 4}, {4, 3}, {5, 6}, {8, 7}, {9, 10}, {10, 9}, {2, -1}, {11, -1}, {-3, -1}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(GetPairedEntryIndex(pair[0]), pair[1]) << pair[0];
    }
}

TEST(SaveBlocks, OnlineEntriesAndDefaultText) {
    SaveOnlineData block;
    EXPECT_FALSE(block.AddTimedEntry(-1, 3));
    EXPECT_FALSE(block.AddTimedEntry(3, -1));
    for (int32_t i = 0; i < 40; ++i) {
        ASSERT_TRUE(block.AddTimedEntry(i, i + 100)) << i;
    }
    std::vector<uint8_t> full(block.GetSize());
    block.Serialize(full.data());
    EXPECT_FALSE(block.AddTimedEntry(50, 51));
    std::vector<uint8_t> after(block.GetSize());
    block.Serialize(after.data());
    EXPECT_EQ(after, full);
    EXPECT_EQ(block.Image().Get<int32_t>(456 + 39 * 16), 39);
    EXPECT_NE(block.Image().Get<int64_t>(456 + 8), 0) << "the local time is kept";

    block.FillDefaultText();
    EXPECT_EQ(block.Image().Get<uint32_t>(228) & 1u, 1u);
    block.Image().SetText(68, 160, "own text");
    block.Image().Set<uint32_t>(228, 0);
    block.FillDefaultText();
    EXPECT_EQ(block.Image().GetText(68, 160), "own text");
    EXPECT_EQ(block.Image().Get<uint32_t>(228), 0u) << "a text is there: nothing changes";
    block.Image().SetText(68, 160, std::string(200, 'x'));
    EXPECT_EQ(block.Image().GetText(68, 160).size(), 159u);
}

TEST(SaveBlocks, HeroLaboMarkedEntries) {
    SaveHeroLaboMissionData block;
    EXPECT_TRUE(block.HasMarkedEntry(false));
    EXPECT_TRUE(block.HasMarkedEntry(true));
    SaveImage& image = block.Image();
    auto mark = [&](size_t table, size_t i, int32_t m, int32_t v) {
        image.Set<int32_t>(table + i * 12 + 4, m);
        image.Set<int32_t>(table + i * 12 + 8, v);
    };
    for (size_t i = 0; i < 5; ++i) {
        mark(4, i, 0, 0);
    }
    EXPECT_FALSE(block.HasMarkedEntry(false));
    // Second table: every value set, only entry 19 marked: the limit is 20.
    for (size_t i = 0; i < 20; ++i) {
        mark(64, i, i == 19 ? 1 : 0, 1);
    }
    EXPECT_TRUE(block.HasMarkedEntry(true));
    mark(64, 10, 0, 0); // the first zero value at 10: limit 17
    EXPECT_FALSE(block.HasMarkedEntry(true));
    mark(64, 16, 1, 1);
    EXPECT_TRUE(block.HasMarkedEntry(true));
    mark(64, 3, 0, 0); // first zero value at 3: limit 8
    EXPECT_FALSE(block.HasMarkedEntry(true));
    mark(64, 10, 0, 1);
    mark(64, 3, 0, 1);
    mark(64, 18, 0, 0); // a zero value at 17..19 does not lower the limit
    EXPECT_TRUE(block.HasMarkedEntry(true));
}

TEST(SaveBlocks, TitreArcadeAndCommonLoads) {
    SaveTitreData titre;
    titre.changed = true;
    std::vector<uint8_t> bytes(100);
    titre.Serialize(bytes.data());
    EXPECT_FALSE(titre.changed);

    SaveArcadeData arcade;
    std::vector<uint8_t> image(6730, 0x33);
    image[0] = 12;
    arcade.Deserialize(image.data(), 6730);
    EXPECT_EQ(arcade.Image().Get<uint8_t>(0), 13);
    EXPECT_EQ(PlayerRecord::GetVersion(arcade.Image().Data() + PlayerRecord::kImageLicenseAt), 1) << "reset records";
    EXPECT_EQ(PlayerRecord::GetVersion(arcade.Image().Data() + PlayerRecord::kImageProgressAt), 1);
    image[0] = 13;
    arcade.Deserialize(image.data(), 6730);
    EXPECT_EQ(arcade.Image().Get<uint8_t>(1), 0x33);

    SaveCommonData common;
    SaveCommonData::Image stored = common.GetImage();
    stored.stage = 1;
    stored.language = 0; // Japanese without a language pack
    common.Deserialize(reinterpret_cast<const uint8_t*>(&stored), 48);
    EXPECT_EQ(common.GetLanguage(), 1);
    EXPECT_EQ(common.requestedLanguage, 0);
    EXPECT_EQ(common.GetStoredVersion(reinterpret_cast<const uint8_t*>(&stored)), 1);
    common.SetLoadError(true);
    common.OnLoaded();
    EXPECT_FALSE(common.HasLoadError()) << "an old common block keeps its data";
    EXPECT_EQ(common.GetImage().stage, 1);
    stored.language = 5;
    common.Deserialize(reinterpret_cast<const uint8_t*>(&stored), 48);
    EXPECT_EQ(common.GetLanguage(), 5);

    SaveCommonData::Image options{};
    options.language = 0;
    options.bgmVolume = 3;
    SaveCommonData::ResetImageSettings(options);
    EXPECT_EQ(options.language, 1);
    EXPECT_EQ(options.bgmVolume, 50);
    EXPECT_EQ(options.vibrationLevel, 2);
}

class SavePlayDataTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPossessions::SetInstance(&m_possessions); }
    void TearDown() override { PlayerPossessions::SetInstance(nullptr); }
    PlayerPossessions m_possessions;
    CreationData m_creation;
    PlayDataFront m_front;
    SavePlayData m_block;
};

TEST_F(SavePlayDataTest, StoreAndRestoreTheLiveHolders) {
    m_possessions.money = 4321;
    m_possessions.gashaPoints = 77;
    m_possessions.items = {{0, 5}, {9, 2}};
    m_possessions.addOnRewardBits.Set(12);
    m_creation.ownedParts = {{1, 1, 1}, {2001, 3, 0}};
    m_front.shopItemFlags = {{4, 1}, {8, 2}};
    m_block.StoreFromPlayData();

    m_possessions = PlayerPossessions{};
    m_creation.ownedParts.clear();
    m_front.shopItemFlags.clear();
    std::vector<uint8_t> bytes(m_block.GetSize());
    m_block.Serialize(bytes.data());
    m_block.Deserialize(bytes.data(), m_block.GetSize());
    EXPECT_EQ(m_possessions.money, 4321u);
    EXPECT_EQ(m_possessions.gashaPoints, 77);
    EXPECT_EQ(m_possessions.items, (std::map<int32_t, int32_t>{{0, 5}, {9, 2}})) << "table A keeps key 0";
    EXPECT_TRUE(m_possessions.addOnRewardBits.Test(12));
    ASSERT_EQ(m_creation.ownedParts.size(), 2u);
    EXPECT_EQ(m_creation.ownedParts[1].id, 2001);
    EXPECT_EQ(m_creation.ownedParts[1].count, 3);
    EXPECT_EQ(m_front.shopItemFlags, (std::map<int32_t, uint8_t>{{4, 1}, {8, 2}}));
}

TEST_F(SavePlayDataTest, RestoreClampsAndSkipsEmptyIds) {
    SaveImage& image = m_block.Image();
    image.Set<uint64_t>(SavePlayData::kMoney, 1500000000u);
    image.Set<int16_t>(SavePlayData::kGashaPoints, 25000);
    image.Set<int32_t>(SavePlayData::kListB, 0);      // id 0 is skipped
    image.Set<int32_t>(SavePlayData::kListB + 8, 7);
    image.Set<int32_t>(SavePlayData::kTableC, 0);     // key 0 is skipped
    image.Set<int32_t>(SavePlayData::kTableC + 8, 3);
    image.Set<uint8_t>(SavePlayData::kSlotCount, 0);
    m_block.RestoreToPlayData();
    EXPECT_EQ(m_possessions.money, 999999999u);
    EXPECT_EQ(image.Get<uint64_t>(SavePlayData::kMoney), 999999999u);
    EXPECT_EQ(m_possessions.gashaPoints, 20000);
    EXPECT_EQ(image.Get<int16_t>(SavePlayData::kGashaPoints), 25000);
    ASSERT_EQ(m_creation.ownedParts.size(), 1u);
    EXPECT_EQ(m_creation.ownedParts[0].id, 7);
    EXPECT_EQ(m_front.shopItemFlags.size(), 1u);
    EXPECT_EQ(image.Get<uint8_t>(SavePlayData::kSlotCount), 1);
    image.Set<uint8_t>(SavePlayData::kSlotCount, 9);
    image.Set<uint8_t>(SavePlayData::kCurrentSlot, 5);
    EXPECT_EQ(m_block.AvatarSlotCount(), 4);
    EXPECT_EQ(m_block.CurrentAvatarSlot(), 0);
    image.Set<uint8_t>(SavePlayData::kCurrentSlot, 3);
    EXPECT_EQ(m_block.CurrentAvatarSlot(), 3);
}

TEST_F(SavePlayDataTest, UpgradesMoveTheItemTable) {
    struct Case {
        uint8_t version;
        int32_t from;     // an entry that moves
        int32_t to;
    };
    const Case cases[] = {{15, 712, 711}, {17, 1958, 1957}, {14, 833, 821}};
    for (const Case& c : cases) {
        m_block.Reset();
        m_block.Image().Set<uint8_t>(0, c.version);
        m_block.SetItem(c.from, 4, 9, 0);
        std::vector<uint8_t> bytes(m_block.GetSize());
        m_block.Serialize(bytes.data());
        m_block.Deserialize(bytes.data(), m_block.GetSize());
        EXPECT_EQ(m_block.Image().Get<uint8_t>(0), 18) << int(c.version);
        EXPECT_EQ(m_block.GetItem(c.to).count, 9) << int(c.version);
        EXPECT_EQ(m_block.GetItemOrder(c.to), 4) << int(c.version);
        EXPECT_EQ(m_block.GetItem(2047).count, 0) << int(c.version);
    }
    // Version 15 passes the steps to 16, 17 and 18: entry 713 ends at 711 (two drops below it).
    m_block.Reset();
    m_block.Image().Set<uint8_t>(0, 15);
    m_block.SetItem(713, 1, 5, 0);
    m_block.SetItem(2000, 2, 6, 0);
    std::vector<uint8_t> bytes(m_block.GetSize());
    m_block.Serialize(bytes.data());
    m_block.Deserialize(bytes.data(), m_block.GetSize());
    EXPECT_EQ(m_block.GetItem(712).count, 5);
    EXPECT_EQ(m_block.GetItem(1997).count, 6);
    // Version 13 is kept as read.
    m_block.Reset();
    m_block.Image().Set<uint8_t>(0, 13);
    m_block.SetItem(713, 1, 5, 0);
    m_block.Serialize(bytes.data());
    m_block.Deserialize(bytes.data(), m_block.GetSize());
    EXPECT_EQ(m_block.Image().Get<uint8_t>(0), 13);
    EXPECT_EQ(m_block.GetItem(713).count, 5);
}

TEST_F(SavePlayDataTest, OrderListsAndSmallTable) {
    m_block.SetCardOrder(40, 2);
    m_block.SetCardOrder(10, 5);
    m_block.SetCardOrder(20, 0);
    EXPECT_EQ(m_block.RebuildCardOrder(), (std::vector<int32_t>{20, 40, 10}));
    EXPECT_EQ(m_block.NextCardNumber(), 6);

    m_block.SetItem(3, 7, 1, 0);
    m_block.SetItem(9, -1, 2, 1);
    m_block.SetItem(5, -1, 4, 1);
    m_block.SetItem(6, -1, 0, 1); // no count: not listed
    const std::vector<ItemOrderEntry>& items = m_block.RebuildItemOrder();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].index, 3);
    EXPECT_EQ(items[1].index, 5);
    EXPECT_EQ(items[2].index, 9);
    EXPECT_EQ(m_block.GetItemOrder(5), 8) << "lower index first";
    EXPECT_EQ(m_block.GetItemOrder(9), 9);
    EXPECT_EQ(m_block.NextItemNumber(), 10);

    EXPECT_NE(m_block.FindOrAddSmallEntry(4), nullptr);
    EXPECT_NE(m_block.FindOrAddSmallEntry(5), nullptr);
    EXPECT_EQ(m_block.FindOrAddSmallEntry(4), m_block.FindOrAddSmallEntry(4));
    EXPECT_NE(m_block.FindOrAddSmallEntry(6), nullptr);
    EXPECT_EQ(m_block.FindOrAddSmallEntry(7), nullptr) << "full table, unknown key";

    EXPECT_EQ(m_block.IsCardNew(-1), 0);
    EXPECT_EQ(m_block.IsCardNew(10240), 0);
    EXPECT_EQ(m_block.IsCardNew(50), 1);
    m_block.ClearCardNew(-5);
    m_block.ClearCardNew(50);
    EXPECT_EQ(m_block.IsCardNew(50), 0);
}

class SaveCreationCardDataTest : public ::testing::Test {
protected:
    static EditCardRecord Card(int32_t id, int32_t layers) {
        EditCardRecord card;
        card.id = id;
        card.name = "Card " + std::to_string(id);
        card.points = id * 10;
        card.parts.blankId = id;
        card.parts.rarity = "SR";
        card.parts.param = 3600;
        card.parts.battleType = 2;
        card.parts.characterId = 10001;
        card.parts.battleParams = {200, 300, 400};
        card.parts.specialMoveId = 5001;
        card.parts.abilityId = 1;
        card.parts.unitAbilityId = 3401;
        card.parts.partnerNames = {"a", "bb", "", "dddd"};
        card.parts.partnerLevels = {1, -1, 2, -1};
        card.parts.ciValue = 70;
        for (int32_t k = 0; k < layers; ++k) {
            CardLayer layer;
            layer.kind = k + 1;
            layer.partId = 15000 + k;
            layer.x = 1.5f * k;
            layer.y = -2.0f;
            layer.angle = 0.25f;
            layer.scaleX = layer.scaleY = 1.25f;
            card.layers.push_back(layer);
        }
        return card;
    }
    CreationData m_creation;
    SaveCreationCardData m_block;
};

TEST_F(SaveCreationCardDataTest, WriteAndReadTheCreationData) {
    m_creation.pointPool = 450;
    m_creation.capacity = 120;
    BlankCard blank;
    blank.id = 1;
    blank.rarity = "CP2";
    blank.param = 3600;
    blank.battleType = 1;
    blank.ciDefault = 70;
    blank.isNew = 1;
    m_creation.blankCards = {blank};
    m_creation.editedCards = {Card(1, 2), Card(2, 0), Card(3, 3)};
    EXPECT_EQ(WriteCreationSaveData(), 1);
    EXPECT_EQ(m_block.Image().Get<int32_t>(SaveCreationCardData::kSubEntryCount), 5);

    m_creation.blankCards.clear();
    m_creation.editedCards.clear();
    std::vector<uint8_t> bytes(m_block.GetSize());
    m_block.Serialize(bytes.data());
    m_block.Deserialize(bytes.data(), m_block.GetSize());
    EXPECT_EQ(m_creation.pointPool, 450);
    EXPECT_EQ(m_creation.capacity, 120);
    ASSERT_EQ(m_creation.blankCards.size(), 1u);
    EXPECT_EQ(m_creation.blankCards[0].rarity, "CP2");
    EXPECT_EQ(m_creation.blankCards[0].ciDefault, 70);
    ASSERT_EQ(m_creation.editedCards.size(), 3u);
    const EditCardRecord& third = m_creation.editedCards[2];
    EXPECT_EQ(third.name, "Card 3");
    EXPECT_EQ(third.points, 30);
    EXPECT_EQ(third.parts.rarity, "SR");
    EXPECT_EQ(third.parts.battleParams, (std::array<int32_t, 3>{200, 300, 400}));
    EXPECT_EQ(third.parts.partnerNames[3], "dddd");
    EXPECT_EQ(third.parts.partnerLevels[2], 2);
    EXPECT_EQ(third.parts.ciValue, 70);
    ASSERT_EQ(third.layers.size(), 3u);
    EXPECT_EQ(third.layers[2].order, 2);
    EXPECT_EQ(third.layers[2].partId, 15002);
    EXPECT_FLOAT_EQ(third.layers[2].x, 3.0f);
    EXPECT_FLOAT_EQ(third.layers[2].scaleY, 1.25f);
}

TEST_F(SaveCreationCardDataTest, NamesAreCutAtTwentyFourUnits) {
    EditCardRecord card = Card(1, 0);
    card.name = std::string(30, 'N');
    m_creation.editedCards = {card};
    ASSERT_EQ(WriteCreationSaveData(), 1);
    const size_t record = SaveCreationCardData::kCards;
    EXPECT_EQ(m_block.Image().Get<uint16_t>(record + 4 + 23 * 2), u'N') << "no terminator when full";
    EXPECT_EQ(m_block.Image().Get<int32_t>(record + 52), 10) << "the field after the name";
    m_creation.editedCards.clear();
    ASSERT_EQ(ReadCreationSaveData(), 1);
    EXPECT_EQ(m_creation.editedCards[0].name, std::string(24, 'N'));
}

TEST_F(SaveCreationCardDataTest, RecordsPointingOutsideTheLayersStopTheRestore) {
    m_creation.editedCards = {Card(1, 2), Card(2, 2)};
    ASSERT_EQ(WriteCreationSaveData(), 1);
    const size_t second = SaveCreationCardData::kCards + SaveCreationCardData::kCardSize;
    const struct {
        const char* name;
        int64_t first;
        int32_t count;
    } cases[] = {{"past the end", 3, 5}, {"negative index", -1, 1}, {"negative count", 0, -2}};
    for (const auto& c : cases) {
        m_block.Image().Set<int64_t>(second + 232, c.first);
        m_block.Image().Set<int32_t>(second + 240, c.count);
        std::vector<EditCardRecord> cards;
        EXPECT_EQ(m_block.RestoreCards(&cards), 0) << c.name;
        EXPECT_EQ(cards.size(), 1u) << c.name << ": the cards before stay";
    }
    m_block.Image().Set<int32_t>(SaveCreationCardData::kCardCount, -4);
    std::vector<EditCardRecord> none;
    EXPECT_EQ(m_block.RestoreCards(&none), 1);
    EXPECT_TRUE(none.empty()) << "a negative count reads as 0";

    m_creation.editedCards = {Card(9, 0)};
    m_block.Image().Set<int32_t>(SaveCreationCardData::kMarker, 0);
    EXPECT_EQ(ReadCreationSaveData(), 0);
    ASSERT_EQ(m_creation.editedCards.size(), 1u) << "another marker restores nothing";
    EXPECT_EQ(m_creation.editedCards[0].id, 9);
}

TEST(SaveCreationMissionData, TextsMissionsAndLoad) {
    SaveCreationMissionData block;
    block.SetTextM1(0, std::string(40, 'm'));
    EXPECT_EQ(block.GetTextM1(0), std::string(27, 'm'));
    EXPECT_EQ(block.GetTextM1(20), "");
    block.SetTextM1(20, "ignored");
    block.SetTextM2(19, std::string(70, 'b'));
    EXPECT_EQ(block.GetTextM2(19).size(), 63u);
    block.SetTextM4(999, "last");
    EXPECT_EQ(block.GetTextM4(999), "last");
    EXPECT_EQ(block.GetTextM3(-1), "");

    CreationMissionData mission;
    mission.SetCardIdx(0, 0x42);
    mission.SetMissionName("stored");
    block.StoreMission(mission, 49);
    block.StoreMission(mission, 50);
    EXPECT_EQ(block.Image().Get<uint8_t>(16 + 49 * 4624), 0x42);
    EXPECT_EQ(block.Image().GetText(16 + 49 * 4624 + 1178, 96), "stored");

    std::vector<uint8_t> bytes(block.GetSize());
    block.Serialize(bytes.data());
    block.Reset();
    EXPECT_EQ(block.GetMission(49)->GetCardIdx(0), -1);
    block.Deserialize(bytes.data(), block.GetSize());
    block.SetLoadError(true);
    block.OnLoaded();
    EXPECT_EQ(block.GetMission(49)->GetCardIdx(0), -1) << "a block with a load error copies no slot";
    block.SetLoadError(false);
    block.OnLoaded();
    EXPECT_EQ(block.GetMission(49)->GetCardIdx(0), 0x42);
    EXPECT_EQ(block.GetMission(49)->GetMissionName(), "stored");
    EXPECT_EQ(block.GetMission(50), nullptr);
}

} // namespace
} // namespace Vantor::Velk
