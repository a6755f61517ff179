#include "game/menu/stadium/LevelUpReward.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

RewardConditionChecker::~RewardConditionChecker() = default;

void RewardConditionChecker::ClearGranted() {
    m_granted.clear();
}

const RewardCondition* RewardConditionChecker::GetGranted(int32_t index) const {
    if (index < 0 || index >= GrantedCount()) {
        return nullptr;
    }
    const Entry& entry = m_granted[static_cast<size_t>(index)];
    return entry.copy ? entry.copy.get() : entry.rule;
}

void RewardConditionChecker::AddGranted(const RewardCondition* rule) {
    if (rule != nullptr) {
        m_granted.push_back({rule, nullptr});
    }
}

void RewardConditionChecker::AddGrantedCopy(const RewardCondition& rule) {
    m_granted.push_back({nullptr, std::make_unique<RewardCondition>(rule)});
}

LevelUpReward::LevelUpReward() {
    InstanceSlot<LevelUpReward>::SetInstance(this);
}

LevelUpReward::~LevelUpReward() {
    InstanceSlot<LevelUpReward>::ClearInstance(this);
}

LevelUpReward* LevelUpReward::GetInstance() {
    return InstanceSlot<LevelUpReward>::GetInstance();
}

void LevelUpReward::StartLoad() {
    m_load.Start(m_checker.Rules(), kRuleTablePath);
}

void LevelUpReward::ResetSession() {
    grantedFlag = 0;
    oldLevel = 0;
    newLevel = 0;
    m_checker.ClearGranted();
}

} // namespace Vantor::Velk
