#include "game/battle/UnitStamina.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/ClashManager.h"
#include "game/battle/UnitPowerFigure.h"
#include "game/resource/layout/LayoutAnimManager.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

// Battle (0) and round (1) only.
bool StaminaTwoLayer(StatLayer layer) {
    return layer == StatLayer::Battle || layer == StatLayer::Round;
}

constexpr int32_t kStaminaLayoutFile = 1;

LayoutAnimHandle StaminaCreate(int32_t view, int32_t scene) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr ? manager->Create(view, 0, kStaminaLayoutFile, scene) : 0;
}

// Paused at the frame with no play range.
void StaminaHoldAt(LayoutAnimHandle handle, float frame) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->flags |= LayoutAnimFlag::Paused;
        record->frame = frame;
        record->rangeStart = -1.0f;
        record->rangeEnd = -1.0f;
    }
}

void StaminaRecreate(LayoutAnimHandle& handle, int32_t view, int32_t scene) {
    LayoutAnim::Release(&handle);
    handle = StaminaCreate(view, scene);
}

BattleState* StaminaBattleState() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? &manager->GetState() : nullptr;
}

} // namespace

float UnitStamina::ClashFactor() const {
    if (unit == nullptr || (unit->teamIndex != 0 && unit->teamIndex != 1)) {
        return 1.0f;
    }
    BattleManager* manager = GetBattleManager();
    const BattleField* field = manager != nullptr ? manager->GetField() : nullptr;
    if (field == nullptr || field->GetActingTeam() != unit->teamIndex) {
        return 1.0f;
    }
    if (ClashManager::GetInstance().GetOutcome() != unit->teamIndex + 2) {
        return 1.0f;
    }
    return roundClashFactor * clashFactor;
}

bool UnitStamina::IsInPlay() const {
    return unit == nullptr || (unit->flags & BattleUnit::kFlagFullStamina) == 0;
}

void UnitStamina::RefreshTint() {
    if (unit != nullptr) {
        unit->tint = stamina <= 0 ? BattleUnit::kExhaustedTint : 0u;
    }
}

void UnitStamina::AddInt(int32_t channel, int32_t amount, StatLayer layer) {
    const bool battle = layer == StatLayer::Battle;
    switch (channel) {
    case kReductionCode:
        if (StaminaTwoLayer(layer)) {
            int32_t& bonus = battle ? reductionBonus : roundReductionBonus;
            bonus = SaturateToInt32(int64_t{bonus} + amount);
        }
        break;
    case kEndureCode:
        if (layer == StatLayer::Battle) {
            endureCharges = SaturateToInt32(int64_t{endureCharges} + amount);
        }
        break;
    case kRecoveryCode:
        if (StaminaTwoLayer(layer)) {
            int32_t& bonus = battle ? recoveryBonus : roundRecoveryBonus;
            bonus = SaturateToInt32(int64_t{bonus} + amount);
        }
        break;
    case kAddCode:
        Recover(amount);
        break;
    case kLossCode:
        // Never below 1; a unit already at 1 or less keeps what it has.
        if (!immune && IsInPlay() && stamina > 1 && amount > 0) {
            stamina = static_cast<int32_t>(std::max<int64_t>(int64_t{stamina} - amount, 1));
        }
        break;
    case kHitCode:
        Damage(amount, 0, 0);
        break;
    case kLiveHitCode:
        if (stamina > 0) {
            Damage(amount, 1, 0);
        }
        break;
    default:
        break;
    }
}

void UnitStamina::MulFloat(int32_t channel, float factor, StatLayer layer) {
    if (channel == kLossFactorCode && layer == StatLayer::Battle) {
        damageFactor *= factor;
    } else if (channel == kClashFactorCode && StaminaTwoLayer(layer)) {
        (layer == StatLayer::Battle ? clashFactor : roundClashFactor) *= factor;
    } else if (channel == kRecoveryCode && layer == StatLayer::Battle) {
        recoveryBonus = SaturateToInt32(int64_t{recoveryBonus} +
                                        TruncateToInt32(static_cast<float>(int64_t{recoveryBase} + recoveryBonus) * (factor - 1.0f)));
        roundRecoveryBonus = TruncateToInt32(static_cast<float>(roundRecoveryBonus) * factor);
    } else if (channel == kRecoveryCode && layer == StatLayer::Round) {
        const int64_t total = int64_t{recoveryBonus} + recoveryBase + roundRecoveryBonus;
        roundRecoveryBonus =
            SaturateToInt32(int64_t{roundRecoveryBonus} + TruncateToInt32(static_cast<float>(total) * (factor - 1.0f)));
    }
}

