#pragma once
// The battle character of a unit, as far as its stats go: the stat layers abilities write through
// (channel, value, layer), the values derived from them (power, guard factor, special-move cost) and
// the round and attack resets. Channels 7 and 13 feed the battle state's pending stamina extras and
// channel 11 the opposing side's HP plate. Main thread only.

#include "game/battle/StatTarget.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Vantor::Velk {

class BattleChara : public StatTarget {
public:
    // Special character kinds: 12 the giant character, 13 the wish wyrm.
    static constexpr int32_t kSpecialGiant = 12;
    static constexpr int32_t kSpecialWishWyrm = 13;
    static constexpr int32_t kIntChannels = 30;   // integer channels 0-29
    static constexpr int32_t kFloatChannels = 20; // multiplier channels 0-19
    static constexpr int32_t kFirstFlagChannel = 30;
    static constexpr int32_t kLastFlagChannel = 45;

    struct Layer {
        std::array<int32_t, kIntChannels> ints{};
        std::array<float, kFloatChannels> floats{};
        uint32_t flags = 0;
    };

    BattleChara();

    int32_t specialKind = 0;
    int32_t side = 0; // 0 the local player, 1 the opponent
    // The card's and the avatar's contributions (the avatar's are 0 for other cards or sides without
    // avatar status).
    int32_t cardPower = 0;
    int32_t avatarPower = 0;
    int32_t cardGuard = 0;
    int32_t avatarGuard = 0;
    int32_t cardSpecialMoveCost = 0;
    int32_t avatarSpecialMoveCost = 0;
    std::string rarity;
    // The unit's level record: its power bonus counts while the record is not disabled.
    bool hasLevelRecord = false;
    bool levelRecordDisabled = false;
    int32_t levelPowerBonus = 0;
    // Written by the damage arithmetic; cleared with the round layer.
    int32_t powerSwing = 0;

    void AddInt(int32_t channel, int32_t value, StatLayer layer) override;
    void MulFloat(int32_t channel, float factor, StatLayer layer) override;
    void SetInt(int32_t channel, int32_t value, StatLayer layer) override;
    void SetFlag(int32_t channel, bool on, StatLayer layer) override;

    // The stored values (0, 1.0 or false for channels outside the tables).
    int32_t GetInt(int32_t channel, StatLayer layer) const;
    float GetFloat(int32_t channel, StatLayer layer) const;
    bool GetFlag(int32_t channel, StatLayer layer) const;
    const Layer& GetLayer(StatLayer layer) const { return m_layers[static_cast<size_t>(layer)]; }

    // Card power + avatar power + channel 0 of the three layers (saturated).
    int32_t GetPowerSum() const;
    // Card guard + avatar guard + channel 2 of the battle and round layers (saturated).
    int32_t GetGuardSum() const;
    // 1 with flag 31 on in the battle or round layer, else 0.9 x 2^(-0.0002 x max(0, guard)) + 0.1.
    float GetGuardFactor() const;
    // Card cost + avatar cost - battle channel 15.
    int32_t GetSpecialMoveCost() const;
    // Raises the three channel-4 multipliers to 1 / lowers the three channel-8 multipliers to 1.
    void ClampChannel4();
    void ClampChannel8();
    // Round layer back to its start values (channel 24 -1, multipliers 1, flags 0); swing 0.
    void ResetRoundLayer();
    // Attack layer back to its start values.
    void ResetAttackLayer();

    // Asked before a negative channel-20 addition of a side-0 "SEC" card: the hero-lab mission checks
    // its clear condition when hero town runs a mission of clear-condition type 15. Installed by the
    // hero-lab side; none by default.
    using HeroLaboNotice = std::function<void(const BattleChara& chara)>;
    static void SetHeroLaboNotice(HeroLaboNotice notice);

private:
    void ScalePower(float factor, StatLayer layer);
    void SetPower(int32_t value, StatLayer layer);
    void ScaleGuard(float factor, StatLayer layer);
    void SetGuard(int32_t value, StatLayer layer);
    Layer& LayerOf(StatLayer layer) { return m_layers[static_cast<size_t>(layer)]; }
    static void ResetLayer(Layer* layer, StatLayer which);

    std::array<Layer, 3> m_layers;
};

// The power figure: max(0, power sum), plus the level bonus of an enabled level record.
int32_t ComputeUnitPower(const BattleChara& chara);

} // namespace Vantor::Velk
