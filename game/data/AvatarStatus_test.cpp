#include "game/data/AvatarStatus.h"

#include "game/data/CardDatabase.h"
#include "game/data/CardRules.h"
#include "game/data/CardNameSheet.h"
#include "game/data/CardRulesTestSupport.h"
#include "game/data/CharacterProgress.h"
#include "game/data/PlayerRecordTestSupport.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/resource/GameData.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace Vantor::Velk {
namespace {

constexpr const char* kTitles = R"(
[AvatarTitles]
ClassLink.0 = link zero
ClassLink.1 = link one
ClassLink.2 = link two
Transformation.0.1 = first form
Stage.1.1.3 = stage title
Stage.1.2.2 = column two title
TopStage.1.2 = top title
)";

// A row of the name-to-text table.
::Velk::Tools::CardDataRecord TextRow(const std::string& key, const std::string& text, int32_t value, int32_t kind = 0,
                                      int32_t index = 0, int32_t id = 0) {
    ::Velk::Tools::CardDataRecord row;
    row.strings[0x00] = key;
    row.strings[0x08] = text;
    row.SetInt32(0x10, value);
    row.SetInt32(0x14, kind);
    row.SetInt32(0x18, index);
    row.SetInt32(0x1c, id);
    return row;
}

// A character row (table 6) with a level cap of 20 for every series version and, per level 1..20,
// the given increments and technique keys.
::Velk::Tools::CardDataRecord CharacterRow(const std::map<int32_t, std::array<int32_t, 3>>& increments,
                                           const std::map<int32_t, std::array<std::string, 3>>& techniques) {
    ::Velk::Tools::CardDataRecord row;
    for (int32_t version = 0; version <= 10; ++version) {
        row.SetInt32(0x10 + 4 * static_cast<size_t>(version), 20);
    }
    for (const auto& [level, values] : increments) {
        for (size_t i = 0; i < 3; ++i) {
            row.SetInt32(0x40 + 40 * static_cast<size_t>(level) + 4 * i, values[i]);
        }
    }
    for (const auto& [level, keys] : techniques) {
        for (size_t i = 0; i < 3; ++i) {
            row.strings[static_cast<uint16_t>(0x40 + 40 * level + 0x10 + 8 * static_cast<int32_t>(i))] = keys[i];
        }
    }
    return row;
}

// An avatar card row (table 11).
::Velk::Tools::CardDataRecord AvatarCardRow(int32_t race, int32_t kind, int32_t cardId, int32_t character,
                                            int32_t level) {
    ::Velk::Tools::CardDataRecord row;
    row.SetInt32(0x08, race);
    row.SetInt32(0x0c, kind);
    row.SetInt32(0x10, cardId);
    for (size_t i = 0; i < 4; ++i) {
        row.SetInt32(0x14 + 4 * i, i == 0 ? character : -1);
        row.SetInt32(0x24 + 4 * i, i == 0 ? level : 0);
    }
    return row;
}

std::vector<std::string> Techniques(const AvatarStatus::NameRecord& record) {
    std::vector<std::string> keys;
    for (int32_t i = 0; i < record.techniqueCount; ++i) {
        keys.push_back(record.techniques[static_cast<size_t>(i)].key);
    }
    return keys;
}

class AvatarStatusTest : public PlayerRecordTest {
protected:
    void SetUp() override {
        PlayerRecordTest::SetUp();
        GameDataFile data;
        std::string error;
        ASSERT_TRUE(data.Parse(std::string(TestSupport::kInventedCardRules) + kTitles, &error)) << error;
        GameData::Install(std::move(data));
        CardRules::Reload();
    }
    void TearDown() override {
        m_session.reset();
        CardDatabase::Shutdown();
        GameData::Install(GameDataFile());
        CardRules::Reload();
        GameData::Reset();
        PlayerRecordTest::TearDown();
    }
    void StartSession() { m_session = std::make_unique<PlayerSession>(); }
    uint8_t* License() { return m_arcade.Image().Data() + PlayerRecord::kImageLicenseAt; }
    uint8_t* Progress() { return m_arcade.Image().Data() + PlayerRecord::kImageProgressAt; }
    // The current slot (0) with race, kind and level.
    void SetSlot(uint32_t race, uint32_t kind, uint32_t level) {
        PlayerRecord::SetSlotWord(License(), 0, race << 2 | level << 6 | kind << 13);
    }

