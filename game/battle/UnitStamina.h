#pragma once
// The stamina of one battle unit, 0 to 100: a unit at 0 or below cannot act or attack. Abilities
// change it by (code, value, layer): add 7 recovery per round, 8 stamina (capped at 100), 10 a loss
// that never leaves less than 1; multiply 3 the loss factor (battle layer); flags 0 no stamina loss,
// 1 a loss that would empty the unit leaves 1. A unit immune to stamina loss ignores code 10.
// Abilities that write stamina directly clamp it themselves. Besides the value the gauge keeps the
// stamina at the start of the round, the value it shows (following the stamina, down at once, up by
// one a frame), the tension 0-100 and its scale. Main thread only.

#include "game/battle/StatTarget.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class UnitStamina : public StatTarget {
public:
    static constexpr int32_t kFull = 100;
    static constexpr int32_t kRecoveryCode = 7;
    static constexpr int32_t kAddCode = 8;
    static constexpr int32_t kLossCode = 10;
    static constexpr int32_t kLossFactorCode = 3;
    static constexpr int32_t kNoLossFlag = 0;
    static constexpr int32_t kKeepOneFlag = 1;

    void AddInt(int32_t channel, int32_t value, StatLayer layer) override;
    void MulFloat(int32_t channel, float factor, StatLayer layer) override;
    void SetFlag(int32_t channel, bool on, StatLayer layer) override;
    // The recovery per round summed over the layers.
    int32_t GetRecovery() const;
    bool HasFlag(int32_t channel) const;
    // The round reset: the round layer's recovery and flags.
    void ResetRound();
    // value = shownStamina = max(v, 0).
    void SetStamina(int32_t v);
    // The values before a round: scale 1, round-start and shown value = the stamina, tension 0.
    void SetPreRound();
    // Full stamina: value, round-start and shown value 100.
    void Fill();
    // Per frame: the shown value follows the stamina.
    void Update();

    int32_t value = kFull;
    int32_t shownStamina = kFull;
    int32_t restoreStamina = kFull;
    int32_t tension = 0;
    float scale = 1.0f;
    // The colour of the gauge, chosen by the card's stamina value (0 none).
    int32_t colourValue = 0;
    bool immune = false;
    float lossFactor = 1.0f;
    std::array<int32_t, 3> recovery{};
    std::array<uint32_t, 3> flags{};
};

} // namespace Vantor::Velk
