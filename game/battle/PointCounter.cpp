#include "game/battle/PointCounter.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

namespace {
constexpr std::array<int32_t, 3> kPointCounterThresholds = {0, 2, 5};
} // namespace

void PointCounter::AddPoints(int32_t gain, int32_t kind) {
    total += gain;
    lastGain = gain;
    if (kind >= 0 && kind < kKinds) {
        kindSums[static_cast<size_t>(kind)] += gain;
    }
    if (levelLess != 0) {
        return;
    }
    level = 1;
    while (level < kTopLevel && total >= kPointCounterThresholds[static_cast<size_t>(level)]) {
        ++level;
    }
    progress = level == kTopLevel ? 3 : total - kPointCounterThresholds[static_cast<size_t>(level - 1)];
}

void PointDisplay::ShowPoints(int32_t gain, int32_t newLevel, int32_t icons, int32_t kind, int32_t relative) {
    relativePlacement = relative;
    soundKind = kind;
    busy = 1;
    shownGain = IsGainAnimationAlive() ? shownGain + gain : gain;
    iconCount = icons;
    gainFrames = kGainFrames;
    if (level < newLevel) {
        level = newLevel;
        timer = 0;
    }
}

void PointDisplay::Update() {
    ++updates;
    if (gainFrames > 0) {
        --gainFrames;
    }
    if (timer < 0) {
        return;
    }
    if (timer == kLevelUpEnd) {
        timer = -1;
        busy = 0;
        return;
    }
    ++timer;
}

} // namespace Vantor::Velk
