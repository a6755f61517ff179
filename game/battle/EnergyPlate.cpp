#include "game/battle/EnergyPlate.h"

#include "game/battle/BattleContext.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

// 1/30 and 1/13 in single precision.
constexpr float kEnergyGaugePerPoint = 0.033333335f;
constexpr float kEnergyGaugeStepFactor = 0.07692308f;

int32_t EnergyClampStocks(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, EnergyPlate::kMaxStocks));
}

} // namespace

EnergyPlate::EnergyPlate(int32_t plateSide, const EnergyTeamPoints* team) : side(plateSide), m_team(team) {}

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

void EnergyPlate::Setup() {
    state = 0;
}

void EnergyPlate::Update() {
    if (state == 0) {
        // The intro has no animation to wait for here.
        figureMode = kFigureZero;
        CountStep();
        state = 1;
    } else if (state == 1) {
        CountStep();
        if (gaugeStep != 0.0f) {
            GaugeStep();
        }
        LampStep();
    }
    if (flashLeft > 0) {
        --flashLeft;
    }
}

void EnergyPlate::SetPoints(int32_t points, int32_t force, int32_t animate) {
    int32_t target = 0;
    if (pointCap == -1) {
        target = std::max(points, 0);
    } else {
        const int32_t carried = m_team != nullptr ? m_team->carried : 0;
        target = points < carried
                     ? carried
                     : SaturateToInt32(int64_t{carried} + std::min<int64_t>(int64_t{points} - carried, pointCap));
    }
    if ((flags & kCommitted) != 0 && force != 1) {
        return;
    }
    const bool changed = target != targetPoints;
    if (changed) {
        targetPoints = target;
        countStep = SaturateToInt32((int64_t{targetPoints} - countedPoints) / kCountFrames);
    }
    if (animate == 0) {
        bankedPoints = targetPoints;
        return;
    }
    const int64_t progress = int64_t{remainder} - bankedPoints + targetPoints;
    if (changed) {
        gaugeTarget = static_cast<float>(progress) * kEnergyGaugePerPoint;
        gaugeStep = (gaugeTarget - gaugeValue) * kEnergyGaugeStepFactor;
    }
    int64_t gained = progress / kPointsPerStock;
    if (m_team != nullptr && m_team->noGain != 0) {
        gained = 0;
    }
    if (m_team != nullptr && m_team->gainLimit > 0) {
        gained = std::min<int64_t>(gained, m_team->gainLimit);
    }
    targetStocks = EnergyClampStocks(int64_t{baseStocks} + gained);
}

void EnergyPlate::GainPoints(int32_t points, int32_t animate) {
    SetPoints(SaturateToInt32(int64_t{targetPoints} + points), 1, animate);
    SetCommitted(1);
}

void EnergyPlate::SetCommitted(int32_t commit) {
    if (commit != 1) {
        flags &= ~kCommitted;
        return;
    }
    flags |= kCommitted;
    baseStocks = targetStocks;
    const int64_t carried = int64_t{remainder} + targetPoints - bankedPoints;
    remainder = static_cast<int32_t>(((carried % kPointsPerStock) + kPointsPerStock) % kPointsPerStock);
    bankedPoints = targetPoints;
    SyncLamps();
    shownFigure = ComputeFigure();
}

int32_t EnergyPlate::GetPoints(bool clamp) const {
    const int64_t carried = m_team != nullptr ? m_team->carried : 0;
    const int64_t extra = m_team != nullptr ? m_team->extra : 0;
    int64_t above = int64_t{bonusPoints} + countedPoints + extra - carried;
    if (pointCap >= 0) {
        above = std::min<int64_t>(pointCap, above);
    }
    int64_t points = carried + above;
    if (clamp) {
        points = std::clamp<int64_t>(points, 0, kFigureLimit);
    }
    return SaturateToInt32(points);
}

