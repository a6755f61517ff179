#pragma once
// The HP plate of one side, its values: the team's hit points with their maximum, the snapshots the
// round reset takes for rounds 1 to 4, the damage totals and caps of the round and of the attack, the
// recovery factor that scales healing, and the damage armed for the next drain (amount and extra).
// The figure counts to a new value over 30 frames (displayedValue). In the online team-battle round
// the plate's hit points come from the team battle: nothing is added here. Main thread only.

#include "game/battle/StatTarget.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class HpPlate : public StatTarget {
public:
    static constexpr int32_t kRoundSnapshots = 5;
    static constexpr int32_t kCountFrames = 30;
    static constexpr uint32_t kShown = 0x1;

    HpPlate() = default;
    explicit HpPlate(int32_t plateSide) : side(plateSide) {}

    // Channel 2: layer 1 sets roundCap, layer 2 attackCap; everything else is ignored.
    void SetInt(int32_t channel, int32_t value, StatLayer layer) override;

    // Adds hit points (a negative amount takes them away), held within 0 and the maximum; nothing in
    // the online team-battle round. Starts a count of the figure.
    void AddHp(int32_t amount);
    // Adds the amount scaled by the recovery factor (truncated), as AddHp.
    void AddScaledHp(int32_t amount, int32_t flags);
    // Sets maximum, current and displayed hit points at once (no count).
    void SetHitPoints(int32_t maximum, int32_t current);
    // Keeps the current hit points for the round: rounds 1-4 in snapshot round - 1, round 0 (no
    // battle state) in snapshot 0, later rounds nowhere; then the round's damage and cap are cleared.
    void RecordRound(int32_t round);
    // The attack's damage state back to neutral: no attack cap, nothing armed or taken, limit 100 %.
    void ResetDamage();
    // Arms the damage of an attack (amount and extra; an amount of 0 or less changes nothing):
    // nothing applied yet, limit 100 %, no reduction.
    void UpdateGauge(int32_t amount, int32_t extra);
    // Applies a percentage of the armed damage, never past the limit (nothing when the limit is
    // reached or percent <= 0): trunc((1 - reduction %) x amount x step % + extra x step % + 0.5)
    // through SubtractHp with the keep-alive request; shakes the plate and counts the figure.
    void StepDamage(float percent);
    // The damage arithmetic: limited to 99999 per attack, to the round or attack cap and to the
    // split cap (the rest kept as excess); hp never below 0, or 1 with keepAlive.
    void SubtractHp(int32_t amount, int32_t keepAlive);
    // Per frame: the figure's count.
    void Update();
    // Redraws the digits (counted).
    void RefreshDigits() { ++digitRefreshes; }

    uint32_t flags = 0;
    int32_t side = 0;
    // The team's hit points and their maximum.
    int32_t hp = 0;
    int32_t maxHp = 0;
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
    float recoveryFactor = 1.0f;
    int32_t attackCap = -1;
    int32_t splitCap = -1;
    int32_t excess = 0;
    int32_t roundCap = -1;
    int32_t showDigits = 1;
    int32_t digitRefreshes = 0;
    // The figure's value and its count (from, to, frames left).
    int32_t displayedValue = 0;
    int32_t countFrom = 0;
    int32_t countTo = 0;
    int32_t countLeft = 0;
    // The plate's shake after a damage step: frames left and amplitude.
    int32_t shakeLeft = 0;
    float shakeAmplitude = 0.0f;

private:
    void StartCount();
};

// True in the online team-battle round (play mode 4 with sub-mode 3).
bool IsOnlineTeamBattleRound();

} // namespace Vantor::Velk