    SaveArcadeData m_arcade;
    std::unique_ptr<PlayerSession> m_session;
};

TEST_F(AvatarStatusTest, ModelIdsFromCharacterCodes) {
    // The invented race letters are "a".."h": "d" is race 3.
    EXPECT_EQ(CharacterCode::RaceIndex("xdB"), 3);
    EXPECT_EQ(CharacterCode::KindIndex("xdB"), 2);
    EXPECT_EQ(CharacterCode::ModelId("xdB", 2), 60111);
    EXPECT_EQ(CharacterCode::ModelId("xdB", 5), -1);
    EXPECT_EQ(CharacterCode::ModelId("xzB", 1), -1) << "unknown race letter";
    EXPECT_EQ(CharacterCode::ModelId("xdQ", 0), -1) << "unknown column letter";
    EXPECT_EQ(CharacterCode::ModelId("xd", 0), -1) << "too short";
    EXPECT_EQ(CharacterCode::ModelId("xaE", 0), 11);
    EXPECT_EQ(CharacterCode::ModelId("xhH", 4), 62183);
}

TEST_F(AvatarStatusTest, SheetZeroParametersStayWithinTheCap) {
    ::Velk::Tools::CardDatabaseWriter writer;
    for (int32_t id : {62001, 60001}) { // race 0, column H, stages 4 and 2
        ::Velk::Tools::CardDataCard card;
        card.id = id;
        card.battleParameters[0] = 3500;
        card.battleParameters[1] = 100;
        writer.AddCard(card);
    }
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    AvatarStatus status;
    EXPECT_EQ(AvatarStatus::GetInstance(), &status);
    const struct {
        int32_t kind;
        int32_t total;
        int32_t expected;
    } cases[] = {{4, 9000, 9000}, {4, 10000, 9500}, {2, 9000, 8500}, {2, 8500, 8500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " total " << c.total);
        status.sheets[0].race = 0;
        status.sheets[0].kind = c.kind;
        status.sheets[0].totals[0] = c.total;
        EXPECT_EQ(status.GetCardParameter(0, 0), c.expected);
    }
    status.sheets[0].totals[1] = 12950;
    EXPECT_EQ(status.GetCardParameter(0, 1), 11900) << "index 1 against the second base value";
    status.sheets[1].totals[0] = 20000;
    EXPECT_EQ(status.GetCardParameter(1, 0), 20000) << "sheet 1 has no cap";
    EXPECT_EQ(status.GetCardParameter(2, 0), 0);
    EXPECT_EQ(status.GetCardParameter(0, 3), 0);
}

