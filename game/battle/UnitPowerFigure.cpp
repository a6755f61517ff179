#include "game/battle/UnitPowerFigure.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleContext.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/BattleUnit.h"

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
        if ((flags & kShown) != 0) {
            const int32_t slot = unit->slotIndex;
            Place(static_cast<float>(unit->GetLayoutX(slot)) * 1280.0f / 1110.0f,
                  static_cast<float>(unit->GetLayoutY(slot)) * 720.0f / 636.0f);
            ShowDigits();
        }
    }
    return r;
}

UnitPowerFigure::~UnitPowerFigure() {
    for (LayoutAnimHandle& handle : anims) {
        LayoutAnim::Release(&handle);
    }
}

void UnitPowerFigure::Show() {
    if ((flags & (kDisabled | kShown)) == 0) {
        flags |= kShown;
        for (LayoutAnimHandle handle : anims) {
            LayoutAnim::SetVisible(handle, true);
        }
    }
}

void UnitPowerFigure::Hide() {
    if ((flags & kDisabled) != 0 || (flags & kShown) == 0) {
        return;
    }
    flags &= ~kShown;
    for (LayoutAnimHandle handle : anims) {
        LayoutAnim::Hide(handle);
    }
    target = 0;
    shown = 0;
    step = 0;
}

void UnitPowerFigure::Clear() {
    target = 0;
    shown = 0;
    step = 0;
}

void UnitPowerFigure::ShowDigits() {
    const int32_t count = shown >= 10000 ? 5 : shown >= 1000 ? 4 : shown >= 100 ? 3 : shown >= 10 ? 2 : 1;
    const int32_t first = digitStyle < 4 ? kFirstRow : kSecondRow;
    int32_t rest = shown;
    for (int32_t i = kRowDigits - 1; i >= 0; --i) {
        const LayoutAnimHandle digit = anims[static_cast<size_t>(first + i)];
        if (i >= kRowDigits - count) {
            LayoutAnim::SetPatternFrame(digit, static_cast<float>(rest % 10));
            rest /= 10;
        } else {
            LayoutAnim::Hide(digit);
        }
    }
}

namespace {

// The horizontal shift of a figure slot for the shown value.
float PowerFigureShift(int32_t slot, int32_t v) {
    switch (slot) {
    case 1:
        return -63.0f;
    case 2:
        return 63.0f;
    case 3:
        return v > 9999 ? -32.0f : 0.0f;
    case 4:
        return v > 9999 ? -12.0f : (v > 999 ? -22.0f : 0.0f);
    case 5:
        return v >= 10000 ? 8.0f : (v > 999 ? -2.0f : (v > 99 ? -12.0f : 0.0f));
    case 6:
        return v >= 10000 ? 28.0f : (v >= 1000 ? 18.0f : (v > 99 ? 8.0f : (v > 9 ? -2.0f : 0.0f)));
    case 7:
        return v >= 10000 ? 48.0f : (v >= 1000 ? 38.0f : (v >= 100 ? 28.0f : (v >= 10 ? 18.0f : 8.0f)));
    case 10:
        return v > 9999 ? -46.0f : 0.0f;
    case 11:
        return v > 9999 ? -20.0f : (v > 999 ? -33.0f : 0.0f);
    case 12:
        return v > 9999 ? 6.0f : (v > 999 ? -7.0f : (v > 99 ? -20.0f : 0.0f));
    case 13:
        return v >= 10000 ? 32.0f : (v >= 1000 ? 19.0f : (v > 99 ? 6.0f : (v > 9 ? -7.0f : 0.0f)));
    case 14:
        return v >= 10000 ? 58.0f : (v >= 1000 ? 45.0f : (v >= 100 ? 32.0f : (v >= 10 ? 19.0f : 6.0f)));
    default:
        return 0.0f;
    }
}

} // namespace

void UnitPowerFigure::Place(float x, float y) {
    if ((flags & kDisabled) != 0) {
        return;
    }
    // The position handed over is already scaled once; it is scaled again here.
    const float baseX = x * 1280.0f / 1110.0f;
    const float baseY = y * 720.0f / 636.0f - 120.0f;
    for (int32_t slot = 0; slot < kAnimCount; ++slot) {
        LayoutAnim::SetOffset(anims[static_cast<size_t>(slot)], baseX + PowerFigureShift(slot, shown), baseY, 0.0f);
    }
    if (LayoutAnim* frame = LayoutAnim::FromHandle(anims[0])) {
        frame->flags |= LayoutAnimFlag::Scale;
        frame->scaleX = 1.0f;
        frame->scaleY = 1.0f;
    }
}

void UnitPowerFigure::ShowFirstRow() {
    digitStyle = 1;
    if ((flags & kDisabled) != 0) {
        return;
    }
    for (int32_t i = 0; i < kRowDigits; ++i) {
        LayoutAnim::SetVisible(anims[static_cast<size_t>(kFirstRow + i)], true);
        LayoutAnim::Hide(anims[static_cast<size_t>(kSecondRow + i)]);
    }
    LayoutAnim::SetVisible(anims[kFirstRowFrame], true);
    LayoutAnim::Hide(anims[kSecondRowFrame]);
}

} // namespace Vantor::Velk
