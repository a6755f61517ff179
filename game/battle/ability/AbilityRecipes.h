#pragma once
// The recipes of the ability series the framework builds itself: one table per series, in the order
// of the series' recipe list, built on first use. A recipe's key is its class name, followed by "#n"
// (n = 1, 2, ...) where the series lists several recipes of the class. Section "AbilityNames" of the
// game data pairs the names with these keys (AbilityNameTables). Main thread only.

#include "game/battle/ability/AbilityRecipeRegistry.h"

#include <string>
#include <vector>

namespace Vantor::Velk {

struct AbilityRecipe {
    std::string key;
    AbilityBuilder build;
};

namespace AbilityRecipes {

// The recipes of a series (empty for a series without a table here).
const std::vector<AbilityRecipe>& ForSeries(int32_t series);
// The recipe of a key in a series, or null.
const AbilityRecipe* Find(int32_t series, const std::string& key);

} // namespace AbilityRecipes

} // namespace Vantor::Velk
