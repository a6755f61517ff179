#include "game/battle/UnitPowerFigure.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleContext.h"
#include "game/battle/ability/AbilityServices.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr int32_t kFigurePowerChannel = 17;
constexpr int32_t kFigureFactorChannel = 18;
constexpr int32_t kFigureFactorFlag = 45;
constexpr int32_t kFigureRiseSheet = 1;
constexpr int32_t kFigureRiseCue = 42;

} // namespace

int32_t UnitPowerFigure::Update() {
    if (unit == nullptr || (unit->flags & BattleUnit::kFlagFullStamina) != 0) {
        return 0;
    }
    const int32_t oldBase = base;
    const int32_t s = unit->stamina.stamina;
    int32_t z = unit->zone;
    if ((unit->flags & BattleUnit::kFlagStance) != 0) {
        z = unit->selection == -1 ? -1 : -2;
    }
    int32_t r = 0;
    int32_t newTarget = 0;
    if (z == 0) {
        base = 0;
        r = -1;
    } else if (s <= 0) {
        base = 0;
    } else {
        const int32_t m = z < 0 ? 500 : 100;
        r = s - 1;
        if (z == -1) {
            if (s - 1 < 75) {
                base = std::max(40 * (s - 1), m);
            } else {
                base = 3000;
                r = 75;
            }
        } else if (z == -2) {
            base = std::max(40 * s, m);
        } else if (z >= 3 && s >= 75) {
            base = 3000;
            r = 75;
        } else if (z >= 2 && s >= 50) {
            base = 2000;
            r = 50;
        } else if (z <= 0 || s < 25 || z >= 2) {
            // A zone of 2 or 3 that the stamina cannot pay for charges nothing.
            base = m;
            r = s;
        } else {
            base = 1000;
            r = 25;
        }
        const BattleChara& chara = unit->chara;
        const float g = chara.GetFloat(kFigureFactorChannel, StatLayer::Battle) *
                        chara.GetFloat(kFigureFactorChannel, StatLayer::Round);
        int64_t h = int64_t{bonus} + base;
        if (g >= 0.0f) {
            const bool flagged = chara.GetFlag(kFigureFactorFlag, StatLayer::Battle) ||
                                 chara.GetFlag(kFigureFactorFlag, StatLayer::Round);
            const float k = g != 0.0f && flagged ? 1.0f : g;
            h = TruncateToInt32(static_cast<float>(h) * k + 0.1f);
        }
        const int64_t sum = int64_t{chara.GetInt(kFigurePowerChannel, StatLayer::Battle)} +
                            chara.GetInt(kFigurePowerChannel, StatLayer::Round) + h;
        newTarget = SaturateToInt32(std::max<int64_t>(sum / 10 * 10, m));
    }
    if (newTarget != target) {
        target = newTarget;
        step = SaturateToInt32((int64_t{target} - shown) / kCountFrames);
    }
    BattleManager* manager = GetBattleManager();
    if (manager != nullptr && (manager->GetState().flags & 0x1u) != 0 && oldBase < base) {
        GetAbilityServices().PlaySound(-1, kFigureRiseSheet, kFigureRiseCue, 0);
    }
    if (unit->teamIndex == 0 && (flags & kDisabled) == 0) {
        if (step != 0) {
            shown = SaturateToInt32(int64_t{shown} + step);
            if ((step > 0 && shown >= target) || (step < 0 && shown <= target)) {
                shown = target;
                step = 0;
            }
        } else if (shown != target) {
            // A difference below 13 lands at once.
            shown = target;
        }
    }
    return r;
}

void UnitPowerFigure::Show() {
    if ((flags & (kDisabled | kShown)) == 0) {
        flags |= kShown;
    }
}

void UnitPowerFigure::Hide() {
    if ((flags & kDisabled) != 0 || (flags & kShown) == 0) {
        return;
    }
    flags &= ~kShown;
    target = 0;
    shown = 0;
    step = 0;
}

void UnitPowerFigure::Clear() {
    target = 0;
    shown = 0;
    step = 0;
}

} // namespace Vantor::Velk