void UnitStamina::SetInt(int32_t channel, int32_t v, StatLayer layer) {
    switch (channel) {
    case kReductionCode:
    case kRecoveryCode: {
        int32_t* battle = channel == kReductionCode ? &reductionBonus : &recoveryBonus;
        int32_t* round = channel == kReductionCode ? &roundReductionBonus : &roundRecoveryBonus;
        const int32_t base = channel == kReductionCode ? reductionBase : recoveryBase;
        if (layer == StatLayer::Battle) {
            *battle = SaturateToInt32(int64_t{v} - base);
            *round = 0;
        } else if (layer == StatLayer::Round) {
            *round = SaturateToInt32(int64_t{v} - *battle - base);
        }
        break;
    }
    case kRestoreCode:
        if (layer == StatLayer::Battle) {
            stamina = restoreStamina > 0 ? restoreStamina : 1;
        }
        break;
    case kLossCode:
        if (!immune && IsInPlay() && stamina > 0) {
            stamina = std::max(v, 1);
        }
        break;
    default:
        break;
    }
}

void UnitStamina::SetFlag(int32_t /*channel*/, bool /*on*/, StatLayer /*layer*/) {}

void UnitStamina::SetStateFlag(int32_t kind, bool on, StatLayer layer) {
    if (kind != kNoLossFlag && kind != kKeepOneFlag && kind != kLimitedRecoveryFlag) {
        return;
    }
    if (kind == kLimitedRecoveryFlag && !StaminaTwoLayer(layer)) {
        return;
    }
    uint32_t* word = nullptr;
    switch (layer) {
    case StatLayer::Battle:
        word = &stateFlags;
        break;
    case StatLayer::Round:
        word = &roundStateFlags;
        break;
    case StatLayer::Attack:
        word = &attackStateFlags;
        break;
    }
    if (word == nullptr) {
        return;
    }
    const uint32_t bit = 1u << kind;
    *word = on ? (*word | bit) : (*word & ~bit);
}

int32_t UnitStamina::GetRecovery() const {
    return SaturateToInt32(static_cast<int64_t>(recoveryBonus) + roundRecoveryBonus);
}

bool UnitStamina::HasFlag(int32_t kind) const {
    if (kind < 0 || kind > kLimitedRecoveryFlag) {
        return false;
    }
    const uint32_t bit = 1u << kind;
    return ((stateFlags | roundStateFlags | attackStateFlags) & bit) != 0;
}

void UnitStamina::ResetRound() {
    roundRecoveryBonus = 0;
    roundReductionBonus = 0;
    roundClashFactor = 1.0f;
    roundStateFlags = 0;
    chargeCost = 0;
}

void UnitStamina::SetStamina(int32_t v) {
    stamina = std::max(v, 0);
    shownStamina = stamina;
    HoldGauges();
}

void UnitStamina::SetPreRound() {
    scale = 1.0f;
    restoreStamina = stamina;
    shownStamina = stamina;
    tension = 0;
}

void UnitStamina::Fill() {
    stamina = kFull;
    restoreStamina = kFull;
    shownStamina = kFull;
}

void UnitStamina::Update() {
    if (shownStamina > stamina) {
        shownStamina = stamina;
    } else if (shownStamina < stamina) {
        ++shownStamina;
    }
    if (displayMode == 0) {
        return;
    }
    HoldGauges();
    if (displayMode == 2 && unit != nullptr && unit->powerDisplay) {
        SetCharge(unit->powerDisplay->Update());
    } else {
        RefreshState(0, 0);
    }
    Place();
}

float UnitStamina::DamageFactor() const {
    const int64_t percent = std::clamp<int64_t>(int64_t{roundReductionBonus} + reductionBonus + reductionBase, 0, 100);
    const float kept = 1.0f - static_cast<float>(percent) * 0.01f;
    return ClashFactor() * kept * damageFactor;
}

bool UnitStamina::IsProtected() const {
    return DamageFactor() <= 0.0f || HasFlag(kNoLossFlag);
}

void UnitStamina::Recover(int32_t amount) {
    stamina = static_cast<int32_t>(std::min<int64_t>(int64_t{stamina} + amount, kFull));
    RefreshTint();
}

