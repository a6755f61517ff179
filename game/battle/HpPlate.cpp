#include "game/battle/HpPlate.h"

#include "game/data/GameDataManager.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr int32_t kHpPlateOnlineMode = 4;
constexpr int32_t kHpPlateTeamBattleSubMode = 3;
constexpr int32_t kHpPlateCapChannel = 2;
constexpr int32_t kHpPlateLastSnapshotRound = 4;
constexpr int32_t kShakeFrames = 30;
constexpr float kShakeAmplitude = 6.0f;
constexpr int32_t kMaxAttackDamage = 99999;

} // namespace

bool IsOnlineTeamBattleRound() {
    const GameDataManager* data = GameDataManager::GetInstance();
    return data != nullptr && data->GetPlayMode() == kHpPlateOnlineMode &&
           data->GetSubMode() == kHpPlateTeamBattleSubMode;
}

void HpPlate::SetInt(int32_t channel, int32_t value, StatLayer layer) {
    if (channel != kHpPlateCapChannel) {
        return;
    }
    if (layer == StatLayer::Round) {
        roundCap = value;
    } else if (layer == StatLayer::Attack) {
        attackCap = value;
    }
}

void HpPlate::AddHp(int32_t amount) {
    if (IsOnlineTeamBattleRound()) {
        return;
    }
    hp = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(hp) + amount, 0, std::max(maxHp, 0)));
    StartCount();
}

void HpPlate::AddScaledHp(int32_t amount, int32_t /*flags*/) {
    AddHp(TruncateToInt32(static_cast<float>(amount) * recoveryFactor));
}

void HpPlate::SetHitPoints(int32_t maximum, int32_t current) {
    maxHp = maximum;
    hp = current;
    displayedValue = current;
    countFrom = countTo = current;
    countLeft = 0;
}

void HpPlate::RecordRound(int32_t round) {
    if (round >= 1 && round <= kHpPlateLastSnapshotRound) {
        roundHp[static_cast<size_t>(round - 1)] = hp;
    } else if (round == 0) {
        roundHp[0] = hp;
    }
    roundDamage = 0;
    roundCap = -1;
}

void HpPlate::ResetDamage() {
    attackCap = -1;
    percentLimit = 100.0f;
    reductionPercent = 0.0f;
    armedAmount = 0;
    armedExtra = 0;
    appliedPercent = 0.0f;
    attackDamage = 0;
    lastKeepAlive = 0;
    keepAliveRequest = 0;
}

void HpPlate::UpdateGauge(int32_t amount, int32_t extra) {
    if (amount <= 0) {
        return;
    }
    armedAmount = amount;
    armedExtra = extra;
    appliedPercent = 0.0f;
    percentLimit = 100.0f;
    reductionPercent = 0.0f;
}

void HpPlate::StepDamage(float percent) {
    if (appliedPercent >= percentLimit || !(percent > 0.0f)) {
        return;
    }
    shakeLeft = kShakeFrames;
    shakeAmplitude = kShakeAmplitude;
    const float step = std::min(percent, percentLimit - appliedPercent);
    appliedPercent += step;
    const float extra = armedExtra > 0 ? static_cast<float>(armedExtra) * step * 0.01f : 0.0f;
    const float damage =
        (1.0f - reductionPercent * 0.01f) * (static_cast<float>(armedAmount) * step * 0.01f) + extra + 0.5f;
    SubtractHp(TruncateToInt32(damage), keepAliveRequest);
    StartCount();
}

void HpPlate::SubtractHp(int32_t amount, int32_t keepAlive) {
    if (amount <= 0) {
        return;
    }
    if (attackDamage + amount > kMaxAttackDamage) {
        amount = kMaxAttackDamage - attackDamage;
    }
    const int32_t cap = roundCap >= 0 && (attackCap < 0 || roundCap < attackCap) ? roundCap : attackCap;
    if (cap >= 0 && attackDamage + amount > cap) {
        amount = cap - attackDamage;
    }
    if (splitCap >= 0 && attackDamage + amount > splitCap) {
        excess += attackDamage + amount - splitCap;
        amount = splitCap - attackDamage;
    }
    if (amount == 0 && hp == 1) {
        hp = 0;
    }
    hp -= amount;
    battleDamage += amount;
    roundDamage += amount;
    attackDamage += amount;
    lastKeepAlive = keepAlive;
    const int32_t floor = keepAlive != 0 ? 1 : 0;
    if (hp < floor) {
        hp = floor;
    }
}

void HpPlate::StartCount() {
    countFrom = displayedValue;
    countTo = hp;
    countLeft = kCountFrames;
}

void HpPlate::Update() {
    if (countLeft <= 0) {
        return;
    }
    --countLeft;
    if (countLeft == 0) {
        displayedValue = countTo;
        return;
    }
    const float gap = static_cast<float>(countTo) - static_cast<float>(countFrom);
    displayedValue = TruncateToInt32(static_cast<float>(countFrom) +
                                     gap * static_cast<float>(kCountFrames - countLeft) / static_cast<float>(kCountFrames));
}

} // namespace Vantor::Velk