TEST_F(AvatarStatusTest, LevelAndClassLinkTitles) {
    ::Velk::Tools::CardDatabaseWriter writer;
    for (int32_t row = 0; row <= 20; ++row) {
        ::Velk::Tools::CardDataRecord level;
        if (row == 10) {
            level.strings[static_cast<uint16_t>(0x68 + 24 * 2 + 8 * 1)] = "level ten";
        }
        writer.Add(10, level);
    }
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    StartSession();
    AvatarStatus status;
    SetSlot(2, 2, 15);
    const struct {
        uint32_t field21;
        const char* title;
    } tiers[] = {{0, ""}, {24, "link zero"}, {25, "link one"}, {55, "link two"}};
    for (const auto& t : tiers) {
        SCOPED_TRACE(t.field21);
        PlayerRecord::WriteSlotField32(Progress(), t.field21, 21);
        status.Rebuild();
        EXPECT_EQ(status.race, 2);
        EXPECT_EQ(status.kind, 2);
        EXPECT_EQ(status.level, 15);
        EXPECT_EQ(status.records[1].texts[0], "level ten") << "the title of level 10 serves level 15";
        EXPECT_EQ(status.records[0].texts[0], "");
        EXPECT_EQ(status.records[2].texts[1], t.title);
    }
    // Kinds below 2 show no class-link title; race 0 shows its first transformation title.
    SetSlot(0, 1, 3);
    PlayerRecord::WriteSlotField32(Progress(), 1, 7);
    status.Rebuild();
    EXPECT_EQ(status.records[0].texts[1], "");
    EXPECT_EQ(status.records[0].texts[2], "first form");
    // Kind 4: stage titles by column and the top-stage title.
    SetSlot(1, 4, 3);
    PlayerRecord::WriteSlotField32(Progress(), 42, 22);
    PlayerRecord::WriteSlotField32(Progress(), 30, 435);
    status.Rebuild();
    EXPECT_EQ(status.records[1].texts[2], "stage title") << "column 1 reaches tier 3 at 42";
    EXPECT_EQ(status.records[2].texts[2], "column two title") << "column 2 only tier 2";
    EXPECT_EQ(status.records[0].texts[2], "") << "column 0's tier 3 has no title";
    EXPECT_EQ(status.records[1].texts[3], "top title");
}

TEST_F(AvatarStatusTest, ChangingRaceOrKindReducesTheStats) {
    StartSession();
    AvatarStatus status;
    const struct {
        uint32_t limit;
        uint32_t expected[3];
        uint32_t expectedLimit;
    } cases[] = {{100, {41, 33, 25}, 100}, {10, {10, 8, 6}, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        SetSlot(3, 0, 20);
        PlayerRecord::WriteSlotField32(Progress(), 50, 17);
        PlayerRecord::WriteSlotField32(Progress(), 40, 18);
        PlayerRecord::WriteSlotField32(Progress(), 30, 19);
        PlayerRecord::WriteSlotField32(Progress(), c.limit, 20);
        status.ChangeRaceOrKind(5, 0);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 17 + i), c.expected[i]) << i;
        }
        EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 20), c.expectedLimit);
        const uint32_t word = PlayerRecord::GetSlotWord(License(), 0);
        EXPECT_EQ(word >> 2 & 0xF, 5u) << "the new race";
        EXPECT_EQ(word >> 6 & 0x7F, 1u) << "level 1";
        EXPECT_EQ(word & 3, 1u) << "column 1";
        EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 5), 20u) << "the level reached";
        EXPECT_EQ(status.race, 5) << "rebuilt";
    }
    // A kind change keeps the race and raises the fields of the kind.
    status.ChangeRaceOrKind(0, 4);
    const uint32_t word = PlayerRecord::GetSlotWord(License(), 0);
    EXPECT_EQ(word >> 13 & 7, 4u);
    EXPECT_EQ(word >> 2 & 0xF, 5u);
    EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 21), 1u);
    EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 435), 1u);
}

TEST_F(AvatarStatusTest, SetLevelRaisesTheFieldsThatFollowIt) {
    StartSession();
    AvatarStatus status;
    PlayerRecord::SetSlotWord(License(), 0, 3u << 13 | 1u << 15);
    PlayerRecord::WriteCommonField(License(), 1, 10); // one slot: the current slot is the last
    status.SetLevel(33);
    EXPECT_EQ(PlayerRecord::GetSlotWord(License(), 0) >> 6 & 0x7F, 33u);
    EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 21), 33u);
    EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 22), 33u);
    EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 435), 33u);
    EXPECT_EQ(PlayerRecord::ReadLicenseField32(License(), 11), 33u);
    status.SetLevel(20);
    EXPECT_EQ(PlayerRecord::ReadSlotField32(Progress(), 21), 33u) << "never lowered";
    EXPECT_EQ(PlayerRecord::ReadLicenseField32(License(), 11), 33u);
}