void UnitStamina::Damage(int32_t amount, int32_t keepAlive, int32_t flat) {
    if (!IsInPlay()) {
        return;
    }
    const bool ordinaryResting = unit != nullptr && unit->chara.specialKind <= 2 && unit->zone == 0;
    int64_t damage = 0;
    if (!ordinaryResting && !IsProtected()) {
        const int64_t raw = int64_t{amount} + attackDamageBonus;
        damage = flat == 1 ? raw : TruncateToInt32(DamageFactor() * static_cast<float>(raw));
    }
    const bool hadStamina = stamina > 0;
    stamina = SaturateToInt32(int64_t{stamina} - damage);
    if (stamina <= 0) {
        stamina = 0;
        const bool enduring = HasFlag(kKeepOneFlag);
        if (enduring || endureCharges > 0 || keepAlive == 1) {
            stamina = 1;
            if (endureCharges > 0 && !(enduring && endureCharges == 1)) {
                --endureCharges;
            }
        } else if (hadStamina && unit != nullptr && (unit->teamIndex == 0 || unit->teamIndex == 1)) {
            // Counted once, by the hit that empties the unit.
            if (BattleState* state = StaminaBattleState()) {
                ++state->exhaustedUnits[static_cast<size_t>(unit->teamIndex)];
            }
        }
    }
    RefreshTint();
    attackDamageBonus = 0;
    attackStateFlags = 0;
}

int32_t UnitStamina::RecoveryAmount() const {
    if (HasFlag(kLimitedRecoveryFlag)) {
        return 1;
    }
    return std::max(SaturateToInt32(int64_t{roundRecoveryBonus} + recoveryBonus + recoveryBase), 1);
}

void UnitStamina::EndRound() {
    if (unit != nullptr && unit->chara.specialKind > 2) {
        return;
    }
    const int32_t zone = unit != nullptr ? unit->zone : 0;
    if (zone > 0) {
        if (chargeCost > 0 && IsInPlay() && stamina > 0) {
            stamina = static_cast<int32_t>(std::max<int64_t>(int64_t{stamina} - chargeCost, 1));
        }
    } else {
        stamina = static_cast<int32_t>(std::min<int64_t>(int64_t{stamina} + RecoveryAmount(), kFull));
        RefreshTint();
        if (unit != nullptr && unit->teamIndex == 0) {
            if (BattleState* state = StaminaBattleState()) {
                state->sideZeroRestCounter = 0;
            }
        }
    }
}

UnitStamina::~UnitStamina() {
    for (auto& view : anims) {
        for (LayoutAnimHandle& handle : view) {
            LayoutAnim::Release(&handle);
        }
    }
}

void UnitStamina::HoldGauges() {
    for (auto& view : anims) {
        StaminaHoldAt(view[kGaugeAnim], static_cast<float>(shownStamina));
    }
}

void UnitStamina::SetDisplayMode(int32_t mode) {
    if (mode == displayMode) {
        return;
    }
    displayMode = mode;
    if (mode == 1) {
        views |= kViewOnPlate;
        Show(0, 1);
    } else if (mode == 2) {
        views &= ~kViewOnPlate;
        Show(1, 1);
    } else {
        views &= ~kViewOnPlate;
        Show(0, 1);
    }
    // The unit plate's count and status marks come with the unit plates.
}

void UnitStamina::Show(int32_t show, int32_t bothViews) {
    if (displayMode == 0 || (unit != nullptr && unit->teamIndex == 1)) {
        return;
    }
    if (show == 0) {
        for (int32_t view = 0; view < (bothViews != 0 ? 2 : 1); ++view) {
            if (!Draws(view)) {
                continue;
            }
            views &= ~(view == 0 ? kViewScreen : kViewCardArea);
            for (LayoutAnimHandle& handle : anims[static_cast<size_t>(view)]) {
                LayoutAnim::Release(&handle);
            }
        }
        return;
    }
    if (!IsInPlay()) {
        return;
    }
    views |= kViewScreen | (bothViews != 0 ? kViewCardArea : 0u);
    const int32_t battleType = unit != nullptr ? unit->chara.battleType : 0;
    for (int32_t view = 0; view < 2; ++view) {
        if (!Draws(view)) {
            continue;
        }
        auto& set = anims[static_cast<size_t>(view)];
        StaminaRecreate(set[kGaugeAnim], view, 0);
        StaminaRecreate(set[kPreviewAnim], view, 1);
        StaminaHoldAt(set[kGaugeAnim], 0.0f);
        StaminaHoldAt(set[kPreviewAnim], 0.0f);
        StaminaRecreate(set[6], view, 6);
        StaminaRecreate(set[7], view, 7);
        if (view == 0 && unit != nullptr && unit->chara.specialKind == 1) {
            StaminaRecreate(set[kSpecialAnim], view, 38);
            LayoutAnim::SetPatternFrame(set[kSpecialAnim], battleType == 0 ? 6.0f : (battleType == 1 ? 7.0f : 5.0f));
            if (unit->chara.specialCardFlag != 0) {
                StaminaRecreate(set[kSpecialAnim], view, 38);
                LayoutAnim::SetPatternFrame(set[kSpecialAnim], battleType == 0 ? 2.0f : (battleType == 1 ? 3.0f : 1.0f));
            }
        }
        if (set[kTypeAnim] == 0) {
            set[kTypeAnim] = StaminaCreate(view, 11);
        }
        LayoutAnim::SetPatternFrame(set[kTypeAnim], static_cast<float>(battleType));
    }
    HoldGauges();
    RefreshState(1, 0);
    Place();
}

