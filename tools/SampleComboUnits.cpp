#include "tools/SampleComboUnits.h"

#include <map>
#include <tuple>

namespace Velk::Tools {

const std::vector<std::pair<int, int>>& ComboUnitSeriesRows() {
    static const std::vector<std::pair<int, int>> rows = {{1, 23},  {2, 31},   {3, 24},  {4, 33},  {5, 9},  {6, 11},
                                                          {7, 4},   {8, 7},    {9, 16},  {10, 11}, {11, 5}, {12, 2},
                                                          {13, 2},  {14, 4},   {15, 13}, {16, 1},  {17, 5}, {18, 3},
                                                          {101, 2}, {102, 12}, {103, 2}, {104, 2}, {105, 1}};
    return rows;
}

std::string SampleComboUnitName(int series, int row) {
    return "仮連携" + std::to_string(series) + "-" + std::to_string(row);
}

const SampleComboNames& SampleComboUnitNames() {
    static const SampleComboNames names = [] {
        SampleComboNames made;
        for (int index = 0; index < 8; ++index) {
            made.excluded.push_back("仮除外" + std::to_string(index));
        }
        made.listed = "仮変化者";
        made.listedForms = {"仮変化者・壱", "仮変化者・弐"};
        for (int index = 0; index < 5; ++index) {
            made.transformed.push_back("仮変身者" + std::to_string(index));
            made.transformedForms.push_back("仮変身形" + std::to_string(index));
        }
        made.squad = {"仮隊員0", "仮隊員1", "仮隊員2", "仮隊員3", "仮隊員4"};
        made.squadAlternate = "仮隊員零";
        made.chosen = {"仮選抜0", "仮選抜1", "仮選抜2"};
        made.chosenAbility = "仮選抜技";
        // Each group names a unit of the sample tables (A also by whole names).
        made.music = {{'A', "仮連携1-1", true},   {'A', "仮連携1-2", true},   {'A', "仮連携1-3", true},
                      {'A', "仮連携2-1", false},  {'A', "仮連携2-2", false},  {'A', "仮連携2-3", false},
                      {'A', "仮連携2-4", false},  {'B', "仮連携3-", false},   {'C', "仮連携5-", false},
                      {'C', "仮連携6-", false},   {'D', "仮連携7-", false},   {'E', "仮連携8-", false},
                      {'E', "仮連携9-", false},   {'E', "仮連携10-", false},  {'E', "仮連携11-", false},
                      {'F', "仮連携12-", false},  {'G', "仮連携13-", false},  {'H', "仮連携14-", false},
                      {'H', "仮連携15-1", false}, {'H', "仮連携15-2", false}, {'H', "仮連携15-3", false},
                      {'H', "仮連携15-4", false}, {'H', "仮連携15-5", false}, {'I', "仮連携16-", false}};
        made.musicJ = "仮連携17-";
        made.musicK = "仮連携18-";
        return made;
    }();
    return names;
}

void AddComboUnitSections(GameDataWriter* writer) {
    for (const auto& [series, rows] : ComboUnitSeriesRows()) {
        for (int row = 1; row <= rows; ++row) {
            writer->Set("ComboUnitNames", std::to_string(series) + "." + std::to_string(row),
                        SampleComboUnitName(series, row));
        }
    }
    const SampleComboNames& names = SampleComboUnitNames();
    const std::string members = "ComboUnitMembers";
    for (size_t index = 0; index < names.excluded.size(); ++index) {
        writer->Set(members, "Excluded." + std::to_string(index) + ".Name", names.excluded[index]);
        writer->Set(members, "Excluded." + std::to_string(index) + ".Variants", "2, 3");
    }
    writer->Set(members, "Listed.Name", names.listed);
    writer->Set(members, "Listed.FormName.1", names.listedForms[0]);
    writer->Set(members, "Listed.FormName.2", names.listedForms[1]);
    for (size_t index = 0; index < names.transformed.size(); ++index) {
        const std::string key = "Transformed." + std::to_string(index);
        writer->Set(members, key + ".Name", names.transformed[index]);
        writer->Set(members, key + ".Variant", "1");
        writer->Set(members, key + ".FormName", names.transformedForms[index]);
    }
    const std::string fixed = "ComboUnitFixedNames";
    for (size_t index = 0; index < names.squad.size(); ++index) {
        writer->Set(fixed, "SquadBoost." + std::to_string(index), names.squad[index]);
    }
    writer->Set(fixed, "SquadBoost.Alternate", names.squadAlternate);
    for (size_t index = 0; index < names.chosen.size(); ++index) {
        writer->Set(fixed, "ChosenBoost." + std::to_string(index), names.chosen[index]);
    }
    writer->Set(fixed, "ChosenBoost.Ability", names.chosenAbility);
    std::map<char, int> counts;
    for (const auto& [group, text, equals] : names.music) {
        const std::string key = std::string(1, group) + "." + std::to_string(counts[group]++);
        writer->Set("UnitMusic", key + ".Text", text);
        if (equals) {
            writer->Set("UnitMusic", key + ".Equals", "1");
        }
    }
    writer->Set("UnitMusic", "J.Text", names.musicJ);
    writer->Set("UnitMusic", "K.Text", names.musicK);
}

} // namespace Velk::Tools
