#pragma once
// The stamina of one battle unit, 0 to 100: a unit at 0 or below cannot act or attack, and attacking
// from a zone costs stamina at the round's end while resting recovers it. Abilities change it by
// (channel, value, layer): add 5 the damage reduction in percent (battle, round), 6 endure charges
// (battle), 7 recovery per round, 8 stamina (capped at 100), 10 a loss that never leaves less than 1,
// 11 a stamina hit, 12 a hit only while stamina remains; multiply 3 the loss factor (battle), 4 the
// clash factor (battle, round), 7 the recovery; set 5 and 7 the totals, 9 back to the round-start
// stamina, 10 the stamina (at least 1). State flags (SetStateFlag; the generic SetFlag has none):
// 0 protected (no stamina damage), 1 enduring (a hit leaves at least 1), 2 recovery limited to 1
// (battle, round). A unit immune to stamina loss ignores
// channel 10. Besides the value the gauge keeps the stamina at the start of the round, the value it
// shows (following the stamina, down at once, up by one a frame), the tension 0-100 and its scale.
// The display (player 1's units only): per view (0 the card-area screen, 1 the main screen's card
// area) a gauge, a recovery preview gauge, four charge segments, a state icon and type marks, all of
// layout file 1 of the battle sheet. Main thread only.

#include "game/battle/StatTarget.h"
#include "game/resource/layout/LayoutAnim.h"

#include <array>

#include <cstdint>

namespace Vantor::Velk {

struct BattleUnit;

class UnitStamina : public StatTarget {
public:
    static constexpr int32_t kFull = 100;
    static constexpr int32_t kReductionCode = 5;
    static constexpr int32_t kEndureCode = 6;
    static constexpr int32_t kRecoveryCode = 7;
    static constexpr int32_t kAddCode = 8;
    static constexpr int32_t kRestoreCode = 9;
    static constexpr int32_t kLossCode = 10;
    static constexpr int32_t kHitCode = 11;
    static constexpr int32_t kLiveHitCode = 12;
    static constexpr int32_t kLossFactorCode = 3;
    static constexpr int32_t kClashFactorCode = 4;
    static constexpr int32_t kNoLossFlag = 0;
    static constexpr int32_t kKeepOneFlag = 1;
    static constexpr int32_t kLimitedRecoveryFlag = 2;

    void AddInt(int32_t channel, int32_t value, StatLayer layer) override;
    void MulFloat(int32_t channel, float factor, StatLayer layer) override;
    void SetInt(int32_t channel, int32_t value, StatLayer layer) override;
    // Stamina has no generic flags: its flags are the state flags below.
    void SetFlag(int32_t channel, bool on, StatLayer layer) override;
    // Sets or clears state flag kind 0 protected, 1 enduring or 2 recovery-limited (battle and
    // round layers only) in the layer's word.
    virtual void SetStateFlag(int32_t kind, bool on, StatLayer layer);
    // The recovery bonus per round of both layers.
    int32_t GetRecovery() const;
    // True when any layer's word has the state flag kind.
    bool HasFlag(int32_t kind) const;
    // The round reset: the round layer's recovery, reduction, clash factor and flags.
    void ResetRound();
    // stamina = shownStamina = max(v, 0).
    void SetStamina(int32_t v);
    // The values before a round: scale 1, round-start and shown value = the stamina, tension 0.
    void SetPreRound();
    // Full stamina: stamina, round-start and shown value 100.
    void Fill();
    // Per frame, while displayed: the shown value follows the stamina (down at once, up by one), the
    // gauges follow it, the charge display (mode 2) or the state icon, then the placing.
    void Update();

    // Display anims per view.
    static constexpr int32_t kViewAnims = 11;
    static constexpr int32_t kGaugeAnim = 0;
    static constexpr int32_t kPreviewAnim = 1;
    static constexpr int32_t kFirstSegmentAnim = 2;
    static constexpr int32_t kSegmentAnims = 4;
    static constexpr int32_t kIconAnim = 8;
    static constexpr int32_t kTypeAnim = 9;
    static constexpr int32_t kSpecialAnim = 10;
    // views bits.
    static constexpr uint32_t kViewScreen = 0x1;
    static constexpr uint32_t kViewCardArea = 0x2;
    static constexpr uint32_t kViewOnPlate = 0x4;
    // State icons.
    static constexpr int32_t kIconNone = 0;
    static constexpr int32_t kIconLow = 8;
    static constexpr int32_t kIconExhausted = 9;
    static constexpr int32_t kIconProtected = 10;
    static constexpr int32_t kIconPreview = 29;
    static constexpr int32_t kIconEnduring = 31;