void UnitStamina::ShowSegments(int32_t count) {
    for (auto& set : anims) {
        for (int32_t segment = 0; segment < kSegmentAnims; ++segment) {
            LayoutAnim::Release(&set[static_cast<size_t>(kFirstSegmentAnim + segment)]);
        }
    }
    for (int32_t segment = 0; segment < count && 25 * (segment + 1) <= stamina; ++segment) {
        for (int32_t view = 0; view < 2; ++view) {
            if (Draws(view)) {
                anims[static_cast<size_t>(view)][static_cast<size_t>(kFirstSegmentAnim + segment)] =
                    StaminaCreate(view, segment + 2);
            }
        }
    }
}

void UnitStamina::SetCharge(int32_t charge) {
    if (charge == chargeCost) {
        return;
    }
    chargeCost = charge;
    int32_t preview = -1;
    if (charge <= 0) {
        ShowSegments(0);
        if (charge < 0) {
            preview = SaturateToInt32(int64_t{stamina} + std::max(RecoveryAmount(), 1));
        }
    } else {
        const bool whole = charge == 25 || charge == 50 || charge == 75 || charge == 100;
        ShowSegments(whole ? charge / 25 : 0);
    }
    RefreshState(0, preview);
}

void UnitStamina::RefreshState(int32_t forced, int32_t preview) {
    int32_t scene = kIconProtected;
    if (preview > 0 || stamina <= 0) {
        scene = preview > 0 ? kIconPreview : kIconExhausted;
    } else if (DamageFactor() > 0.0f && !HasFlag(kNoLossFlag)) {
        if (HasFlag(kKeepOneFlag) || endureCharges > 0) {
            scene = kIconEnduring;
        } else {
            scene = stamina < 5 ? kIconLow : kIconNone;
        }
    }
    if (scene == stateScene && forced == 0) {
        return;
    }
    stateScene = scene;
    for (int32_t view = 0; view < 2; ++view) {
        if (!Draws(view)) {
            continue;
        }
        auto& set = anims[static_cast<size_t>(view)];
        if (scene == kIconPreview) {
            StaminaHoldAt(set[kPreviewAnim], static_cast<float>(preview));
            StaminaRecreate(set[kIconAnim], view, kIconPreview);
            LayoutAnim::SetPatternFrame(set[kIconAnim], 0.0f);
        } else if (scene == kIconNone) {
            LayoutAnim::Release(&set[kIconAnim]);
        } else {
            StaminaRecreate(set[kIconAnim], view, scene);
        }
        if (preview < 0) {
            StaminaHoldAt(set[kPreviewAnim], 0.0f);
        }
    }
    // The unit plate's status icon comes with the unit plates.
}

void UnitStamina::Place() {
    if (unit == nullptr) {
        return;
    }
    const int32_t slot = unit->slotIndex;
    if (unit->teamIndex == 0 && Draws(1)) {
        // The card area's layout position scaled to the main screen.
        const float x = static_cast<float>(unit->GetLayoutX(slot)) * 1280.0f / 1110.0f;
        const float y = static_cast<float>(unit->GetLayoutY(slot)) * 720.0f / 636.0f + 100.0f;
        for (LayoutAnimHandle handle : anims[1]) {
            LayoutAnim::SetOffset(handle, x, y, 0.0f);
        }
    }
    if (Draws(0)) {
        for (LayoutAnimHandle handle : anims[0]) {
            LayoutAnim::SetOffset(handle, unit->GetScreenX(slot), unit->GetScreenY(slot), 0.0f);
        }
    }
}

} // namespace Vantor::Velk
