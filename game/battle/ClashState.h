#pragma once
// The record of the battle's clash that others read: the two duelists and their base levels, the
// per-side flags of the last clash (perfect, good stop, miracle, the demo's side status), player 1's
// run of lost clashes and the winner (0 none, 1 player 1, 2 player 2). One record for the program,
// cleared by Clear. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

struct BattleUnit;

class ClashState {
public:
    static constexpr int32_t kMaxLevel = 5;

    // The program's record.
    static ClashState& GetInstance();

    // Everything back to its start values.
    void Clear() { *this = ClashState{}; }
    // winner 0 and the six per-side flags 0 (a new clash).
    void ClearResult();

    // Levels 0..5 computed when the duelists are set.
    std::array<int32_t, 2> baseLevel{};
    std::array<BattleUnit*, 2> duelist{};
    // Player 1's clashes lost in a row after a real stop (side 1's counterpart stays 0).
    std::array<int32_t, 2> missStreak{};
    // The side's status (0 none): a side with a status does not swing.
    std::array<int32_t, 2> sideValue{};
    std::array<int32_t, 2> perfect{};
    std::array<int32_t, 2> goodStop{};
    std::array<int32_t, 2> miracle{};
    int32_t winner = 0;
    // 1 when side 0 is the attacking side of the clash.
    int32_t side0Attacks = 0;
};

// The value the clash reads of a unit: the base hit points when flag channel 33 is set (battle or
// round layer); else channel 24 of the round layer when 0 or more; else channel 20 of the three
// layers + the power swing + the base hit points, + the round layer's `extraChannel` when it is 0 or
// more.
int32_t ClashHitValue(const BattleUnit& unit, int32_t extraChannel = -1);
// Stores the side's duelist and logs "set %d %s\n" with the side and the card's name.
void SetClashDuelist(int32_t side, BattleUnit* unit);
// The duelists with their base levels (their hit values held within 0..5) and the attacking side.
void SetupClash(BattleUnit* unitA, BattleUnit* unitB, int32_t side0Attacks);

} // namespace Vantor::Velk
