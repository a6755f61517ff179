#include "game/data/CreationMissionWorkspace.h"

#include "engine/core/LogTestSupport.h"
#include "engine/core/RandomGenerator.h"
#include "game/battle/load/BattleSideTables.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardRulesTestSupport.h"
#include "game/data/EditMissionTables.h"
#include "game/data/MasterTableTestSupport.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/menu/missionedit/CreationMissionInfo.h"
#include "game/resource/GlobalRandom.h"
#include "game/spine/GameSystem.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::CardDatabaseWriter;
using ::Velk::Tools::CardDataCard;
using ::Velk::Tools::CardDataRecord;
using TestSupport::MasterTableXml;

constexpr int32_t kWsMission = CreationMissionWorkspace::kBattleMissionId;

// Card indexes of the test database.
constexpr int32_t kWsAlpha = 0;         // id 100
constexpr int32_t kWsBeta = 1;          // id 101
constexpr int32_t kWsGamma = 2;         // id 102, form 2, character id 77
constexpr int32_t kWsEdited = 3;        // id 210005, not marked valid
constexpr int32_t kWsInvalid = 4;       // id 103, not marked valid
constexpr int32_t kWsAvatar = 5;        // an avatar race card
constexpr int32_t kWsSpecial = 6;       // special card 65005 with an avatar race name
constexpr int32_t kWsLongName = 7;      // a character name of 129 bytes
constexpr int32_t kWsSource = 8;        // every text field set: the source of edited card texts
constexpr int32_t kWsAbilitySource = 9; // three ability names
constexpr int32_t kWsHidden = 10;       // not marked valid, texts set
constexpr int32_t kWsFirstPlaceholder = 11; // 230015 .. 230020 (230021 is missing)

constexpr const char* kWsLongCharacterName =
    "あああああああああああああああああああああああああああああああああああああああああああ"; // 43 x 3 bytes

CardDataCard WorkspaceCard(int32_t id, const std::string& name, int32_t form = 0, int32_t valid = 1) {
    CardDataCard card = TestSupport::MakeCard(id, name, form);
    card.valid = valid;
    return card;
}

// A card record whose every text field holds "S" + its offset in hex, and the given rarity.
CardDataRecord WsTextSourceRecord(int32_t id, int32_t valid) {
    CardDataRecord record = WorkspaceCard(id, "unused").ToRecord();
    record.SetInt32(0x08, valid);
    record.SetBytes(0x10, "ABCDEFG", 8);
    for (uint16_t offset : CardData::TableStringFields(0)) {
        char text[16];
        std::snprintf(text, sizeof text, "S%x", offset);
        record.strings[offset] = text;
    }
    return record;
}

struct WorkspaceDatabaseOptions {
    bool mission = true;
    bool missionText = true;
    int32_t profileRow = 0;
};

void PublishWorkspaceDatabase(const WorkspaceDatabaseOptions& options) {
    CardDatabaseWriter writer;
    writer.AddCard(WorkspaceCard(100, "Alpha"));
    writer.AddCard(WorkspaceCard(101, "Beta"));
    writer.AddCard(WorkspaceCard(102, "Gamma", 2));
    writer.AddCard(WorkspaceCard(210005, "Edited", 0, 0));
    writer.AddCard(WorkspaceCard(103, "Invalid", 0, 0));
    writer.AddCard(WorkspaceCard(1000, "AlfＨ"));
    writer.AddCard(WorkspaceCard(65005, "BexＥ"));
    writer.AddCard(WorkspaceCard(104, kWsLongCharacterName));
    writer.Add(0, WsTextSourceRecord(500, 1));
    CardDataCard abilities = WorkspaceCard(501, "Abilities");
    abilities.abilityNames[0] = "Ability zero";
    abilities.abilityNames[1] = "Ability one";
    abilities.abilityNames[2] = "Ability two";
    writer.AddCard(abilities);
    writer.Add(0, WsTextSourceRecord(502, 0));
    for (int32_t slot = 0; slot < 6; ++slot) {
        writer.AddCard(WorkspaceCard(CreationMissionWorkspace::kPlaceholderCardId + slot, "Placeholder"));
    }
    writer.AddCharacterForm("Gamma", 2, "Gamma member", "", "", "", 77);
    writer.AddCpuProfile("Created mission", {-1, -1, -1, -1, -1, -1, -1, -1});
    if (options.mission) {
        writer.AddMission(kWsMission, options.profileRow);
    }
    if (options.missionText) {
        writer.AddMissionText(kWsMission, 0, "Left", "Right");
    }
    std::string error;
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build(), &error)) << error;
}

