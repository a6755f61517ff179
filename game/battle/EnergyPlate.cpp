#include "game/battle/EnergyPlate.h"

#include <algorithm>

namespace Vantor::Velk {

void EnergyPlate::AddInt(int32_t channel, int32_t value, StatLayer /*layer*/) {
    if (channel == 8) {
        AddStocks(value, 1);
    } else if (channel == 9) {
        AddStocks(value, 0);
    }
}

void EnergyPlate::SetFlag(int32_t channel, bool on, StatLayer layer) {
    const int32_t flag = on ? 1 : 0;
    if (channel == 10 && layer == StatLayer::Battle) {
        noLossBattle = flag;
    } else if (channel == 10 && layer == StatLayer::Round) {
        noLossRound = flag;
    } else if (channel == 12 && layer == StatLayer::Battle) {
        noGain = flag;
    }
}

void EnergyPlate::AddStocks(int32_t count, int32_t countLoss) {
    if ((count < 0 && (noLossRound != 0 || noLossBattle != 0)) || (count > 0 && noGain != 0) || count == 0) {
        return;
    }
    const int32_t before = targetStocks;
    targetStocks = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(targetStocks) + count, 0, kMaxStocks));
    if (count < 0 && countLoss != 0) {
        lostStocks += before - targetStocks;
    }
}

} // namespace Vantor::Velk