TEST_F(AvatarStatusTest, WithoutASessionEachColumnShowsItsDefaultCharacter) {
    ::Velk::Tools::CardDatabaseWriter writer;
    ::Velk::Tools::CardDataCard card; // race 0, column H, stage 0
    card.id = 1;
    card.characterName = "Hero";
    card.specialMoveName = "hero key";
    card.abilityNames[0] = "first name";
    card.abilityNames[1] = "second name";
    card.abilityNames[2] = "third name";
    writer.AddCard(card);
    writer.Add(12, TextRow("hero key", "Hero Move", 12));
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    AvatarStatus status;
    status.Rebuild();
    EXPECT_TRUE(status.built);
    const int32_t ids[] = {11, 1, 21};
    for (size_t column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(status.records[column].modelId, ids[column]);
        EXPECT_EQ(status.records[column].secondModelId, ids[column]);
        EXPECT_EQ(status.records[column].texts[3], "");
    }
    // Column 1's card is known: its three name texts and its name key as the first technique.
    EXPECT_EQ(status.records[1].cardRow, 0);
    EXPECT_EQ(status.records[1].texts[0], "first name");
    EXPECT_EQ(status.records[1].texts[1], "second name");
    EXPECT_EQ(status.records[1].texts[2], "third name");
    ASSERT_EQ(Techniques(status.records[1]), (std::vector<std::string>{"hero key"}));
    EXPECT_EQ(status.records[1].techniques[0].text, "Hero Move");
    EXPECT_EQ(status.records[1].techniques[0].value, 12);
    // The others are unknown.
    EXPECT_EQ(status.records[0].cardRow, -1);
    EXPECT_EQ(status.records[0].texts[0], "ILLEGAL NAME");
    EXPECT_EQ(status.records[0].texts[2], "ILLEGAL NAME");
    EXPECT_EQ(status.records[0].techniqueCount, 0) << "\"ILLEGAL NAME\" is not a known key";
    EXPECT_EQ(status.sheets[0].modelId, 1);
    EXPECT_EQ(status.sheets[0].sessionFlag, 0);
    EXPECT_TRUE(status.sheets[0].displayName.empty());
    // Without a session the level updates change nothing.
    status.ApplyLevelUp(0, 1);
    status.ApplyLevel(2);
    EXPECT_EQ(status.sheets[0].totals, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(status.level, 0);
}

TEST_F(AvatarStatusTest, TheAvatarCardTableChoosesTheCardByCharacterLevels) {
    ::Velk::Tools::CardDatabaseWriter writer;
    writer.Add(6, CharacterRow({}, {}));
    // Race 1, kind 2: card 500 needs nothing, 600 character 0 at level 3, 700 at level 5.
    writer.Add(11, AvatarCardRow(1, 2, 500, -1, 0));
    writer.Add(11, AvatarCardRow(1, 2, 600, 0, 3));
    writer.Add(11, AvatarCardRow(3, 2, 650, -1, 0)); // another race
    writer.Add(11, AvatarCardRow(1, 2, 700, 0, 5));
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    StartSession();
    AvatarStatus status;
    const struct {
        int32_t characterLevel;
        int32_t modelId;
        int32_t secondModelId;
    } cases[] = {{2, 60500, 60600}, {4, 60600, 60700}, {9, 60700, 60700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characterLevel);
        PlayerRecord::WriteSlotField16(Progress(), 0, 36);
        CharacterProgress::AddExp(0, c.characterLevel * CharacterProgress::kExpPerLevel);
        ASSERT_EQ(CharacterProgress::GetLevel(0), c.characterLevel);
        SetSlot(1, 2, 1);
        status.Rebuild();
        for (const AvatarStatus::NameRecord& record : status.records) {
            EXPECT_EQ(record.modelId, c.modelId);
            EXPECT_EQ(record.secondModelId, c.secondModelId);
        }
    }
    // A race and kind without rows take the base ids.
    SetSlot(2, 1, 1);
    status.Rebuild();
    EXPECT_EQ(status.records[0].modelId, 271);
    EXPECT_EQ(status.records[2].modelId, 281);
}

TEST_F(AvatarStatusTest, CharacterLevelsAndCollectionsAddStatsAndTechniques) {
    ::Velk::Tools::CardDatabaseWriter writer;
    writer.Add(6, CharacterRow({{1, {10, 20, 30}}, {2, {1, 2, 3}}, {3, {100, 100, 100}}},
                               {{1, {"tech a", "", "tech b"}}, {2, {"", "tech c", "unknown key"}}}));
    writer.Add(6, CharacterRow({{1, {5, 5, 5}}}, {}));
    for (const char* key : {"tech a", "tech b", "tech c"}) {
        writer.Add(12, TextRow(key, std::string(key) + " text", 3));
    }
    writer.Add(12, TextRow("number 0", "", 0, 101, 0));
    writer.Add(12, TextRow("number 1", "", 0, 101, 1));
    writer.Add(12, TextRow("number 5", "", 0, 101, 5));
    writer.Add(12, TextRow("mark 2", "", 0, 102, 2));
    writer.Add(12, TextRow("mark 4", "", 0, 102, 4));
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    StartSession();
    AvatarStatus status;
    SetSlot(0, 0, 5);
    PlayerRecord::WriteSlotField32(Progress(), 1000, 17);
    PlayerRecord::WriteSlotField32(Progress(), 2000, 18);
    PlayerRecord::WriteSlotField32(Progress(), 3000, 19);
    CharacterProgress::AddExp(0, 2 * CharacterProgress::kExpPerLevel); // character 0 at level 2, 1 at 0
    PlayerRecord::WriteSlotField32(Progress(), 3, 6);                  // numbers 0..2
    PlayerRecord::WriteSlotField32(Progress(), 1, 13);                 // mark 2
    status.Rebuild();
    EXPECT_EQ(status.sheets[0].totals, (std::array<int32_t, 3>{1011, 2022, 3033}));
    // Level techniques by position, unknown keys left out; then the collection keys in all three.
    EXPECT_EQ(Techniques(status.records[0]), (std::vector<std::string>{"tech a", "number 0", "number 1", "mark 2"}));
    EXPECT_EQ(Techniques(status.records[1]), (std::vector<std::string>{"tech c", "number 0", "number 1", "mark 2"}));
    EXPECT_EQ(Techniques(status.records[2]), (std::vector<std::string>{"tech b", "number 0", "number 1", "mark 2"}));
    EXPECT_EQ(status.records[2].techniques[0].text, "tech b text");
    EXPECT_EQ(status.records[2].techniques[0].value, 3);
    // The rebuild from the slot leaves the collection out.
    status.RebuildFromSlot();
    EXPECT_EQ(Techniques(status.records[0]), (std::vector<std::string>{"tech a"}));
}

TEST_F(AvatarStatusTest, LevelUpsAddTheirIncrementsTitlesAndTechniques) {
    ::Velk::Tools::CardDatabaseWriter writer;
    writer.Add(6, CharacterRow({{4, {7, 8, 9}}}, {{4, {"tech a", "tech a", ""}}}));
    writer.Add(12, TextRow("tech a", "", 0));
    for (int32_t row = 0; row <= 3; ++row) {
        ::Velk::Tools::CardDataRecord level;
        if (row == 3) {
            level.SetInt32(0x04 + 4 * 2, 5); // race 2
            level.SetInt32(0x24 + 4 * 2, 6);
            level.SetInt32(0x44 + 4 * 2, 8);
            level.strings[static_cast<uint16_t>(0x68 + 24 * 2 + 8 * 1)] = "level three";
        }
        writer.Add(10, level);
    }
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    StartSession();
    AvatarStatus status;
    SetSlot(2, 1, 2);
    status.Rebuild();
    status.records[0].texts[0] = "kept";
    status.SetLevel(3);
    status.ApplyLevel(3);
    EXPECT_EQ(status.level, 3);
    EXPECT_EQ(status.sheets[0].totals, (std::array<int32_t, 3>{7, 9, 12})) << "kind 1: times 1.5";
    EXPECT_EQ(status.records[1].texts[0], "level three");
    EXPECT_EQ(status.records[0].texts[0], "kept") << "no title for column 0";

    status.ApplyLevelUp(0, 4);
    EXPECT_EQ(status.sheets[0].totals, (std::array<int32_t, 3>{14, 17, 21}));
    EXPECT_EQ(Techniques(status.records[0]), (std::vector<std::string>{"tech a"}));
    EXPECT_EQ(Techniques(status.records[1]), (std::vector<std::string>{"tech a"}));
    EXPECT_EQ(status.records[2].techniqueCount, 0);
    EXPECT_EQ(status.records[0].modelId, 271) << "set up again for race 2, kind 1";
}

TEST_F(AvatarStatusTest, MenuAbilitiesAreFoundByTheirMenuNameFirst) {
    ::Velk::Tools::CardDatabaseWriter writer;
    writer.AddAbility("Blast（メニュー）①", 0, 1, "");
    writer.AddAbility("Blast", 0, 2, "");
    writer.AddAbility("Guard①", 0, 3, "");
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    AvatarStatus status;
    status.records[1].texts[2] = "Blast";
    status.records[0].texts[0] = "Guard";
    const struct {
        int32_t column;
        int32_t text;
        int32_t variant;
        int32_t abilityId; // 0 for none
    } cases[] = {{1, 2, 1, 1}, {1, 2, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 0},
                 {3, 0, 0, 0}, {1, 7, 0, 0}, {1, 2, 2, 0}, {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.text << " " << c.variant);
        const CardData::AbilityRecord* ability = status.FindMenuAbility(c.column, c.text, c.variant);
        EXPECT_EQ(ability != nullptr ? ability->abilityId : 0, c.abilityId);
    }
}

TEST_F(AvatarStatusTest, TextValuesAndCardNameSheets) {
    ::Velk::Tools::CardDatabaseWriter writer;
    ::Velk::Tools::CardDataCard card;
    card.id = 42;
    card.specialMoveName = "card key";
    writer.AddCard(card);
    writer.Add(12, TextRow("card key", "Card", 300));
    writer.Add(12, TextRow("named key", "Named", 0x1234, 0, 0, 9));
    writer.AddAbility("First", 0, 5, "");
    writer.AddAbility("Second", 0, 6, "");
    ASSERT_TRUE(CardDatabase::OpenImage(writer.Build()));
    EXPECT_EQ(CharacterCode::TextValue("card key"), 300);
    EXPECT_EQ(CharacterCode::TextValue("missing"), 0);

    const uint8_t reference[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const struct {
        int32_t cardId;
        int32_t textId;
        int32_t flag;
        const char* name;
        uint8_t storedFlag;
    } cases[] = {{42, 9, 7, "named key", 7},   {42, 0, -1, "card key", 44}, {42, 8, 0x1FF, "card key", 0xFF},
                 {43, 0, 0, "ILLEGAL NAME", 0}, {43, 9, -1, "named key", 0x34}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardNameSheet sheet;
        sheet.Fill(3, c.cardId, reference, {5, 0, 6, 99, 0, 0, 5}, 10, 20, c.textId, c.flag);
        EXPECT_EQ(sheet.kind, 3);
        EXPECT_EQ(sheet.cardId, c.cardId);
        EXPECT_EQ(sheet.reference[15], 16);
        EXPECT_EQ(sheet.firstValue, 10);
        EXPECT_EQ(sheet.secondValue, 20);
        EXPECT_EQ(sheet.displayName, c.name);
        EXPECT_EQ(sheet.flag, c.storedFlag);
        EXPECT_EQ(sheet.texts, (std::array<std::string, 7>{"First", "", "Second", "", "", "", "First"}));
    }
}

} // namespace
} // namespace Vantor::Velk