CardDatabase& WorkspaceDb() {
    return *CardDatabase::GetInstance();
}

int32_t WsMissionValue(size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, WorkspaceDb().FindMission(kWsMission) + offset, sizeof(value));
    return value;
}

int32_t WsMissionTextValue(size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, WorkspaceDb().FindMissionText(kWsMission) + offset, sizeof(value));
    return value;
}

const char* WsMissionTextName(int32_t side) {
    const char* name = nullptr;
    std::memcpy(&name, WorkspaceDb().FindMissionText(kWsMission) + 0x08 + 8 * static_cast<size_t>(side), sizeof(name));
    return name;
}

std::vector<int32_t> WsProfileCards() {
    const CardData::CpuProfileRecord* profile = WorkspaceDb().GetCpuProfile(WorkspaceDb().GetMissionProfileRow(kWsMission));
    return std::vector<int32_t>(profile->cardIds, profile->cardIds + 8);
}

const char* WsCardText(const CardData::CardRecord& card, size_t offset) {
    const char* text = nullptr;
    std::memcpy(&text, reinterpret_cast<const uint8_t*>(&card) + offset, sizeof(text));
    return text;
}

class CreationMissionWorkspaceBattleTest : public TestSupport::MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        GameDataFile data;
        std::string error;
        ASSERT_TRUE(data.Parse(TestSupport::kInventedCardRules, &error)) << error;
        GameData::Install(std::move(data));
        CardRules::Reload();
        WriteMox7({
            {"creation/data/EditMissionStageTable.xml",
             MasterTableXml("EditMissionStageTable", {{{"id", "1"}, {"stage_id", "7"}}, {{"id", "3"}, {"stage_id", "12"}}})},
            {"creation/data/EditMissionBgmTable.xml",
             MasterTableXml("EditMissionBgmTable",
                            {{{"id", "1"}, {"category_id", "0"}, {"bgm_id", "11"}},
                             {{"id", "2"}, {"category_id", "1"}, {"bgm_id", "22"}},
                             {{"id", "3"}, {"category_id", "5"}, {"bgm_id", "33"}}})},
            {"creation/data/EditMissionCITable.xml",
             MasterTableXml("EditMissionCITable",
                            {{{"id", "1"}, {"type_id", "1"}, {"level", "1"}, {"attack_min", "10"}, {"attack_max", "11"},
                              {"attack_perfect", "12"}, {"deffence_min", "13"}, {"deffence_max", "14"},
                              {"deffence_perfect", "15"}},
                             {{"id", "2"}, {"type_id", "2"}, {"level", "3"}, {"attack_min", "20"}, {"attack_max", "21"},
                              {"attack_perfect", "22"}, {"deffence_min", "23"}, {"deffence_max", "24"},
                              {"deffence_perfect", "25"}},
                             {{"id", "3"}, {"type_id", "2"}, {"level", "3"}, {"attack_min", "90"}}})},
        });
    }
    void TearDown() override {
        CardDatabase::Shutdown();
        GameData::Install(GameDataFile());
        CardRules::Reload();
        GameData::Reset();
        MasterTableTest::TearDown();
    }

    BattleSideTables m_sideTables;
};

