#include "game/menu/character/MenuCharaSpritePath.h"

#include "game/data/CardDatabase.h"
#include "game/resource/MessageTable.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk::Menu {
namespace {

class MenuCharaSpritePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::Velk::Tools::CardDatabaseWriter writer;
        Add(&writer, 1, "Kai", "AbC", "B12");
        Add(&writer, 0, "Rin", "RIN", "B3F");       // invalid: never found by name
        Add(&writer, 1, "Rin", "RN2", "BA0");
        Add(&writer, 1, "Tom", "TOM", "");           // empty variant code
        Add(&writer, 1, "Bad", "a/..", "B10");       // a code that would leave the folder
        Add(&writer, 1, "Ｌｅｏ", "LEO", "B00");    // stored in full width
        std::string error;
        ASSERT_TRUE(CardDatabase::OpenImage(writer.Build(), &error)) << error;
        MessageTable::GetInstance().language = 0;
    }
    void TearDown() override {
        CardDatabase::Shutdown();
        MessageTable::GetInstance().language = 0;
    }
    static void Add(::Velk::Tools::CardDatabaseWriter* writer, int32_t valid, const char* name, const char* code,
                    const char* variant) {
        ::Velk::Tools::CardDataCard card;
        card.valid = valid;
        card.characterName = name;
        card.characterCode = code;
        card.variantCode = variant;
        writer->AddCard(card);
    }
};

TEST_F(MenuCharaSpritePathTest, PathsAreBuiltFromCodeStemAndLanguage) {
    EXPECT_EQ("resource/Menu/character/sprite/bcabc/MNAbC_B1_ja.emb", MenuCharaSpritePath("AbC", "B12"));
    EXPECT_EQ("resource/Menu/character/sprite/bcabc/MNAbC__ja.emb", MenuCharaSpritePath("AbC", "B"));
    EXPECT_EQ(MenuCharaSpritePath("AbC", "B12"), MenuCharaSpritePathByCard(0));
    MessageTable::GetInstance().language = 8;
    EXPECT_EQ("resource/Menu/character/sprite/bcabc/MNAbC_B1_ru.emb", MenuCharaSpritePath("AbC", "B12"));
    MessageTable::GetInstance().language = 4;
    EXPECT_EQ("resource/Menu/character/sprite/bcrn2/MNRN2_BA_ge.emb", MenuCharaSpritePathByCard(2));
}

TEST_F(MenuCharaSpritePathTest, PathsByName) {
    struct Case {
        const char* name;
        int32_t variant;
        const char* path;
    };
    const Case cases[] = {
        {"Rin", 10, "resource/Menu/character/sprite/bcrn2/MNRN2_BA_ja.emb"}, // the invalid card is passed over
        {"Rin", -3, "resource/Menu/character/sprite/bcrn2/MNRN2_B0_ja.emb"},
        {"Rin", 15, "resource/Menu/character/sprite/bcrn2/MNRN2_BF_ja.emb"},
        {"Leo", 0, "resource/Menu/character/sprite/bcleo/MNLEO_B0_ja.emb"}, // half against full width
        {"Nobody", 2, "resource/Menu/character/sprite/bc/MN_B2_ja.emb"},
        {"Rin", 16, ""}, // does not fit one digit
        {"Bad", 1, ""},  // the code is refused
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.path, MenuCharaSpritePathByName(c.name, c.variant)) << c.name << " " << c.variant;
    }
}

TEST_F(MenuCharaSpritePathTest, PathsThatCannotBeBuiltAreEmpty) {
    EXPECT_EQ("", MenuCharaSpritePath("AbC", ""));
    EXPECT_EQ("", MenuCharaSpritePathByCard(3));  // empty variant code
    EXPECT_EQ("", MenuCharaSpritePathByCard(4));  // a path separator in the code
    EXPECT_EQ("", MenuCharaSpritePathByCard(-1)); // no card
    EXPECT_EQ("", MenuCharaSpritePathByCard(99));
    EXPECT_EQ("", MenuCharaSpritePath("..", "B12"));
    EXPECT_EQ("", MenuCharaSpritePath("AbC", "./1"));
    CardDatabase::Shutdown();
    EXPECT_EQ("", MenuCharaSpritePathByCard(0));
    EXPECT_EQ("resource/Menu/character/sprite/bc/MN_B1_ja.emb", MenuCharaSpritePathByName("Kai", 1));
}

} // namespace
} // namespace Vantor::Velk::Menu
