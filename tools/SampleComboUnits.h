#pragma once
// Writes the team combo units' game-data sections (game/battle/BattleGameData.h: "ComboUnitNames",
// "ComboUnitMembers", "ComboUnitFixedNames", "UnitMusic") with invented names. Tests and the sample
// data share it.

#include "tools/GameDataWriter.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Velk::Tools {

// (series, row count) of the ordinary unit series, in order.
const std::vector<std::pair<int, int>>& ComboUnitSeriesRows();
// The invented unit table name of an ordinary row.
std::string SampleComboUnitName(int series, int row);

// The invented names of the member rules and fixed lists.
struct SampleComboNames {
    std::vector<std::string> excluded;    // 8 characters, refused in variants 2 and 3
    std::string listed;                   // the listed character
    std::vector<std::string> listedForms; // its two form names
    std::vector<std::string> transformed; // 5 characters (variant 1) with the form names below
    std::vector<std::string> transformedForms;
    std::vector<std::string> squad; // 5 names
    std::string squadAlternate;
    std::vector<std::string> chosen; // 3 names
    std::string chosenAbility;
    // The music texts of groups A..I (group, text, equals), then texts J and K.
    std::vector<std::tuple<char, std::string, bool>> music;
    std::string musicJ;
    std::string musicK;
};
const SampleComboNames& SampleComboUnitNames();

void AddComboUnitSections(GameDataWriter* writer);

} // namespace Velk::Tools
