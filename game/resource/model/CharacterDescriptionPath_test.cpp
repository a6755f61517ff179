#include "game/resource/model/CharacterDescriptionPath.h"

#include "game/resource/GameData.h"
#include "game/resource/model/ModelCodesTestData.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(CharacterDescriptionPathTest, PathsAndSuffixes) {
    const struct {
        const char* code;
        int32_t variant;
        int32_t type;
        const char* path;
    } cases[] = {
        {"ABC", 1, 0, "resource/form/character/ABC/ABC_C01_T00.xml"},
        {"ABC", 255, -1, "resource/form/character/ABC/ABC_CFF.xml"},
        {"ABC", 256, 10, "resource/form/character/ABC/ABC_T0A.xml"},
        {"ABC", -1, -1, "resource/form/character/ABC/ABC.xml"},
        {"", -1, -1, "resource/form/character//.xml"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CharacterDescriptionPath(test.code, test.variant, test.type), test.path)
            << test.code << " " << test.variant << " " << test.type;
    }
    EXPECT_EQ(CharacterVariantSuffix(0, 0), "_C00");
    EXPECT_EQ(CharacterVariantSuffix(171, 1), "_TAB");
    EXPECT_EQ(CharacterVariantSuffix(171, 2), "_CAB"); // any kind but 1 is the C suffix
    EXPECT_EQ(CharacterVariantSuffix(256, 1), "");
    EXPECT_EQ(CharacterVariantSuffix(-1, 0), "");
}

TEST(CharacterDescriptionPathTest, HeroSwitchCodesAndSpritePairsComeFromTheGameData) {
    std::string error;
    ASSERT_TRUE(Testing::InstallTestModelCodes(&error)) << error;
    const std::array<std::string, 10>& codes = HeroSwitchCodes();
    EXPECT_EQ(codes[0], "Qaa");
    EXPECT_EQ(codes[7], ""); // missing key
    EXPECT_EQ(codes[9], "qjj");
    const std::array<SpriteCodePair, 7>& pairs = SpriteCodePairs();
    const char* models[] = {"mgh", "mfh", "mnb", "mmh", "mkh", "mdh", "mjh"};
    const char* characters[] = {"qbb", "qdd", "qcc", "qgg", "qff", "", "qee"};
    for (size_t index = 0; index < pairs.size(); ++index) {
        EXPECT_EQ(pairs[index].modelCode, models[index]) << index;
        EXPECT_EQ(pairs[index].characterCode, characters[index]) << index;
    }
    // Built once: later game data changes nothing.
    GameData::Install(GameDataFile());
    EXPECT_EQ(HeroSwitchCodes()[0], "Qaa");
    GameData::Reset();
}

} // namespace
} // namespace Vantor::Velk
