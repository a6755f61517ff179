#include "game/battle/BattleChara.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/HpPlate.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

constexpr uint32_t CharaChannelBits(std::initializer_list<int32_t> channels, int32_t first = 0) {
    uint32_t bits = 0;
    for (int32_t channel : channels) {
        bits |= 1u << (channel - first);
    }
    return bits;
}

// Which channels each layer (battle, round, attack) keeps, per operation.
constexpr uint32_t kCharaAddChannels[3] = {
    CharaChannelBits({0, 1, 2, 3, 6, 10, 15, 17, 20, 21, 25, 26, 27, 28}),
    CharaChannelBits({0, 1, 2, 3, 6, 17, 20, 21, 25, 26, 27, 28}),
    CharaChannelBits({0, 3, 6, 20}),
};
constexpr uint32_t kCharaSetChannels[3] = {
    CharaChannelBits({28, 29}),
    CharaChannelBits({22, 23, 24, 28, 29}),
    0,
};
constexpr uint32_t kCharaFloatChannels[3] = {
    CharaChannelBits({4, 5, 8, 9, 12, 14, 16, 18}),
    CharaChannelBits({4, 5, 8, 12, 14, 18, 19}),
    CharaChannelBits({4, 8, 12}),
};
constexpr uint32_t kCharaFlagChannels[3] = {
    CharaChannelBits({30, 31, 32, 33, 36, 37, 38, 40, 41, 42, 43, 44, 45}, 30),
    CharaChannelBits({30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44, 45}, 30),
    CharaChannelBits({34, 42, 43, 44}, 30),
};

constexpr int32_t kChannelPower = 0;
constexpr int32_t kChannelGuard = 2;
constexpr int32_t kChannelAttackStaminaExtra = 7;
constexpr int32_t kChannelArmedDamage = 11;
constexpr int32_t kChannelStaminaExtra = 13;
constexpr int32_t kChannelCostReduction = 15;
constexpr int32_t kChannelFlatFactor = 16;
constexpr int32_t kChannelTargeting = 20;
constexpr int32_t kChannelTargetOverride = 24;
constexpr int32_t kFlagGuardIgnored = 31;

bool CharaHasChannel(const uint32_t masks[3], int32_t channel, StatLayer layer, int32_t first = 0) {
    const int32_t bit = channel - first;
    const auto index = static_cast<int32_t>(layer);
    return index >= 0 && index < 3 && bit >= 0 && bit < 32 && (masks[index] & (1u << bit)) != 0;
}

int32_t ClampedAtZero(int32_t sum) {
    return TruncateToInt32(std::max(0.0f, static_cast<float>(sum)));
}

BattleChara::HeroLaboNotice& HeroLaboNoticeSlot() {
    static BattleChara::HeroLaboNotice notice;
    return notice;
}

BattleState* CurrentBattleStateForChara() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? &manager->GetState() : nullptr;
}

HpPlate* OpposingHpPlate(int32_t side) {
    BattleState* state = CurrentBattleStateForChara();
    return state != nullptr && (side == 0 || side == 1) ? &state->hpPlates[static_cast<size_t>(1 - side)] : nullptr;
}

} // namespace

BattleChara::BattleChara() {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        ResetLayer(&m_layers[i], static_cast<StatLayer>(i));
    }
}

void BattleChara::SetHeroLaboNotice(HeroLaboNotice notice) {
    HeroLaboNoticeSlot() = std::move(notice);
}

void BattleChara::ResetLayer(Layer* layer, StatLayer which) {
    layer->ints.fill(0);
    layer->floats.fill(1.0f);
    layer->flags = 0;
    if (which == StatLayer::Round) {
        layer->ints[kChannelTargetOverride] = -1;
    }
}

void BattleChara::AddInt(int32_t channel, int32_t value, StatLayer layer) {
    if (channel == kChannelAttackStaminaExtra) {
        BattleState* state = CurrentBattleStateForChara();
        if (layer == StatLayer::Attack && state != nullptr) {
            state->pendingStaminaExtras[1] = SaturateToInt32(int64_t{state->pendingStaminaExtras[1]} + value);
        }
        return;
    }
    if (channel == kChannelStaminaExtra) {
        if (BattleState* state = CurrentBattleStateForChara()) {
            state->pendingStaminaExtras[0] = SaturateToInt32(int64_t{state->pendingStaminaExtras[0]} + value);
        }
        return;
    }
    if (channel == kChannelArmedDamage) {
        if (HpPlate* plate = OpposingHpPlate(side)) {
            const float factor = GetLayer(StatLayer::Battle).floats[kChannelFlatFactor];
            const int32_t armed = TruncateToInt32(static_cast<float>(value) * factor +
                                                  static_cast<float>(plate->armedAmount) +
                                                  static_cast<float>(plate->armedExtra));
            if (armed > 0) {
                plate->armedAmount = armed;
            }
        }
        return;
    }
    if (!CharaHasChannel(kCharaAddChannels, channel, layer)) {
        return;
    }
    if (channel == kChannelTargeting && value < 0 && side == 0 && rarity == "SEC" && HeroLaboNoticeSlot()) {
        HeroLaboNoticeSlot()(*this);
    }
    int32_t& stored = LayerOf(layer).ints[static_cast<size_t>(channel)];
    stored = SaturateToInt32(int64_t{stored} + value);
}

