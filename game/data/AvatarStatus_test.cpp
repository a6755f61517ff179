#include "game/data/AvatarStatus.h"

#include "game/data/CardDatabase.h"
#include "game/data/CardRules.h"
#include "game/data/CardRulesTestSupport.h"
#include "game/data/PlayerRecordTestSupport.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/resource/GameData.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <memory>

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
    AvatarStatus status;
    status.Rebuild();
    EXPECT_TRUE(status.built);
    const int32_t ids[] = {11, 1, 21};
    for (size_t column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(status.records[column].modelId, ids[column]);
        EXPECT_EQ(status.records[column].cardRow, -1);
        EXPECT_EQ(status.records[column].texts[0], "ILLEGAL NAME");
        EXPECT_EQ(status.records[column].texts[3], "");
    }
    EXPECT_EQ(status.sheets[0].modelId, 1);
    EXPECT_EQ(status.sheets[0].sessionFlag, 0);
    EXPECT_TRUE(status.sheets[0].displayName.empty());
}

} // namespace
} // namespace Vantor::Velk
