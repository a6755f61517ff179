#pragma once
// Chooses and builds a card's team combo unit: a mark card always gets the mark; otherwise the card's
// unit series selects a table and the unit's name (the card's unit table row name, compared byte for
// byte) a row of it, which gives the effect class, its parameters and its cut-in. Series 201 holds the
// accessory units: "Ａｃｃ" followed by the name of any ordinary row builds that row's unit over the
// accessory membership. The names of the ordinary rows are game data (BattleGameData,
// "ComboUnitNames"). Keeps no state.

#include "game/battle/combo/ComboRecipes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace Vantor::Velk {

// One ordinary factory row: series, row number within the series, class, parameters in the class's
// order and the row's cut-in.
struct ComboFactoryRow {
    int16_t series = 0;
    int16_t row = 0;
    ComboClass cls = ComboClass::Count;
    std::array<double, ComboRecipe::kMaxParams> params{};
    uint8_t cutIn = 0;
};

class ComboUnitFactory {
public:
    static constexpr int32_t kAccessorySeries = 201;
    // The full-width "Acc" that starts every accessory unit name (9 bytes).
    static constexpr const char* kAccessoryPrefix = "\xEF\xBC\xA1\xEF\xBD\x83\xEF\xBD\x83";

    // The owner card's unit (the mark for a mark card), or null.
    static std::unique_ptr<ComboUnit> Create(const char* unitName, BattleUnit* owner);
    // The row of the series whose name is the unit name, built; null when none.
    static std::unique_ptr<ComboUnit> CreateForSeries(int32_t series, const char* unitName, BattleUnit* owner);
    // The 223 ordinary rows.
    static std::span<const ComboFactoryRow> Rows();
    // Whether the series has a table.
    static bool IsKnownSeries(int32_t series);
};

} // namespace Vantor::Velk