void BattleChara::MulFloat(int32_t channel, float factor, StatLayer layer) {
    if (channel == kChannelPower) {
        ScalePower(factor, layer);
        return;
    }
    if (channel == kChannelGuard) {
        ScaleGuard(factor, layer);
        return;
    }
    if (channel == kChannelArmedDamage) {
        if (HpPlate* plate = OpposingHpPlate(side)) {
            const int32_t armed =
                TruncateToInt32((static_cast<float>(plate->armedAmount) + static_cast<float>(plate->armedExtra)) * factor);
            if (armed > 0) {
                plate->armedAmount = armed;
            }
        }
        return;
    }
    if (CharaHasChannel(kCharaFloatChannels, channel, layer)) {
        LayerOf(layer).floats[static_cast<size_t>(channel)] *= factor;
    }
}

void BattleChara::SetInt(int32_t channel, int32_t value, StatLayer layer) {
    if (channel == kChannelPower) {
        SetPower(value, layer);
        return;
    }
    if (channel == kChannelGuard) {
        SetGuard(value, layer);
        return;
    }
    if (channel == kChannelArmedDamage) {
        HpPlate* plate = OpposingHpPlate(side);
        if (plate != nullptr && value > 0) {
            plate->armedAmount = value;
        }
        return;
    }
    if (CharaHasChannel(kCharaSetChannels, channel, layer)) {
        LayerOf(layer).ints[static_cast<size_t>(channel)] = value;
    }
}

void BattleChara::SetFlag(int32_t channel, bool on, StatLayer layer) {
    if (!CharaHasChannel(kCharaFlagChannels, channel, layer, kFirstFlagChannel)) {
        return;
    }
    const uint32_t bit = 1u << (channel - kFirstFlagChannel);
    uint32_t& flags = LayerOf(layer).flags;
    flags = on ? (flags | bit) : (flags & ~bit);
}

int32_t BattleChara::GetInt(int32_t channel, StatLayer layer) const {
    const auto index = static_cast<size_t>(layer);
    return channel >= 0 && channel < kIntChannels && index < 3 ? m_layers[index].ints[static_cast<size_t>(channel)] : 0;
}

float BattleChara::GetFloat(int32_t channel, StatLayer layer) const {
    const auto index = static_cast<size_t>(layer);
    return channel >= 0 && channel < kFloatChannels && index < 3 ? m_layers[index].floats[static_cast<size_t>(channel)]
                                                                 : 1.0f;
}

bool BattleChara::GetFlag(int32_t channel, StatLayer layer) const {
    const auto index = static_cast<size_t>(layer);
    if (channel < kFirstFlagChannel || channel > kLastFlagChannel || index >= 3) {
        return false;
    }
    return (m_layers[index].flags & (1u << (channel - kFirstFlagChannel))) != 0;
}

int32_t BattleChara::GetPowerSum() const {
    return SaturateToInt32(int64_t{cardPower} + avatarPower + GetInt(kChannelPower, StatLayer::Battle) +
                           GetInt(kChannelPower, StatLayer::Round) + GetInt(kChannelPower, StatLayer::Attack));
}

int32_t BattleChara::GetGuardSum() const {
    return SaturateToInt32(int64_t{cardGuard} + avatarGuard + GetInt(kChannelGuard, StatLayer::Battle) +
                           GetInt(kChannelGuard, StatLayer::Round));
}

