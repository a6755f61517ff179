#pragma once
// The name lists of the ability series, read from section "AbilityNames" of the game-data file
// (GameData, format in game/resource/GameDataFile.h). The factory of a series compares an ability's
// name with its list in order; an entry is a name's 1-based position in its list.
//
// Section "AbilityNames":
//   <series>.<entry>      the name of entry 1, 2, ... of series 1-18, 20 (the accessory abilities)
//                         or 101-105; each list is read until the first missing entry number. Lists
//                         may hold equal names: the first one is found.
//   SupportEffect         the ability the summoned support app gets in slot 0
//   BonusBase.<n>         base names of the system bonus records: 1 hit points, 2 hero energy,
//                         3 miracle, 4 item bonus, 5 avatar level (the counts are appended to them in
//                         full-width digits)
//
// Built on first use from GameData::Get(); Reload rebuilds after the game data changed (tests, tools).
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct AbilityNameTables {
    static constexpr int32_t kBonusBaseCount = 5;

    static const AbilityNameTables& Get();
    static void Reload();

    // True for the series that have a factory: 1-18, 20 and 101-105.
    static bool HasFactory(int32_t series);
    // The 1-based entry of the first name of the series' list equal to the name byte for byte; 0 when
    // none (or for a series without a list).
    int32_t FindEntry(int32_t series, const std::string& name) const;
    // The series' list (empty for a series without one).
    const std::vector<std::string>& GetList(int32_t series) const;

    std::map<int32_t, std::vector<std::string>> lists;
    std::string supportEffectName;
    std::vector<std::string> bonusBaseNames = std::vector<std::string>(kBonusBaseCount);
};

} // namespace Vantor::Velk
