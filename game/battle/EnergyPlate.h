#pragma once
// The energy plate of one team, as far as the battle's rules reach it: the stocks the team owns
// (0 to 10; special-move costs compare against them), the stocks lost through abilities and the
// flags that block gains and losses. Abilities change it by (channel, value, layer): add 8 stocks
// counting a loss, 9 stocks without counting; flag 10 blocks losses (battle or round layer), flag 12
// blocks gains (battle layer). Main thread only.

#include "game/battle/StatTarget.h"

#include <cstdint>

namespace Vantor::Velk {

class EnergyPlate : public StatTarget {
public:
    static constexpr int32_t kMaxStocks = 10;

    void AddInt(int32_t channel, int32_t value, StatLayer layer) override;
    void SetFlag(int32_t channel, bool on, StatLayer layer) override;
    // Adds (or with a negative count removes) stocks, within 0-10; a loss is refused while a no-loss
    // flag is set and a gain while the no-gain flag is set. With countLoss a loss adds to lostStocks.
    void AddStocks(int32_t count, int32_t countLoss);

    // -1 built, 0 intro running, 1 running (shown).
    int32_t state = -1;
    int32_t targetStocks = 0;
    int32_t lostStocks = 0;
    int32_t noLossBattle = 0;
    int32_t noLossRound = 0;
    int32_t noGain = 0;
};

} // namespace Vantor::Velk