int32_t EnergyPlate::ComputeFigure() const {
    switch (figureMode) {
    case kFigureZero:
        return 0;
    case kFigureRandom: {
        BattleContext* context = GetBattleContext();
        if (context == nullptr) {
            return 0;
        }
        // Leading digit 1-9, then four more digits, ones first.
        int32_t value = static_cast<int32_t>(context->random.NextUInt() % 9u + 1u) * 10000;
        int32_t unit = 1;
        for (int32_t digit = 0; digit < 4; ++digit) {
            value += static_cast<int32_t>(context->random.NextUInt() % 10u) * unit;
            unit *= 10;
        }
        return value;
    }
    case kFigureMasked:
        return -1;
    default:
        return std::clamp(GetPoints(true), 0, kFigureLimit);
    }
}

void EnergyPlate::CountStep() {
    countedPoints = SaturateToInt32(int64_t{countedPoints} + countStep);
    const bool landed = (countStep > 0 && countedPoints >= targetPoints) ||
                        (countStep < 0 && countedPoints <= targetPoints);
    // A difference below 13 points gives a step of 0: the figure lands on its target at once.
    if (landed || (countStep == 0 && countedPoints != targetPoints)) {
        countedPoints = targetPoints;
        countStep = 0;
    }
    // The count runs in the team's job: scrambled digits are drawn by the drawing side only, so the
    // two teams never draw from the battle's generator at once.
    if (figureMode != kFigureRandom) {
        shownFigure = ComputeFigure();
    }
}

void EnergyPlate::GaugeStep() {
    gaugeValue += gaugeStep;
    if ((gaugeStep > 0.0f && gaugeValue >= gaugeTarget) || (gaugeStep < 0.0f && gaugeValue <= gaugeTarget)) {
        gaugeValue = gaugeTarget;
        gaugeStep = 0.0f;
    }
    gaugeFrame = static_cast<int32_t>(static_cast<int64_t>(gaugeValue) % 100);
}

void EnergyPlate::LampStep() {
    // One lamp a frame (the lamp animation is the drawing side's).
    if (shownStocks < targetStocks) {
        ++shownStocks;
    } else if (shownStocks > targetStocks) {
        --shownStocks;
    }
}

void EnergyPlate::SyncLamps() {
    targetStocks = EnergyClampStocks(targetStocks);
    shownStocks = targetStocks;
}

void EnergyPlate::AddStocks(int32_t count, int32_t countLoss) {
    if ((count < 0 && (noLossRound != 0 || noLossBattle != 0)) || (count > 0 && noGain != 0) || count == 0) {
        return;
    }
    const int32_t before = shownStocks;
    if (count < 0) {
        shownStocks = static_cast<int32_t>(std::max<int64_t>(int64_t{shownStocks} + count, 0));
    } else {
        shownStocks = static_cast<int32_t>(std::min<int64_t>(int64_t{shownStocks} + count, kMaxStocks));
    }
    const int32_t moved = shownStocks - before;
    if (count < 0 && countLoss != 0) {
        lostStocks = SaturateToInt32(int64_t{lostStocks} - moved);
    }
    targetStocks = EnergyClampStocks(int64_t{targetStocks} + moved);
    baseStocks = EnergyClampStocks(int64_t{baseStocks} + moved);
    if (visible != 0) {
        flashLeft = kFlashFrames;
    }
}

void EnergyPlate::SpendStocks(int32_t n) {
    targetStocks = EnergyClampStocks(std::max<int64_t>(int64_t{shownStocks} - n, 0));
    shownStocks = targetStocks;
    baseStocks = targetStocks;
    previewCount = 0;
}

void EnergyPlate::PreviewCost(int32_t n) {
    previewCount = n;
}

void EnergyPlate::ClearPreview() {
    previewCount = 0;
}

void EnergyPlate::SetVisible(int32_t on) {
    visible = on;
    if (on != 0) {
        shownFigure = ComputeFigure();
    }
}

} // namespace Vantor::Velk
