#include "game/battle/demo/DamageFigure.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/PointCounter.h"
#include "game/resource/layout/LayoutAnimManager.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kBattleSheet = 0;
constexpr int32_t kAwardThreshold = 9999;
constexpr int32_t kPointThreshold = 5000;
constexpr int32_t kMaxExactDigits = 5;

LayoutAnimHandle CreateFigureAnim(int32_t scene) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr ? manager->Create(0, kBattleSheet, DamageFigure::kLayoutFile, scene) : 0;
}

// Large damage earns the attacking team points: above 9999 the team's award, from 5000 one point of
// kind 1 on its first counter (unless locked or without a counter).
void AwardPoints(int32_t figureSide, int32_t value) {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr || value < kPointThreshold) {
        return;
    }
    const std::shared_ptr<BattleTeam>& team = manager->GetTeam(figureSide == 1 ? 0 : 1);
    if (!team) {
        return;
    }
    if (value > kAwardThreshold) {
        team->AddGauge(2, 2, 5, 0);
        return;
    }
    if (team->locked == 0 && team->gaugeA) {
        team->gaugeA->AddPoints(1, 1);
        if (team->displayA) {
            team->displayA->ShowPoints(1, 0, 0, 0, 1);
        }
    }
}

} // namespace

DamageFigure::~DamageFigure() {
    Release();
}

int32_t DamageFigure::CountDigits(int32_t count) {
    int32_t digitsFound = 1;
    float rest = static_cast<float>(count) * 0.1f;
    while (rest >= 1.0f) {
        ++digitsFound;
        rest *= 0.1f;
    }
    return digitsFound;
}

float DamageFigure::FirstDigitOffset(int32_t count) {
    return (count % 2 != 0 ? 0.0f : -36.0f) + static_cast<float>(count / 2) * kDigitSpacing;
}

void DamageFigure::Build() {
    backAnim = CreateFigureAnim(kBackScene);
    frameAnim = CreateFigureAnim(kFrameScene);
    LayoutAnim::SetPatternFrame(frameAnim, static_cast<float>(side));
    if (markCount > 0) {
        LayoutAnim::Release(&markAnim);
        markAnim = CreateFigureAnim(kMarkScene);
        LayoutAnim::SetPatternFrame(markAnim, static_cast<float>(markCount - 1));
        markCount = 0;
    }
    for (LayoutAnimHandle& digit : digits) {
        LayoutAnim::Release(&digit);
    }
    digits.clear();
    const int32_t count = CountDigits(value);
    float x = FirstDigitOffset(count);
    int64_t power = 1;
    for (int32_t position = 1; position <= count; ++position) {
        const int64_t digit = position <= kMaxExactDigits ? (value % (power * 10)) / power : 0;
        LayoutAnimHandle handle = CreateFigureAnim(kDigitScene);
        LayoutAnim::SetPatternFrame(handle, static_cast<float>(digit));
        LayoutAnim::SetOffset(handle, x, 0.0f, 0.0f);
        digits.push_back(handle);
        x -= kDigitSpacing;
        power *= 10;
    }
    shown = 1;
    finished = 0;
}

void DamageFigure::Show() {
    if (shown == 0) {
        if (finished == 0) {
            AwardPoints(side, value);
        }
        Build();
    }
    if (frameAnim != 0 && LayoutAnim::IsFinished(frameAnim) != 0) {
        Release();
        finished = 1;
        shown = 0;
    }
}

void DamageFigure::Release() {
    LayoutAnim::Release(&backAnim);
    LayoutAnim::Release(&frameAnim);
    for (LayoutAnimHandle& digit : digits) {
        LayoutAnim::Release(&digit);
    }
    digits.clear();
    LayoutAnim::Release(&markAnim);
}

} // namespace Vantor::Velk
