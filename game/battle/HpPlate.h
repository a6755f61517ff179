#pragma once
// The HP plate of one side: the team's hit points with their maximum, the snapshots the round reset
// takes for rounds 1 to 4, the damage totals and caps of the round and of the attack, the heal factor
// that scales healing, the damage armed for an attack cinematic (applied in percentage steps), and the
// on-screen plate drawn with fourteen layout animations (plate, danger plate, green and red gauges,
// five or six figure digits, heal and damage flashes, battle app round icon and number). In the
// online team-battle round the plate's hit points come from the team battle: heals add nothing here.
// Main thread only.

#include "game/battle/StatTarget.h"
#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class HpPlate : public StatTarget {
public:
    static constexpr int32_t kRoundSnapshots = 5;
    static constexpr int32_t kCountFrames = 30;
    static constexpr uint32_t kShown = 0x1;
    static constexpr int32_t kAnimCount = 14;

    // Anim slots.
    static constexpr int32_t kPlate = 0;
    static constexpr int32_t kDangerPlate = 1;
    static constexpr int32_t kGreenGauge = 2;
    static constexpr int32_t kRedGauge = 3;
    static constexpr int32_t kFirstDigit = 4;
    static constexpr int32_t kHealFlash = 10;
    static constexpr int32_t kDamageFlash = 11;
    static constexpr int32_t kAppIcon = 12;
    static constexpr int32_t kAppNumber = 13;

    // Layouts: the small one on the battle sheet, the large one in the online battle menu package.
    static constexpr int32_t kSmallLayoutFile = 4;
    static constexpr int32_t kLargeLayoutFile = 3;
    static constexpr int32_t kFlashLayoutFile = 55;
    static constexpr int32_t kAppLayoutFile = 13;

    // Draw layers of SetVisible in story and team battles.
    static constexpr int32_t kShownLayer = 2;
    static constexpr int32_t kTeamBattleHiddenLayer = 0x10007;

    HpPlate() = default;
    explicit HpPlate(int32_t plateSide) : side(plateSide) {}
    ~HpPlate() override;
    HpPlate(const HpPlate&) = delete;
    HpPlate& operator=(const HpPlate&) = delete;

    // Channel 2: layer 1 sets roundCap, layer 2 attackCap; everything else is ignored.
    void SetInt(int32_t channel, int32_t value, StatLayer layer) override;

    // Builds the anims from the small or large layout, plays the intro and sets the shown bit.
    void Setup();
    // Per frame: red-gauge drain, figure count, flash timer, shake.
    void Update();
    // Shows or hides the plate; without force, story and team battles only move it between layers.
    void SetVisible(int32_t visible, int32_t force);
    // Shows a value on the figure and the green gauge (nothing while not shown).
    void SetFigure(int32_t value);

    // Adds hit points, never above the maximum nor below 0; nothing in the online team-battle round.
    // Starts a count of the figure.
    void AddHp(int32_t amount);
    // Heals a living side by the amount, scaled by healFactor unless noScale; flashes when shown.
    void AddScaledHp(int32_t amount, int32_t noScale);
    // The ability entry point: 0/1 damage with/without keep-alive, 3/6 heal, 4/7 raise the maximum.
    void ApplyEffect(int32_t kind, int32_t amount, int32_t flash);
    // SubtractHp, the damage flash (flash 1 while shown), then a count.
    void ApplyDamage(int32_t amount, int32_t keepAlive, int32_t flash);
    // Sets maximum, current and displayed hit points at once (no count).
    void SetHitPoints(int32_t maximum, int32_t current);
    // Keeps the current hit points for the round: rounds 1-4 in snapshot round - 1, round 0 (no
    // battle state) in snapshot 0, later rounds nowhere; then the round's damage and cap are cleared.
    void RecordRound(int32_t round);
    // The attack's damage state back to neutral: nothing armed or taken, limit 100 %. The caps stay.
    void ResetDamage();
    // Arms the damage of an attack (amount and extra; an amount of 0 or less changes nothing):
    // the red gauge keeps the hit points before the damage; nothing applied yet, limit 100 %.
    void UpdateGauge(int32_t amount, int32_t extra);
    // Applies a percentage of the armed damage, never past the limit (nothing when the limit is
    // reached or percent <= 0): trunc((1 - reduction %) x amount x step % + extra x step % + 0.5)
    // through SubtractHp with the keep-alive request; shakes the plate and counts the figure.
    void StepDamage(float percent);
    // Ends the armed damage (skipRest drops the rest), starts the drain and shows the damage figure
    // of the side (side < 0: the figure keeps its side and value). In the team battle the answer of
    // the team battle's damage report, else 0.
    int32_t FinishDamage(int32_t damageSide, int32_t skipRest);
    // The damage arithmetic: limited to 99999 per attack, to the round or attack cap and to the
    // split cap (the rest kept as excess); hp never below 0, or 1 with keepAlive.
    void SubtractHp(int32_t amount, int32_t keepAlive);
    // The battle app round marker: icon and number of the round; MarkAppUsed turns a visible icon
    // into the used icon and drops the number.
    void ShowAppRound(int32_t round);
    void MarkAppUsed();

    LayoutAnimHandle GetAnim(int32_t slot) const {
        return slot >= 0 && slot < kAnimCount ? anims[static_cast<size_t>(slot)] : 0;
    }
    // 6 with the large layout, else 5.
    int32_t GetDigitCount() const { return digitCount; }
    // The plate's position offset of the current frame (the shake).
    float GetShakeX() const { return shakeX; }
    float GetShakeY() const { return shakeY; }

    uint32_t flags = 0;
    int32_t side = 0;
    int32_t maxHp = 0;
    int32_t hp = 0;
    int32_t battleDamage = 0;
    int32_t roundDamage = 0;
    int32_t attackDamage = 0;
    // Snapshots of the hit points taken by the round reset (rounds 1-4); -1 until taken.
    std::array<int32_t, kRoundSnapshots> roundHp{-1, -1, -1, -1, -1};
    int32_t lastKeepAlive = 0;
    int32_t armedAmount = 0;
    int32_t armedExtra = 0;
    float appliedPercent = 0.0f;
    float percentLimit = 100.0f;
    float reductionPercent = 0.0f;
    int32_t keepAliveRequest = 0;
    float healFactor = 1.0f;
    int32_t attackCap = -1;
    int32_t splitCap = -1;
    int32_t excess = 0;
    int32_t roundCap = -1;
    int32_t trailShown = 0;
    float drainFrames = 10.0f;
    float drainProgress = 0.0f;
    int32_t drainState = 0;
    // The figure's value and its count (from, to, frames left).
    int32_t displayedValue = 0;
    int32_t countFrom = 0;
    int32_t countTo = 0;
    int32_t countLeft = 0;
    int32_t flashLeft = 0;
    // The plate's shake after a damage step: frames left and amplitude.
    int32_t shakeLeft = 0;
    float shakeAmplitude = 0.0f;
    std::array<LayoutAnimHandle, kAnimCount> anims{};

private:
    void StartCount();
    void ShowFlash(int32_t shown, int32_t hidden);
    void StepDrain();
    void StepCount();
    void StepShake();
    void ShowPlate();
    void HidePlate();

    int32_t digitCount = 5;
    float shakeX = 0.0f;
    float shakeY = 0.0f;
};

// True in the online team-battle round (play mode 4 with sub-mode 3).
bool IsOnlineTeamBattleRound();

} // namespace Vantor::Velk
