#include "game/data/StartupTables.h"

#include "game/data/CardRules.h"
#include "game/resource/GameData.h"

#include <cctype>

namespace Vantor::Velk {

namespace {

constexpr const char* kFixedPaths[StartupTables::kCardRegistMotion] = {
    "resource/form/scene/motion/cmn/chara_mtn_ftwk.xml",
    "resource/form/scene/motion/cmn/chara_mtn_move_front.xml",
    "resource/form/scene/motion/cmn/chara_mtn_move_back.xml",
    "resource/form/scene/motion/cmn/chara_mtn_move_left.xml",
    "resource/form/scene/motion/cmn/chara_mtn_move_right.xml",
    "resource/form/scene/menu/card_regist/card_regist_chr_transfer.xml",
    "resource/form/scene/menu/character/menu_mtn_hello1.xml",
    "resource/form/scene/menu/character/menu_mtn_ftwk1.xml",
    "resource/form/scene/menu/character/menu_mtn_to_arm1.xml",
    "resource/form/scene/menu/character/menu_mtn_arm1.xml",
    "resource/form/scene/menu/character/menu_mtn_to_waist1.xml",
    "resource/form/scene/menu/character/menu_mtn_to_gut1.xml",
    "resource/form/scene/menu/character/menu_mtn_gut.xml",
    "resource/form/scene/menu/character/menu_mtn_to_bye.xml",
    "resource/form/scene/menu/character/menu_mtn_bye.xml",
    "resource/form/scene/menu/character/battle_app/menu_mtn_start00.xml",
    "resource/form/scene/menu/character/battle_app/menu_mtn_start01.xml",
    "resource/form/scene/menu/character/battle_app/menu_mtn_start02.xml",
    "resource/form/scene/menu/card_regist/chara_mtn_appear_1.xml",
    "resource/form/scene/menu/card_regist/chara_mtn_appear_2.xml",
    "resource/form/scene/motion/cmn/chara_mtn_tired.xml",
    "resource/form/scene/motion/cmn/chara_mtn_sky_supporter.xml",
    "resource/form/scene/menu/battle_stadium/battle_stadium_ability.xml",
    "resource/form/scene/menu/battle_stadium/battle_stadium_lose.xml",
    "resource/form/scene/motion/cmn/chara_mtn_appeal.xml",
    "resource/form/scene/motion/cmn/chara_mtn_ability.xml",
    "resource/mox7/form/scene/motion/menu_mtn_3vs3_L01.xml",
    "resource/mox7/form/scene/motion/menu_mtn_3vs3_L02.xml",
    "resource/mox7/form/scene/motion/menu_mtn_3vs3_L03.xml",
    "resource/mox7/form/scene/motion/menu_mtn_3vs3_R01.xml",
    "resource/mox7/form/scene/motion/menu_mtn_3vs3_R02.xml",
    "resource/mox7/form/scene/motion/menu_mtn_3vs3_R03.xml",
};

} // namespace

std::array<std::string, 8> StartupTables::ModelCodes() {
    const CardRules& rules = CardRules::Get();
    std::array<std::string, 8> codes;
    for (size_t race = 0; race < codes.size(); ++race) {
        codes[race] = rules.modelFixed + rules.modelRaceLetters[race] + "H";
    }
    return codes;
}

std::vector<std::string> StartupTables::MenuMotionPaths() {
    std::vector<std::string> list(std::begin(kFixedPaths), std::end(kFixedPaths));
    const char* code = GameData::Get().FindText(kSettingsSection, kCardRegistCodeKey);
    std::string lower = code != nullptr ? code : "";
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    list.push_back("resource/form/scene/menu/card_regist/card_regist_chr_" + lower + ".xml");
    return list;
}

std::string StartupTables::MenuMotionPath(int32_t index) {
    const std::vector<std::string> paths = MenuMotionPaths();
    return index >= 0 && index < static_cast<int32_t>(paths.size()) ? paths[static_cast<size_t>(index)] : "";
}

BattleList& BattleList::GetInstance() {
    static BattleList list;
    return list;
}

} // namespace Vantor::Velk