    UnitStamina() = default;
    ~UnitStamina() override;
    UnitStamina(const UnitStamina&) = delete;
    UnitStamina& operator=(const UnitStamina&) = delete;

    // The card-area mode: 0 or 3 hidden, 1 on the unit plate, 2 on the card area.
    void SetDisplayMode(int32_t mode);
    // Builds (show 1) or releases (0) the display of view 0 and, with bothViews, view 1.
    void Show(int32_t show, int32_t bothViews);
    // The charge the power figure hands over: 25, 50, 75 or 100 show segments; below 0 previews the
    // rest's recovery.
    void SetCharge(int32_t charge);
    // Chooses the state icon (preview above 0 shows the recovery preview) and shows it when it
    // changed or when forced.
    void RefreshState(int32_t forced, int32_t preview);
    // Every anim of a drawn view at the unit's card-area position (view 1 scaled to the main screen).
    void Place();

    // The stamina damage factor: (1 - the reduction percent, held within 0..100) x the loss factor,
    // times ClashFactor.
    float DamageFactor() const;
    // Both clash factors multiplied while the unit's side is the acting team and won the clash; else 1.
    float ClashFactor() const;
    // True when the factor is 0 or less or the protected flag is on.
    bool IsProtected() const;
    // Stamina + amount, at most 100; the owner's tint follows.
    void Recover(int32_t amount);
    // A stamina hit of amount (plus the attack's bonus; times the factor unless flat). An ordinary
    // unit outside the zones takes none. A hit that empties the unit leaves 1 with keepAlive, the
    // enduring flag or an endure charge (spent unless it is the last one under the enduring flag);
    // otherwise a hit that empties it counts it as exhausted in the battle state.
    // Uses up the attack layer.
    void Damage(int32_t amount, int32_t keepAlive, int32_t flat);
    // The round's end: a zone unit pays its charge (never below 1), a resting one recovers (a side-0
    // unit clears the battle state's rest counter).
    void EndRound();
    // What a rest recovers: 1 when limited, else the recovery of the card and both layers, at least 1.
    int32_t RecoveryAmount() const;

    // The owning unit (not owned; null for a gauge of its own).
    BattleUnit* unit = nullptr;
    int32_t stamina = kFull;
    int32_t shownStamina = kFull;
    int32_t restoreStamina = kFull;
    int32_t tension = 0;
    float scale = 1.0f;
    // The colour of the gauge, chosen by the card's stamina value (0 none).
    int32_t colourValue = 0;
    bool immune = false;
    // The card's recovery per round and percent of damage ignored.
    int32_t recoveryBase = 0;
    int32_t reductionBase = 0;
    // Channel 3 (battle); channel 4 (battle, round).
    float damageFactor = 1.0f;
    float clashFactor = 1.0f;
    float roundClashFactor = 1.0f;
    // Channel 7 and channel 5 per layer (battle, round).
    int32_t recoveryBonus = 0;
    int32_t roundRecoveryBonus = 0;
    int32_t reductionBonus = 0;
    int32_t roundReductionBonus = 0;
    int32_t endureCharges = 0;
    // Flat damage added to the next hit (the attack layer).
    int32_t attackDamageBonus = 0;
    // 25, 50, 75 or 100 while the unit is charged for the round; 0 or below otherwise.
    int32_t chargeCost = 0;
    // State flag words of the battle, round and attack layers (bit 1 protected, 2 enduring, 4
    // recovery limited).
    uint32_t stateFlags = 0;
    uint32_t roundStateFlags = 0;
    uint32_t attackStateFlags = 0;
    int32_t displayMode = 0;
    uint32_t views = 0;
    int32_t stateScene = kIconNone;
    std::array<std::array<LayoutAnimHandle, kViewAnims>, 2> anims{};

private:
    bool IsInPlay() const;
    void RefreshTint();
    void ShowSegments(int32_t count);
    void HoldGauges();
    bool Draws(int32_t view) const { return (views & (view == 0 ? kViewScreen : kViewCardArea)) != 0; }
};

} // namespace Vantor::Velk
