#include "game/resource/layout/LayoutNameDictionary.h"

#include "engine/core/Log.h"

#include <iterator>
#include <string>

namespace Vantor::Velk {

namespace {

LayoutNameDictionary* g_layoutNameDictionary = nullptr;

// Placeholder for a name the table does not know (nothing in the game reads it): built from the key it
// is listed under and its index there, so that every key keeps its count.
std::string PlaceholderName(const char* key, int32_t index) {
    return std::string(key) + "_" + std::to_string(index);
}

// ---- package groups: layout file names by index (null: a placeholder) ----

constexpr const char* kBattleLayouts[] = {
    "BT_TCA_SYS",
    "BT_CHARA_ACCE",
    "BT_CHARA_FACE",
    "BT_CMN_ROUND",
    "BT_CMN_HP",
    "BT_HUD",
    "BT_FLD_HUD",
    "BT_CMN_ANA",
    "BT_TCA_APP",
    "BT_TCA_VCARD",
    "BT_TUTORIAL",
    "BT_DAMAGE",
    "BT_SAKUSEN",
    "BT_KOUKA_CMN",
    "BT_KOUKA_UNIT",
    "BT_HATUDO_ANA",
    "BT_FIRSTDEMO",
    "BT_SCORE",
    "BT_KOUKA_CMN_PLUS",
    "BT_CHARGEIMPACT",
    "BT_MINIGAME_CA",
    "BT_FADE",
    "BT_FADE_DEMO",
    "BT_RESULT",
    "BT_CAA_CHANGE",
    "BT_CAA_CMN",
    "BT_CAA_BURST",
    "BT_CAA_LOCKON",
    "BT_SYS",
    "BT_CAA_GATTAI",
    "BT_BATTLE",
    "BT_CAA_SCENE",
    "BT_RUSH",
    "BT_FLD_SCENE",
    "BT_SAKUSEN_SKY",
    "BT_CAA_WYRM",
    nullptr, // 36: the large cut-in of a technique card action
    nullptr, // 37: its power-charge layout
    nullptr, // 38: the cut-in of a technique card action
    nullptr, // 39: the two-player beam clash of that technique
    "BT_CAA_METEOR",
    "BT_CAA_MIND",
    "BT_CI_BBD",
    "BT_CAA_TIME",
    "BT_CAA_TIME_HATSUDO",
    "BT_CAA_TRIPLE",
    "BT_CAA_Z",
    "BT_CAPSULE_MODE",
    nullptr, // 48: one character's transformation gauge
    "BT_DOUBLE_MODE",
    "BT_KIDAN_BURST",
    "BT_TAA_OMEGA",
};
constexpr const char* kCommonLayouts[] = {"CMN_TIMER",  "CMN_YN",        "LOADING",
                                          "CMN_BUTTON", "CMN_TOUCH_EFF", "CMN_AVA_TIMER"};
constexpr const char* kDebugLayouts[] = {"DEBUG_HUD"};
constexpr const char* kMenuLayouts[] = {
    "MN_CMN_BG",
    "MN_TITLE",
    "MN_BYEBYE",
    "MN_FADE",
    "MN_MODE",
    "MN_MODE_ANA",
    "MN_SCAN_FACE",
    "MN_SCAN_CMN",
    "MN_TCA_SYS",
    "MN_CMN_FLD",
    "MN_AVA_WINDOW",
    "MN_AVA_HEADER",
    "MN_AVA_SOUSA",
    "MN_AVA_BG",
    "MN_AVA_CAPTION",
    "MN_AVA_SYUZOKU",
    nullptr, // 16: the wish-granting wyrm's demo text
    "MN_AVA_NAMEENTRY",
    "MN_AVA_UP",
    "MN_AVA_STATUS",
    "MN_AGE_HEADER",
    "MN_AGE_SELECT",
    "MN_AGE_UP",
    "MN_AGE_UP_INFO",
    "MN_QVM_MISSION",
    "MN_MISSION_HEADER",
};

static_assert(std::size(kBattleLayouts) == 52 && std::size(kCommonLayouts) == 6 && std::size(kDebugLayouts) == 1 &&
              std::size(kMenuLayouts) == 26);

struct LayoutGroup {
    const char* layoutsKey;  // "_EMS": the layout files
    const char* texturesKey; // "_EMB": their texture files, the same names with "_TEX"
    const char* const* names;
    int32_t count;
};

template <size_t N>
constexpr LayoutGroup MakeGroup(const char* layouts, const char* textures, const char* const (&names)[N]) {
    return {layouts, textures, names, static_cast<int32_t>(N)};
}

constexpr LayoutGroup kLayoutGroups[] = {
    MakeGroup("BATTLE_EMS", "BATTLE_EMB", kBattleLayouts),
    MakeGroup("COMMON_EMS", "COMMON_EMB", kCommonLayouts),
    MakeGroup("DEBUG_EMS", "DEBUG_EMB", kDebugLayouts),
    MakeGroup("MENU_EMS", "MENU_EMB", kMenuLayouts),
};

std::string GroupLayoutName(const LayoutGroup& group, int32_t index) {
    const char* name = group.names[index];
    return name != nullptr ? std::string(name) : PlaceholderName(group.layoutsKey, index);
}

// ---- scene names by layout file ----

constexpr const char* kBattleFadeScenes[] = {"FADE_IN", "FADE_OUT", "FADE_IN_WHITE", "FADE_OUT_WHITE"};
constexpr const char* kBattleFadeDemoScenes[] = {"FADE_IN_WHITE", "FADE_WAIT_WHITE", "FADE_OUT_WHITE"};
constexpr const char* kMenuFadeScenes[] = {"FADE_IN",        "FADE_OUT",        "FADE_IN_WHITE",
                                           "FADE_OUT_WHITE", "FADE_WARP_START", "FADE_WARP"};
constexpr const char* kTimerScenes[] = {"TIMER_BACK",
                                        "TIMER_FIGURE_10",
                                        "TIMER_FIGURE_01",
                                        "TIMER_FIGURE_01_C",
                                        "TIMER_FIGURE_DANGER_L",
                                        "TIMER_FIGURE_DANGER_S",
                                        "TIMEOUT"};
constexpr const char* kButtonScenes[] = {"BUTTON",        "BUTTON_SKIP",   "BUTTON_DEMO_SKIP",
                                         "BUTTON_UNIT_0", "BUTTON_UNIT_1", "BUTTON_UNIT_2",
                                         "BUTTON_UNIT_3", "BUTTON_UNIT_4", "BUTTON_UNIT_5"};
constexpr const char* kYesNoScenes[] = {"NULL_Y", "NULL_N"};
constexpr const char* kResultScenes[] = {"WIN", "LOSE", "CLEAR"};
constexpr const char* kLoadingScenes[] = {"LOADING"};

// One layout file of the scene map: its name (null: the placeholder of placeholderKey and
// placeholderIndex), its number of scenes and their names (null: placeholders).
struct SceneFile {
    const char* name;
    int32_t count;
    const char* const* scenes;
    const char* placeholderKey = nullptr;
    int32_t placeholderIndex = 0;
};

// A layout file whose scene names are all known.
template <size_t N> constexpr SceneFile Named(const char* name, const char* const (&scenes)[N]) {
    return {name, static_cast<int32_t>(N), scenes};
}

// In registration order.
constexpr SceneFile kSceneFiles[] = {
    {"BT_BATTLE", 36, nullptr},
    {"BT_CAA_BURST", 18, nullptr},
    {"BT_CAA_CHANGE", 17, nullptr},
    {"BT_CAA_CMN", 41, nullptr},
    {"BT_CAA_WYRM", 37, nullptr},
    {"BT_CAA_GATTAI", 1, nullptr},
    {nullptr, 29, nullptr, "BATTLE_EMS", 36},
    {nullptr, 7, nullptr, "BATTLE_EMS", 37},
    {nullptr, 50, nullptr, "BATTLE_EMS", 38},
    {"BT_CAA_LOCKON", 3, nullptr},
    {"BT_CAA_METEOR", 32, nullptr},
    {"BT_CAA_MIND", 32, nullptr},
    {"BT_CAA_SCENE", 1, nullptr},
    {"BT_CAA_TIME", 45, nullptr},
    {"BT_CAA_TIME_HATSUDO", 25, nullptr},
    {"BT_CAA_TRIPLE", 63, nullptr},
    {"BT_CAA_Z", 3, nullptr},
    {"BT_CAPSULE_MODE", 49, nullptr},
    {nullptr, 16, nullptr, "BATTLE_EMS", 48},
    {"BT_CHARA_ACCE", 31, nullptr},
    {"BT_CHARA_FACE", 87, nullptr},
    {"BT_CHARGEIMPACT", 30, nullptr},
    {"BT_CI_BBD", 25, nullptr},
    {"BT_CMN_ANA", 9, nullptr},
    {"BT_CMN_HP", 18, nullptr},
    {"BT_CMN_ROUND", 1, nullptr},
    {"BT_DAMAGE", 6, nullptr},
    {"BT_DOUBLE_MODE", 69, nullptr},
    Named("BT_FADE", kBattleFadeScenes),
    Named("BT_FADE_DEMO", kBattleFadeDemoScenes),
    {"BT_FIRSTDEMO", 17, nullptr},
    {"BT_FLD_HUD", 21, nullptr},
    {"BT_FLD_SCENE", 10, nullptr},
    {"BT_HATUDO_ANA", 21, nullptr},
    {"BT_HUD", 4, nullptr},
    {nullptr, 19, nullptr, "BATTLE_EMS", 39},
    {"BT_KIDAN_BURST", 34, nullptr},
    {"BT_KOUKA_CMN", 4, nullptr},
    {"BT_KOUKA_CMN_PLUS", 2, nullptr},
    {"BT_KOUKA_UNIT", 15, nullptr},
    {"BT_MINIGAME_CA", 15, nullptr},
    Named("BT_RESULT", kResultScenes),
    {"BT_RUSH", 10, nullptr},
    {"BT_SAKUSEN", 31, nullptr},
    {"BT_SAKUSEN_SKY", 17, nullptr},
    {"BT_SCORE", 26, nullptr},
    {"BT_SYS", 1, nullptr},
    {"BT_TCA_APP", 23, nullptr},
    {"BT_TCA_SYS", 51, nullptr},
    {"BT_TCA_VCARD", 3, nullptr},
    {"BT_TUTORIAL", 15, nullptr},
    {"BT_TAA_OMEGA", 11, nullptr},
    {"CHA_BT_CMN", 29, nullptr},
    {"CHA_MN_CMN", 5, nullptr},
    Named("CMN_BUTTON", kButtonScenes),
    Named("CMN_TIMER", kTimerScenes),
    {"CMN_TOUCH_EFF", 2, nullptr},
    Named("CMN_YN", kYesNoScenes),
    {"DEMO_DMGUP", 1, nullptr},
    {"MN_AGE_HEADER", 1, nullptr},
    {"MN_AGE_SELECT", 12, nullptr},
    {"MN_AGE_UP", 2, nullptr},
    {"MN_AGE_UP_INFO", 12, nullptr},
    {"MN_AVA_BG", 2, nullptr},
    {"MN_AVA_CAPTION", 2, nullptr},
    {"MN_AVA_HEADER", 1, nullptr},
    {"MN_AVA_NAMEENTRY", 9, nullptr},
    {"MN_AVA_SOUSA", 2, nullptr},
    {"MN_AVA_STATUS", 32, nullptr},
    {"MN_AVA_SYUZOKU", 6, nullptr},
    {nullptr, 5, nullptr, "MENU_EMS", 16},
    Named("CMN_AVA_TIMER", kTimerScenes),
    {"DEBUG_HUD", 2, nullptr},
    Named("LOADING", kLoadingScenes),
    {"MN_AVA_UP", 4, nullptr},
    {"MN_AVA_WINDOW", 12, nullptr},
    {nullptr, 5, nullptr, "SCENE_FILES", 76}, // not in any package group
    {"MN_BYEBYE", 7, nullptr},
    {"MN_CAUTION", 1, nullptr},
    {"MN_CMN_BG", 2, nullptr},
    {"MN_CMN_FLD", 1, nullptr},
    {"MN_CMN_MESWND", 5, nullptr},
    {"MN_CMN_SOUSA", 3, nullptr},
    {"MN_CMN_UP", 4, nullptr},
    {"MN_CMN_WINDOW", 2, nullptr},
    Named("MN_FADE", kMenuFadeScenes),
    {"MN_QVM_MISSION", 62, nullptr},
    {"MN_MENU", 24, nullptr},
    {"MN_MISSION_HEADER", 1, nullptr},
    {"MN_MODE", 6, nullptr},
    {"MN_MODE_ANA", 2, nullptr},
    {"MN_RANKING", 11, nullptr},
    {"MN_RESULT", 28, nullptr},
    {"MN_RESULT_CHARA", 9, nullptr},
    {"MN_RESULT_STATUS", 36, nullptr},
    {"MN_SCAN_AVT", 17, nullptr},
    {"MN_SCAN_CMN", 19, nullptr},
    {"MN_SCAN_FACE", 5, nullptr},
    {"MN_TCA_SYS", 4, nullptr},
    {"MN_VEXIL_ERROR", 1, nullptr},
    {"MN_VEXIL_LEAGUE", 30, nullptr},
    {"MN_VEXIL_MAIN", 101, nullptr},
    {"MN_VEXIL_MAP", 28, nullptr},
    {"MN_VEXIL_RANK", 16, nullptr},
    {"MN_TITLE", 2, nullptr},
    {"TEST_HUD", 16, nullptr},
    {"TEST_HUD_ENE", 12, nullptr},
};

static_assert(std::size(kSceneFiles) == 107);

void RegisterNames(LayoutNameDictionary::NameMap& map, const std::string& key, int32_t index, std::string name) {
    map[key][index] = std::move(name);
}

} // namespace

LayoutNameDictionary* LayoutNameDictionary::GetInstance() {
    return g_layoutNameDictionary;
}

void LayoutNameDictionary::SetInstance(LayoutNameDictionary* dictionary) {
    g_layoutNameDictionary = dictionary;
}

void LayoutNameDictionary::DeleteInstance() {
    LayoutNameDictionary* dictionary = g_layoutNameDictionary;
    g_layoutNameDictionary = nullptr;
    delete dictionary;
}

void RegisterLayoutNames() {
    LayoutNameDictionary* dictionary = LayoutNameDictionary::GetInstance();
    if (dictionary == nullptr) {
        dictionary = new LayoutNameDictionary();
        if (dictionary == nullptr) {
            LogPrint("Layout", "the layout name dictionary could not be allocated");
            return;
        }
        LayoutNameDictionary::SetInstance(dictionary);
    }
    for (const LayoutGroup& group : kLayoutGroups) {
        for (int32_t i = 0; i < group.count; ++i) {
            RegisterNames(dictionary->layoutFiles, group.layoutsKey, i, GroupLayoutName(group, i));
        }
        for (int32_t i = 0; i < group.count; ++i) {
            RegisterNames(dictionary->layoutFiles, group.texturesKey, i, GroupLayoutName(group, i) + "_TEX");
        }
    }
    for (const SceneFile& file : kSceneFiles) {
        const std::string key =
            file.name != nullptr ? std::string(file.name) : PlaceholderName(file.placeholderKey, file.placeholderIndex);
        for (int32_t i = 0; i < file.count; ++i) {
            RegisterNames(dictionary->sceneNames, key, i,
                          file.scenes != nullptr ? std::string(file.scenes[i]) : PlaceholderName(key.c_str(), i));
        }
    }
}

} // namespace Vantor::Velk