void BattleChara::ScalePower(float x, StatLayer layer) {
    const int32_t total = ClampedAtZero(GetPowerSum());
    int32_t& battle = LayerOf(StatLayer::Battle).ints[kChannelPower];
    int32_t& round = LayerOf(StatLayer::Round).ints[kChannelPower];
    int32_t& attack = LayerOf(StatLayer::Attack).ints[kChannelPower];
    switch (layer) {
    case StatLayer::Battle: {
        const int64_t own = int64_t{total} - round - attack;
        battle = SaturateToInt32(int64_t{battle} + TruncateToInt32(static_cast<float>(own) * (x - 1.0f)));
        round = TruncateToInt32(static_cast<float>(round) * x);
        attack = TruncateToInt32(static_cast<float>(attack) * x);
        break;
    }
    case StatLayer::Round:
        round = SaturateToInt32(int64_t{round} + TruncateToInt32(static_cast<float>(total) * (x - 1.0f)));
        break;
    case StatLayer::Attack:
        attack = SaturateToInt32(int64_t{attack} + TruncateToInt32(static_cast<float>(total) * (x - 1.0f)));
        break;
    }
}

void BattleChara::SetPower(int32_t v, StatLayer layer) {
    int32_t& battle = LayerOf(StatLayer::Battle).ints[kChannelPower];
    int32_t& round = LayerOf(StatLayer::Round).ints[kChannelPower];
    int32_t& attack = LayerOf(StatLayer::Attack).ints[kChannelPower];
    switch (layer) {
    case StatLayer::Battle: {
        round = 0;
        attack = 0;
        const int32_t own = ClampedAtZero(SaturateToInt32(int64_t{cardPower} + avatarPower + battle));
        battle = SaturateToInt32(int64_t{battle} + v - own);
        break;
    }
    case StatLayer::Round:
        round = SaturateToInt32(int64_t{round} + v - ClampedAtZero(GetPowerSum()));
        break;
    case StatLayer::Attack:
        attack = SaturateToInt32(int64_t{attack} + v - ClampedAtZero(GetPowerSum()));
        break;
    }
}

void BattleChara::ScaleGuard(float x, StatLayer layer) {
    const int32_t total = ClampedAtZero(GetGuardSum());
    int32_t& battle = LayerOf(StatLayer::Battle).ints[kChannelGuard];
    int32_t& round = LayerOf(StatLayer::Round).ints[kChannelGuard];
    if (layer == StatLayer::Battle) {
        battle = SaturateToInt32(int64_t{battle} +
                                 TruncateToInt32(static_cast<float>(int64_t{total} - round) * (x - 1.0f)));
        round = TruncateToInt32(static_cast<float>(round) * x);
    } else if (layer == StatLayer::Round) {
        round = SaturateToInt32(int64_t{round} + TruncateToInt32(static_cast<float>(total) * (x - 1.0f)));
    }
}

void BattleChara::SetGuard(int32_t v, StatLayer layer) {
    int32_t& battle = LayerOf(StatLayer::Battle).ints[kChannelGuard];
    int32_t& round = LayerOf(StatLayer::Round).ints[kChannelGuard];
    if (layer == StatLayer::Battle) {
        round = 0;
        const int32_t own = ClampedAtZero(SaturateToInt32(int64_t{cardGuard} + avatarGuard + battle));
        battle = SaturateToInt32(int64_t{battle} + v - own);
    } else if (layer == StatLayer::Round) {
        round = SaturateToInt32(int64_t{round} + v - ClampedAtZero(GetGuardSum()));
    }
}

float BattleChara::GetGuardFactor() const {
    if (GetFlag(kFlagGuardIgnored, StatLayer::Battle) || GetFlag(kFlagGuardIgnored, StatLayer::Round)) {
        return 1.0f;
    }
    const float guard = std::max(0.0f, static_cast<float>(GetGuardSum()));
    return 0.9f * std::exp2(-0.0002f * guard) + 0.1f;
}

int32_t BattleChara::GetSpecialMoveCost() const {
    return SaturateToInt32(int64_t{cardSpecialMoveCost} + avatarSpecialMoveCost -
                           GetInt(kChannelCostReduction, StatLayer::Battle));
}

void BattleChara::ClampChannel4() {
    for (Layer& layer : m_layers) {
        layer.floats[4] = std::max(layer.floats[4], 1.0f);
    }
}

void BattleChara::ClampChannel8() {
    for (Layer& layer : m_layers) {
        layer.floats[8] = std::min(layer.floats[8], 1.0f);
    }
}

void BattleChara::ResetRoundLayer() {
    ResetLayer(&LayerOf(StatLayer::Round), StatLayer::Round);
    powerSwing = 0;
}

void BattleChara::ResetAttackLayer() {
    ResetLayer(&LayerOf(StatLayer::Attack), StatLayer::Attack);
}

int32_t ComputeUnitPower(const BattleChara& chara) {
    const int32_t power = ClampedAtZero(chara.GetPowerSum());
    if (chara.hasLevelRecord && !chara.levelRecordDisabled) {
        return SaturateToInt32(int64_t{power} + chara.levelPowerBonus);
    }
    return power;
}

} // namespace Vantor::Velk
