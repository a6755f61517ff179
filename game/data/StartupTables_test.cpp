#include "game/data/StartupTables.h"

#include "game/data/CardRules.h"
#include "game/resource/GameData.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(StartupTables, MotionPathsEndWithTheCardRegistrationFormOfTheDataCharacter) {
    GameDataFile data;
    ASSERT_TRUE(data.Parse("[StartupTables]\nCardRegistCharacterCode = QhC\n[CardRules]\nAvatarModel.Fixed = x\n"
                           "AvatarModel.Race.0 = a\nAvatarModel.Race.7 = h\n"));
    GameData::Install(std::move(data));
    CardRules::Reload();
    const std::vector<std::string> paths = StartupTables::MenuMotionPaths();
    ASSERT_EQ(paths.size(), 33u);
    EXPECT_EQ(paths[0], "resource/form/scene/motion/cmn/chara_mtn_ftwk.xml");
    EXPECT_EQ(paths[5], "resource/form/scene/menu/card_regist/card_regist_chr_transfer.xml");
    EXPECT_EQ(paths[31], "resource/mox7/form/scene/motion/menu_mtn_3vs3_R03.xml");
    EXPECT_EQ(paths[32], "resource/form/scene/menu/card_regist/card_regist_chr_qhc.xml");
    EXPECT_EQ(StartupTables::MenuMotionPath(32), paths[32]);
    EXPECT_EQ(StartupTables::MenuMotionPath(33), "");
    EXPECT_EQ(StartupTables::MenuMotionPath(-1), "");
    const std::array<std::string, 8> codes = StartupTables::ModelCodes();
    EXPECT_EQ(codes[0], "xaH");
    EXPECT_EQ(codes[7], "xhH");
    GameData::Install(GameDataFile());
    CardRules::Reload();
    GameData::Reset();
}

TEST(StartupTables, TheBattleListStartsEmptyAndClears) {
    BattleList& list = BattleList::GetInstance();
    list.entries[7] = {1, 2, 3};
    list.count = 8;
    list.Clear();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.entries[7][2], 0);
}

} // namespace
} // namespace Vantor::Velk
