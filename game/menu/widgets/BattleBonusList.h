#pragma once
// The battle bonus lists: the bonuses, multipliers and flags a battle has earned, recorded by mission
// presentations, story parts and notices and read by the battle bonus and result screens. The game system
// creates one at start and resets it per play; the battle bonus screen resets it per battle. Main thread
// only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantor::Velk::Menu {

struct BattleBonusEntry {
    int32_t kind = 0; // 0: empty
    float value = 0.0f;
};

struct BattleBonusFlag {
    int32_t kind = 0; // 0: empty
    uint8_t flag = 0;
};

class BattleBonusList {
public:
    static constexpr size_t kBonusCapacity = 16;
    static constexpr size_t kMultiplierCapacity = 8;
    static constexpr size_t kFlagCapacity = 8;
    // The multiplier kind that collects fractions (AddFraction).
    static constexpr int32_t kFractionKind = 12;

    BattleBonusList() { Reset(); }
    virtual ~BattleBonusList() = default;

    // Every entry empty, counts 0, the six further bytes 0.
    void Reset();

    // Nothing for kind 0. Sets an existing entry of the kind to BonusValue(kind), else appends
    // (kind, BonusValue(kind)); nothing when the list is full.
    void AddBonus(int32_t kind);
    // The same on the multipliers with MultiplierValue.
    void AddMultiplier(int32_t kind);
    // Nothing and 0 unless amount > 0. Appends (12, amount) when there is no multiplier of kind 12 and
    // returns 0; adds the amount to a factor below 1 and returns 0; adds only the fractional part to a
    // factor of 1 or more and returns the truncated amount.
    float AddFraction(float amount);

    // Pointers to the entries in use, in order. ListBonuses empties `out` first; the others append.
    void ListBonuses(std::vector<const BattleBonusEntry*>& out) const;
    void ListMultipliers(std::vector<const BattleBonusEntry*>& out) const;
    void ListFlags(std::vector<const BattleBonusFlag*>& out) const;

    // The value a bonus of the kind receives; `current` for kinds without one.
    static float BonusValue(int32_t kind, float current);
    // The factor a multiplier of the kind receives; `current` for kinds without one.
    static float MultiplierValue(int32_t kind, float current);

    uint8_t GetBonusCount() const { return m_bonusCount; }
    uint8_t GetMultiplierCount() const { return m_multiplierCount; }
    uint8_t GetFlagCount() const { return m_flagCount; }

    // Per-battle state of the screens that own it.
    std::array<uint8_t, 6> extra{};

private:
    std::array<BattleBonusEntry, kBonusCapacity> m_bonuses{};
    std::array<BattleBonusEntry, kMultiplierCapacity> m_multipliers{};
    std::array<BattleBonusFlag, kFlagCapacity> m_flags{};
    uint8_t m_bonusCount = 0;
    uint8_t m_multiplierCount = 0;
    uint8_t m_flagCount = 0;
};

} // namespace Vantor::Velk::Menu
