#pragma once
// The fixed tables the player data code keeps for the whole run: the race model codes (body column
// "H"), the 33 menu motion form paths the menu character code reads by index, and the battle list
// that the battle code clears when it sets up its battle state. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

class StartupTables {
public:
    static constexpr int32_t kMotionPathCount = 33;
    // The card registration form of one character, last entry of the motion paths.
    static constexpr int32_t kCardRegistMotion = 32;
    // The game-data setting (section "StartupTables") with that character's code.
    static constexpr const char* kSettingsSection = "StartupTables";
    static constexpr const char* kCardRegistCodeKey = "CardRegistCharacterCode";

    // The eight character codes of the races in race order for body column "H": the game data's
    // fixed first letter, the race letter and "H".
    static std::array<std::string, 8> ModelCodes();
    // The motion paths in their order; entry 32 is "resource/form/scene/menu/card_regist/" +
    // "card_regist_chr_" + the game data's character code in lower case + ".xml".
    static std::vector<std::string> MenuMotionPaths();
    // The path at index 0..32; empty outside.
    static std::string MenuMotionPath(int32_t index);
};

// Up to eight entries of three values with their count; all zero at start and emptied again when a
// battle begins (BattleManager::Begin).
struct BattleList {
    static constexpr int32_t kCapacity = 8;
    std::array<std::array<int32_t, 3>, kCapacity> entries{};
    int32_t count = 0;

    static BattleList& GetInstance();
    void Clear() { *this = BattleList{}; }
};

} // namespace Vantor::Velk
