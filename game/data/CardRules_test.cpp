#include "game/data/CardRules.h"

#include "game/data/CardRulesTestSupport.h"
#include "tools/SampleGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Vantor::Velk {
namespace {

class CardRulesDataTest : public TestSupport::CardRulesTest {
protected:
    static void InstallText(const std::string& text) {
        GameDataFile data;
        std::string error;
        ASSERT_TRUE(data.Parse(text, &error)) << error;
        GameData::Install(std::move(data));
        CardRules::Reload();
    }
};

TEST_F(CardRulesDataTest, InventedRulesFillEveryTable) {
    const CardRules& rules = CardRules::Get();
    EXPECT_EQ(rules.specialTypeWords[7], "Odd(Plain)");
    ASSERT_EQ(rules.raceLabels.size(), 24u);
    EXPECT_EQ(rules.raceLabels[0], "AlfＨ");
    EXPECT_EQ(rules.raceLabels[1], "AlfＥ");
    EXPECT_EQ(rules.raceLabels[23], "HalＢ");
    ASSERT_EQ(rules.bosses.size(), 4u);
    EXPECT_EQ(rules.bosses[0].form, 9);
    EXPECT_EQ(rules.bosses[2].form, -1);
    EXPECT_EQ(rules.bosses[3].characterName, "Drake");
    EXPECT_EQ(rules.bosses[3].form, 2);
    ASSERT_EQ(rules.specialTypes.size(), 7u);
    EXPECT_EQ(rules.specialTypes[2].typeClass, 2);
    EXPECT_EQ(rules.specialTypes[2].word, "Odd(Two-B)");
    ASSERT_EQ(rules.fusionRules.size(), 2u);
    EXPECT_EQ(rules.fusionRules[1].secondName, "");
    EXPECT_EQ(rules.fusionRules[1].secondForm, -1);
    EXPECT_EQ(rules.MakeAvatarModelCode(5, AvatarBody::Elite, 40), "mfEx40");
    EXPECT_EQ(rules.MakeAvatarModelCode(8, AvatarBody::Elite, 40), "");
    EXPECT_EQ(rules.MakeAvatarModelCode(0, AvatarBody::Hero, 100), "");
}

TEST_F(CardRulesDataTest, MissingKeysMatchNothingAndBadNumbersReadAsZero) {
    InstallText("[CardRules]\nAvatarRace.3 = Dov\nPlateStyle.1 = A\nPlateStyle.1.Form = two\n"
                "PlateStyle.2 = B\nPlateStyle.4 = D\nFusion.1.Ability = F\n");
    const CardRules& rules = CardRules::Get();
    EXPECT_EQ(rules.raceLabels.size(), 3u); // only the named race
    EXPECT_TRUE(rules.bosses.empty());
    EXPECT_TRUE(rules.specialTypes.empty());
    ASSERT_EQ(rules.plateStyles.size(), 2u); // read until the first missing name
    EXPECT_EQ(rules.plateStyles[0].form, 0);
    EXPECT_EQ(rules.plateStyles[0].style, 0);
    ASSERT_EQ(rules.fusionRules.size(), 1u);
    EXPECT_EQ(rules.fusionRules[0].firstName, "");
    EXPECT_EQ(rules.fusionRules[0].secondForm, -1);
    std::string out = "x";
    EXPECT_FALSE(CardDatabase::IsSameCharacter("Kid", 3, "Grown", -1, &out)); // no alias pair in the data
    EXPECT_EQ(out, "x");
}

TEST_F(CardRulesDataTest, SampleGameDataHoldsEveryRule) {
    ::Velk::Tools::GameDataWriter writer;
    ::Velk::Tools::AddSampleGameData(&writer);
    std::string text;
    std::string error;
    ASSERT_TRUE(writer.Build(&text, &error)) << error;
    InstallText(text);
    const CardRules& rules = CardRules::Get();
    for (const std::string& word : rules.specialTypeWords) {
        EXPECT_FALSE(word.empty());
    }
    EXPECT_FALSE(rules.closeCombatWord.empty());
    EXPECT_FALSE(rules.energyBlastWord.empty());
    EXPECT_EQ(rules.raceLabels.size(), 24u);
    EXPECT_FALSE(rules.giantBossName.empty());
    EXPECT_FALSE(rules.playerAvatarLabel.empty());
    EXPECT_FALSE(rules.fusedCharacterName.empty());
    EXPECT_FALSE(rules.fusedHalfName.empty());
    EXPECT_FALSE(rules.defaultMoveCharacter.empty());
    EXPECT_FALSE(rules.defaultMoveName.empty());
    EXPECT_EQ(rules.bosses.size(), 4u);
    ASSERT_EQ(rules.specialTypes.size(), 7u);
    const int32_t classes[] = {1, 2, 2, 3, 4, 4, 4};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(rules.specialTypes[i].typeClass, classes[i]);
        EXPECT_NE(rules.specialTypes[i].word, rules.specialTypeWords[7]); // the eighth word has no class
    }
    ASSERT_EQ(rules.plateStyles.size(), 21u);
    EXPECT_EQ(std::count_if(rules.plateStyles.begin(), rules.plateStyles.end(),
                            [](const CardPlateStyleEntry& entry) { return entry.style == 2; }),
              3);
    EXPECT_FALSE(rules.fusionRules.empty());
    EXPECT_FALSE(rules.aliasFirst.empty());
    EXPECT_FALSE(rules.aliasSecond.empty());
    // Every avatar model code is distinct, so the motion table keeps all its entries.
    std::string out;
    CardDatabase::GetMotionModelCode(rules.MakeAvatarModelCode(5, AvatarBody::Elite, 40), &out);
    EXPECT_EQ(out, rules.MakeAvatarModelCode(5, AvatarBody::Elite, 40));
    CardDatabase::GetMotionModelCode(rules.MakeAvatarModelCode(2, AvatarBody::Elite, 40), &out);
    EXPECT_EQ(out, rules.MakeAvatarModelCode(0, AvatarBody::Hero, 0));
}

} // namespace
} // namespace Vantor::Velk
