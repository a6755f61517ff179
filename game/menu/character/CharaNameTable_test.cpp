#include "game/menu/character/CharaNameTable.h"

#include "game/menu/character/CharaTablesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::CardDataCard;
using ::Velk::Tools::SampleCharaData;

class CharaNameTableTest : public TestSupport::CharaTablesTest {
protected:
    void SetUp() override {
        data = Sample();
        Install(data);
    }

    const CardData::CardRecord* Card(int32_t index) { return CardDatabase::GetInstance()->GetCardRecord(index); }

    SampleCharaData data;
};

TEST_F(CharaNameTableTest, WithoutACardDatabaseNothingResolves) {
    ASSERT_EQ(nullptr, CardDatabase::GetInstance());
    for (int32_t id : {1, 25, 384, -1}) {
        EXPECT_EQ(nullptr, FindCharaNameEntry(id)) << id;
    }
    CardData::CardRecord record{};
    EXPECT_FALSE(IsSameCharaCard(2, &record));
}

TEST_F(CharaNameTableTest, EachRowIsFoundByItsCharacterId) {
    PublishCards(data);
    for (int32_t number : {1, 24, 25, 100, 384}) {
        const CharaNameEntry* entry = FindCharaNameEntry(number);
        ASSERT_NE(nullptr, entry) << number;
        EXPECT_EQ(number, entry->number);
        EXPECT_EQ(CharaReadingDictionary::Row(entry->dictionaryIndex)->name, entry->baseName);
        EXPECT_EQ(entry->baseName, CardDatabase::GetInstance()->GetCharacterName(entry->cardIndex));
    }
    EXPECT_EQ(nullptr, FindCharaNameEntry(385));
    EXPECT_EQ(nullptr, FindCharaNameEntry(-1));
}

TEST_F(CharaNameTableTest, AnInvalidRepresentativeCardIsNeverTheResult) {
    const int32_t index = data.names[99].cardIndex;
    PublishCards(data, [index](std::vector<CardDataCard>* cards) { (*cards)[static_cast<size_t>(index)].valid = 0; });
    EXPECT_EQ(nullptr, FindCharaNameEntry(100));
    EXPECT_NE(nullptr, FindCharaNameEntry(101));
}

TEST_F(CharaNameTableTest, RowsOutsideTheCardTableAreSkipped) {
    data.names[199].cardIndex = 20000;
    Install(data);
    PublishCards(Sample());
    EXPECT_EQ(nullptr, FindCharaNameEntry(200));
}

TEST_F(CharaNameTableTest, OfTwoRowsResolvingToOneIdTheEarlierWins) {
    // Row 200's card shows the character of row 150, and row 150's that of row 250.
    const size_t card150 = static_cast<size_t>(data.names[149].cardIndex);
    const size_t card200 = static_cast<size_t>(data.names[199].cardIndex);
    const size_t card250 = static_cast<size_t>(data.names[249].cardIndex);
    PublishCards(data, [&](std::vector<CardDataCard>* cards) {
        const CardDataCard row150 = (*cards)[card150];
        (*cards)[card150].characterName = (*cards)[card250].characterName;
        (*cards)[card150].formNumber = (*cards)[card250].formNumber;
        (*cards)[card200].characterName = row150.characterName;
        (*cards)[card200].formNumber = row150.formNumber;
    });
    ASSERT_NE(nullptr, FindCharaNameEntry(150));
    EXPECT_EQ(200, FindCharaNameEntry(150)->number);
    ASSERT_NE(nullptr, FindCharaNameEntry(250));
    EXPECT_EQ(150, FindCharaNameEntry(250)->number);
}

TEST_F(CharaNameTableTest, SameCharacterCards) {
    PublishCards(data, [](std::vector<CardDataCard>* cards) {
        // Two cards of characters the character table does not know.
        (*cards)[3].valid = 1;
        (*cards)[3].characterName = "Stranger";
        (*cards)[4].valid = 0;
        (*cards)[4].characterName = "Other stranger";
    });
    const int32_t avatar = data.names[0].cardIndex;
    EXPECT_TRUE(IsSameCharaCard(avatar, Card(avatar)));
    EXPECT_FALSE(IsSameCharaCard(avatar, Card(data.names[1].cardIndex)));
    EXPECT_TRUE(IsSameCharaCard(3, Card(4)));  // both resolve to -1
    EXPECT_TRUE(IsSameCharaCard(4, Card(3)));  // the indexed card's valid flag is not read
    EXPECT_FALSE(IsSameCharaCard(-1, Card(avatar)));
    EXPECT_FALSE(IsSameCharaCard(avatar, nullptr));
    EXPECT_FALSE(IsSameCharaCard(::Velk::Tools::kSampleCharaCardCount, Card(avatar)));
}

TEST(CharaExclusionTest, RowsMatchByNameBytesAndWildcards) {
    const std::vector<CharaNameKey> table = {{"Kai", -1, 6}, {"Rin", -1, -1}, {"Ｔｏｍ", -1, -1}, {"Kai", -1, 1}};
    struct Case {
        const char* name;
        int32_t variant;
        int32_t form;
        int32_t row; // -1: none
    };
    const Case cases[] = {
        {"Kai", 0, 6, 0}, {"Kai", 9, 6, 0},  {"Kai", 0, 0, -1}, {"Kai", 3, 1, 3}, {"Rin", 5, 7, 1},
        {"Rin", -1, -1, 1}, {"Tom", 0, 0, -1}, {"Ｔｏｍ", 0, 0, 2}, {"rin", 0, 0, -1}, {"", 0, 0, -1},
    };
    for (const Case& c : cases) {
        const auto match = MatchCharaExclusion(table, c.name, c.variant, c.form);
        EXPECT_EQ(c.row, match == table.end() ? -1 : static_cast<int32_t>(match - table.begin()))
            << c.name << " " << c.variant << " " << c.form;
    }
}

TEST(CharaNameKeyTest, KeysOrderByNameBytesThenVariantThenForm) {
    EXPECT_LT(CharaNameKey("A", 5, 5), CharaNameKey("B", 0, 0));
    EXPECT_LT(CharaNameKey("B", 0, 9), CharaNameKey("B", 1, 0));
    EXPECT_LT(CharaNameKey("B", 1, 0), CharaNameKey("B", 1, 1));
    EXPECT_LT(CharaNameKey("Z", 0, 0), CharaNameKey("\xE3\x81\x82", 0, 0)); // bytes compare unsigned
    CharaNameKey key("Kai", 1, 2);
    key.Assign(key.name, 3, 4);
    EXPECT_EQ(CharaNameKey("Kai", 3, 4), key);
}

} // namespace
} // namespace Vantor::Velk