TEST_F(CreationMissionWorkspaceBattleTest, SlotsHoldingACardTakeCpuPositionsInSlotOrder) {
    PublishWorkspaceDatabase({});
    m_sideTables.sides[0].unitNames[3] = "old player unit";
    m_sideTables.sides[1].slotMap[1] = 4;
    CreationMissionData mission;
    // Slots 0, 2 and 5 hold cards; slot 3 an invalid card, slot 4 an index past the cards.
    mission.SetCardIdx(0, kWsAlpha);
    mission.SetCardIdx(2, kWsBeta);
    mission.SetCardIdx(3, kWsInvalid);
    mission.SetCardIdx(4, 999);
    mission.SetCardIdx(5, kWsGamma);
    for (int32_t n = 0; n < 4; ++n) {
        mission.SetAccessoryId(2, n, 40 + n);
    }
    mission.SetUnitName(2, "Second unit");
    CreationMissionData::Image image;
    mission.ExportRecord(image.data());
    std::memset(image.data() + 720 + 5 * 60, 'u', 60); // a unit name filling its 60 bytes, no terminator
    std::memset(image.data() + 720 + 6 * 60, 'v', 60);
    mission.ImportRecord(image.data());

    CreationMissionWorkspace workspace;
    workspace.ApplyMission(mission);

    EXPECT_EQ(WsProfileCards(), (std::vector<int32_t>{100, 101, 102, -1, -1, -1, -1, -1}));
    const BattleSideTables::Side& side = m_sideTables.sides[1];
    EXPECT_EQ(side.slotMap, (std::array<int32_t, 7>{0, -1, 1, -1, -1, 2, -1}));
    EXPECT_EQ(side.accessoryIds[2], (std::array<int32_t, 4>{40, 41, 42, 43}));
    EXPECT_EQ(side.accessoryIds[0], (std::array<int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(side.unitNames[2], "Second unit");
    EXPECT_EQ(side.unitNames[5], std::string(60, 'u'));
    EXPECT_EQ(side.unitNames[6], "") << "an empty slot brings no name";
    EXPECT_EQ(m_sideTables.sides[0].unitNames[3], "") << "both sides' names are reset";
    EXPECT_TRUE(workspace.GetWorkingMission().Equals(mission, false, false));
}

TEST_F(CreationMissionWorkspaceBattleTest, DifficultyChoosesTheBattleValues) {
    PublishWorkspaceDatabase({});
    const struct {
        int32_t difficulty;
        int32_t field18;
        int32_t kind;
        std::array<int32_t, 5> values;
    } cases[] = {
        {0, 1, 0, {67, 68, 73, 95, 181}},  {2, 3, 2, {78, 70, 73, 179, 182}}, {4, 5, 4, {69, 85, 73, 96, 94}},
        {5, 6, 9, {69, 85, 73, 96, 94}},   {6, 1, 0, {67, 68, 73, 95, 181}},  {255, 1, 0, {67, 68, 73, 95, 181}},
    };
    CreationMissionWorkspace workspace;
    for (const auto& c : cases) {
        CreationMissionData mission;
        mission.SetDifficulty(c.difficulty);
        mission.SetUltraClearId(200);
        mission.SetUltraClearParam(12345);
        workspace.ApplyMission(mission);
        EXPECT_EQ(WsMissionValue(0x18), c.field18) << c.difficulty;
        EXPECT_EQ(WorkspaceDb().GetMissionBattleKind(kWsMission), c.kind) << c.difficulty;
        EXPECT_EQ((std::array<int32_t, 5>{WsMissionValue(0x2c), WsMissionValue(0x30), WsMissionValue(0x34), WsMissionValue(0x38),
                                          WsMissionValue(0x3c)}),
                  c.values)
            << c.difficulty;
        EXPECT_EQ(WsMissionValue(0x68), -56) << "the ultra clear kind is a signed byte";
        EXPECT_EQ(WsMissionValue(0x6c), 12345);
    }
    EXPECT_TRUE(Vantor::Testing::LogHas("MissionEdit", "difficulty 255 outside 0..5 is played as 0"));
}

TEST_F(CreationMissionWorkspaceBattleTest, AnEditedCardIsComposedFromItsReferences) {
    PublishWorkspaceDatabase({});
    CreationMissionData mission;
    mission.SetCardIdx(0, kWsAlpha);
    mission.SetCardIdx(1, kWsEdited);
    uint8_t stored[344];
    std::memset(stored, 0x41, sizeof stored); // text fields hold addresses from elsewhere: never read
    const int32_t storedValid = 1;
    const int32_t storedHp = 1234;
    std::memcpy(stored + 0x08, &storedValid, 4);
    std::memcpy(stored + 0x68, &storedHp, 4);
    std::memset(stored + 0x10, 0, 8);
    mission.SetCustomCardData(1, stored);
    CreationMissionData::CustomCardTexts refs;
    refs.fill(kWsSource);
    refs[2] = -1;       // negative
    refs[3] = 9999;     // past the cards
    refs[4] = kWsHidden;  // a record not marked valid
    refs[11] = kWsAbilitySource;                      // below 30000: ability 0 of the record
    refs[12] = 30000 + 2 * 30000 + kWsAbilitySource;  // ability 2 of the record
    refs[13] = 30000 + 3 * 30000 + kWsAbilitySource;  // ability 3 does not exist: the name stays
    refs[16] = 77;      // member 1: a character id ...
    refs[20] = -2;      // ... which no character dictionary row resolves
    refs[17] = -1;      // member 2: no name, text from the source
    refs[18] = -1;      // member 3: nothing
    refs[22] = -1;
    mission.SetCustomCardTexts(1, refs);

    CreationMissionWorkspace workspace;
    workspace.ApplyMission(mission);
    EXPECT_EQ(WsProfileCards()[0], 100);
    EXPECT_EQ(WsProfileCards()[1], 230016) << "the edited card plays as the slot's placeholder";
    const int32_t index = WorkspaceDb().FindIndexById(230016);
    ASSERT_EQ(index, kWsFirstPlaceholder + 1);
    const CardData::CardRecord& card = *WorkspaceDb().GetCardRecord(index);
    EXPECT_EQ(card.id, 230016) << "the placeholder keeps its id";
    EXPECT_EQ(card.battleParameter1, 1234) << "numbers come from the stored card";
    EXPECT_EQ(std::string(card.rarity, 7), std::string("ABCDEF\0", 7)) << "the first six rarity bytes";

    const struct {
        size_t offset;
        const char* text;
    } texts[] = {
        {0x00, "S0"},  {0x18, ""},     {0x20, ""},     {0x28, ""},     {0x40, "S40"},  {0x50, "S50"},
        {0x58, "S58"}, {0x60, "S60"},  {0x88, "S88"},  {0x98, "S98"},  {0xa0, "Ability zero"},
        {0xa8, "Ability two"},         {0xb0, ""},     {0xd8, "Sd8"},  {0xe0, "Se0"},  {0x100, "S100"},
        {0xe8, ""},    {0x108, ""},    {0xf0, ""},     {0x110, "S110"}, {0xf8, ""},    {0x118, ""},
        {0x130, "S130"}, {0x138, "S138"}, {0x148, "S148"},
    };
    for (const auto& t : texts) {
        ASSERT_NE(WsCardText(card, t.offset), nullptr) << std::hex << t.offset;
        EXPECT_STREQ(WsCardText(card, t.offset), t.text) << std::hex << t.offset;
    }
    EXPECT_TRUE(Vantor::Testing::LogHas("MissionEdit", "names ability 3; the name stays"));
}

TEST_F(CreationMissionWorkspaceBattleTest, ACardWithoutItsPlaceholderIsLeftOut) {
    PublishWorkspaceDatabase({});
    CreationMissionData mission;
    mission.SetCardIdx(0, kWsAlpha);
    mission.SetCardIdx(6, kWsEdited); // placeholder 230021 is not in the database
    mission.SetUnitName(6, "Lost");
    CreationMissionWorkspace workspace;
    workspace.ApplyMission(mission);
    EXPECT_EQ(WsProfileCards(), (std::vector<int32_t>{100, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(m_sideTables.sides[1].slotMap[6], -1);
    EXPECT_EQ(m_sideTables.sides[1].unitNames[6], "");
    EXPECT_TRUE(Vantor::Testing::LogHas("MissionEdit", "no placeholder card 230021: slot 6 is left out"));
}

TEST_F(CreationMissionWorkspaceBattleTest, MissingRecordsSkipTheirWrites) {
    CreationMissionData mission;
    mission.SetCardIdx(0, kWsAlpha);
    mission.SetRound(3);
    mission.SetBattleSystem(2);
    mission.SetLegendClearId(1);
    {
        SCOPED_TRACE("no mission 9000, no mission text 9000");
        PublishWorkspaceDatabase({false, false, 0});
        const int before = Vantor::Testing::LogCount("CardData", "no mission 9000: its opponent card");
        CreationMissionWorkspace workspace;
        workspace.ApplyMission(mission);
        EXPECT_EQ(workspace.GetRoundCount(), 3);
        EXPECT_EQ(workspace.GetCollectibleRule(), 2);
        EXPECT_EQ(m_sideTables.sides[1].slotMap[0], 0) << "the battle tables are still filled";
        EXPECT_TRUE(Vantor::Testing::LogHas("CardData", "no mission 9000: its opponent card 0 is not written"));
        EXPECT_EQ(Vantor::Testing::LogCount("CardData", "no mission 9000: its opponent card"), before + 1)
            << "logged once";
        EXPECT_TRUE(Vantor::Testing::LogHas("CardData", "no mission 9000: its battle values are not written"));
        EXPECT_TRUE(Vantor::Testing::LogHas("CardData", "no mission text 9000: its value is not written"));
    }
    {
        SCOPED_TRACE("a profile row outside table 5");
        PublishWorkspaceDatabase({true, true, 5});
        CreationMissionWorkspace workspace;
        workspace.ApplyMission(mission);
        EXPECT_EQ(WorkspaceDb().GetCpuProfile(5)->cardIds[0], 0) << "the shared default profile is not written";
        EXPECT_EQ(WsMissionValue(0x18), 1) << "the mission's own fields are";
        EXPECT_TRUE(Vantor::Testing::LogHas("CardData", "mission 9000 names opponent profile row 5 outside the table"));
    }
}

TEST_F(CreationMissionWorkspaceBattleTest, MissionTextNamesTheTwoSidesCharacters) {
    PublishWorkspaceDatabase({});
    const struct {
        int32_t cardIndex;
        std::string name;
    } cases[] = {
        {-1, ""},
        {999, ""},
        {kWsGamma, "Gamma"},
        {kWsAvatar, "You(Avatar)"},
        {kWsSpecial, "BexＥ"},
        {kWsLongName, std::string(kWsLongCharacterName, 126)},
    };
    CreationMissionWorkspace workspace;
    for (const auto& c : cases) {
        CreationMissionData mission;
        mission.SetLegendClearId(2);
        mission.SetLegendClearCharCardIdx(0, c.cardIndex);
        mission.SetLegendClearCharCardIdx(1, kWsBeta);
        workspace.ApplyMission(mission);
        EXPECT_EQ(WsMissionTextName(0), workspace.GetSideName(0)) << c.cardIndex;
        EXPECT_EQ(WsMissionTextName(0), c.name) << c.cardIndex;
        EXPECT_STREQ(WsMissionTextName(1), "Beta") << c.cardIndex;
    }
    EXPECT_EQ(WsMissionTextValue(0x04), 2);
    EXPECT_EQ(WsMissionTextValue(0x18), -1);
    EXPECT_EQ(WsMissionTextValue(0x1c), -1);
    EXPECT_EQ(WsMissionTextValue(0x28), -1);
}

TEST_F(CreationMissionWorkspaceBattleTest, MissionTextOutlivesTheWorkspace) {
    PublishWorkspaceDatabase({});
    {
        CreationMissionWorkspace workspace;
        CreationMissionData mission;
        mission.SetLegendClearCharCardIdx(0, kWsAlpha);
        mission.SetLegendClearCharCardIdx(1, kWsGamma);
        workspace.ApplyMission(mission);
        EXPECT_STREQ(WsMissionTextName(0), "Alpha");
    }
    ASSERT_NE(WsMissionTextName(0), nullptr);
    ASSERT_NE(WsMissionTextName(1), nullptr);
    EXPECT_STREQ(WsMissionTextName(0), "");
    EXPECT_STREQ(WsMissionTextName(1), "");

    // Names another owner set are left alone.
    static const char kOther[] = "Other";
    {
        CreationMissionWorkspace workspace;
        WorkspaceDb().SetMissionTextNames(kWsMission, kOther, kOther);
    }
    EXPECT_EQ(WsMissionTextName(0), kOther);
}

TEST_F(CreationMissionWorkspaceBattleTest, StageAndBattleSetup) {
    PublishWorkspaceDatabase({});
    GameSystem system(1);
    EditMissionTables tables;
    tables.AcquireBgm(); // held by someone else during the build
    CreationMissionData mission;
    mission.SetCardIdx(0, kWsAlpha);
    mission.SetCardIdx(1, kWsEdited);
    mission.SetCardIdx(3, kWsGamma);
    mission.SetCiType(0, 2);
    mission.SetCiLevel(0, 3); // the first matching row wins
    mission.SetCiType(3, 9);  // no row
    mission.SetCiType(5, 2);  // no card in the slot
    mission.SetCiLevel(5, 3);
    mission.SetBgId(3);
    mission.SetBgmStrategy(1);
    mission.SetBgmBattle(3);
    mission.SetBgmLock(4);
    mission.SetLegendClearCharCardIdx(0, kWsGamma);
    mission.SetLegendClearCharCardIdx(1, kWsAlpha); // no character form: -1
    uint8_t stored[344] = {};
    const int32_t storedValid = 1;
    std::memcpy(stored + 0x08, &storedValid, 4);
    mission.SetCustomCardData(1, stored);

    CreationMissionWorkspace workspace;
    workspace.ApplyMission(mission);
    workspace.ApplyStage();
    EXPECT_EQ(WorkspaceDb().GetMissionField4c(kWsMission), 12);
    EXPECT_FALSE(tables.IsStageLoaded());
    workspace.BuildBattleSetup();

    const CreationBattleSetup& setup = workspace.GetBattleSetup();
    EXPECT_EQ(setup.slots[0].attackMin, 20);
    EXPECT_EQ(setup.slots[0].deffencePerfect, 25);
    EXPECT_EQ(setup.slots[0].value, -1);
    EXPECT_EQ(setup.slots[1].attackMin, 10) << "ci type 1, level 1 of a cleared slot";
    EXPECT_EQ(setup.slots[3].attackMin, -1);
    EXPECT_EQ(setup.slots[5].attackMin, -1);
    EXPECT_EQ(setup.firstBgmId, 11);
    EXPECT_EQ(setup.firstBgmCategory, 1);
    EXPECT_EQ(setup.secondBgmId, 33);
    EXPECT_EQ(setup.secondBgmCategory, 5);
    EXPECT_EQ(setup.secondBgmIdAgain, 33);
    EXPECT_EQ(setup.bgmLock, 4);
    EXPECT_EQ(setup.avatarValues, (std::array<int32_t, 2>{77, -1}));

    ASSERT_NE(system.playerCards[1], nullptr);
    ASSERT_EQ(system.playerCards[1]->GetCount(), 3u);
    EXPECT_EQ(system.playerCards[1]->Get(0), kWsAlpha);
    EXPECT_EQ(system.playerCards[1]->Get(1), kWsFirstPlaceholder + 1);
    EXPECT_EQ(system.playerCards[1]->Get(2), kWsGamma);
    EXPECT_EQ(system.GetOpponentId(), kWsMission);
    EXPECT_EQ(system.GetSelectedBattleValue(), 12) << "the stage written by ApplyStage";
    EXPECT_EQ(system.GetStageId(), 12);
    EXPECT_FALSE(tables.IsCILoaded()) << "the table the build loaded is dropped";
    EXPECT_TRUE(tables.IsBgmLoaded()) << "a table another user holds stays";
    EXPECT_EQ(tables.GetCount(2), 1);

    // The music categories 0 and 1 swap; a missing row leaves the values at -1.
    mission.SetBgmStrategy(2);
    mission.SetBgmBattle(8);
    mission.SetBgId(9);
    workspace.ApplyMission(mission);
    workspace.ApplyStage();
    workspace.BuildBattleSetup();
    EXPECT_EQ(workspace.GetBattleSetup().firstBgmCategory, 0);
    EXPECT_EQ(workspace.GetBattleSetup().secondBgmId, -1);
    EXPECT_EQ(WorkspaceDb().GetMissionField4c(kWsMission), 12) << "an unknown stage row writes nothing";
    EXPECT_TRUE(Vantor::Testing::LogHas("MissionEdit", "no stage row 9"));
}

TEST_F(CreationMissionWorkspaceBattleTest, CollectibleRuleOfTheBattle) {
    PublishWorkspaceDatabase({});
    GameSystem system(1);
    CreateGlobalRandom();
    RandomGenerator& random = **GetGlobalRandom();
    SaveArcadeData arcade;
    CreationMissionWorkspace workspace;
    const uint32_t seed = 0x1234;
    const uint32_t draw = RandomGenerator::Step(seed);

    const struct {
        int32_t rule;       // battle_system as stored (255 reads as -1)
        bool session;
        int32_t owned;      // collectibles 0 .. owned - 1 are owned
        int32_t kind;
        uint32_t offered;
    } cases[] = {
        {0, false, 0, 0, 0},
        {255, false, 0, 0, 0},
        {2, false, 0, 2, 0},
        {3, false, 0, 3, 0},
        {4, false, 0, 7, 0x5}, // unchanged
        {1, false, 7, 1, 1u << (draw % 7)},          // no session: all seven are candidates
        {1, true, 6, 1, 1u << 6},                    // only collectible 6 is not owned
        {1, true, 7, 1, 1u << (draw % 7)},           // all owned: any of the seven
        {1, true, 2, 1, 1u << (2 + draw % 5)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<PlayerSession> session = c.session ? std::make_unique<PlayerSession>() : nullptr;
        for (int32_t k = 0; k < 7; ++k) {
            PlayerRecord::SetSlotFlag(k, k < c.owned);
        }
        system.starorb.SetKind(7);
        system.starorb.Offer(0);
        system.starorb.Offer(2);
        random.SetSeed(seed);
        CreationMissionData mission;
        mission.SetBattleSystem(c.rule);
        workspace.ApplyMission(mission);
        workspace.BuildBattleSetup();
        EXPECT_EQ(system.starorb.GetKind(), c.kind) << c.rule << " owned " << c.owned;
        EXPECT_EQ(system.starorb.GetCollected(), c.offered) << c.rule << " owned " << c.owned;
    }
    EXPECT_EQ(workspace.GetCollectibleRule(), 1);
}

TEST_F(CreationMissionWorkspaceBattleTest, PlayingAPublishedMissionKeepsACopy) {
    PublishWorkspaceDatabase({});
    CreationMissionInfo record;
    record.SetCardIdx(0, kWsBeta);
    record.SetRound(2);
    record.SetGoodCount(9);
    record.SetUserName("maker");
    record.SetSatisfactionLevel(4.5f);
    CreationMissionWorkspace workspace;
    workspace.PlayPublished(record);
    record.SetGoodCount(1);
    const std::shared_ptr<CreationMissionInfo> played = workspace.CurrentPublished();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->GetGoodCount(), 9);
    EXPECT_EQ(played->GetUserName(), "maker");
    EXPECT_EQ(played->GetSatisfactionLevel(), 4.5f);
    EXPECT_EQ(played->GetExtraValue(), -1);
    EXPECT_EQ(workspace.GetRoundCount(), 2);
    EXPECT_EQ(workspace.GetWorkingMission().GetCardIdx(0), kWsBeta);
    EXPECT_EQ(WsProfileCards()[0], 101);
}

} // namespace
} // namespace Vantor::Velk
