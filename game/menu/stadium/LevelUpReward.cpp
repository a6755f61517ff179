#include "game/menu/stadium/LevelUpReward.h"

#include "engine/core/InstanceSlot.h"
#include "game/data/PlayerRecord.h"
#include "game/menu/stadium/StampCollection.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr size_t kHighestLevelField = 45;
constexpr size_t kLevelField = 46;
constexpr size_t kModeField = 47;
constexpr int32_t kLevelLimit = 99;
constexpr int32_t kCollectionMask = 7;
constexpr int32_t kLevelUpCategory = 0;

// The next value after b on the grid of every n-th value from offset (remainders truncate toward zero).
int64_t NextOnGrid(int64_t b, int64_t n, int64_t offset) {
    return b + n - (b - offset % n) % n;
}

// Floor division for the falling count.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

RewardConditionChecker::~RewardConditionChecker() = default;

bool RewardConditionChecker::CrossedUp(int32_t threshold, int32_t oldValue, int32_t newValue) const {
    return oldValue < threshold && threshold <= newValue;
}

bool RewardConditionChecker::CrossedDown(int32_t threshold, int32_t oldValue, int32_t newValue) const {
    return newValue <= threshold && threshold < oldValue;
}

bool RewardConditionChecker::CrossedEveryN(int32_t n, int32_t oldValue, int32_t newValue, int32_t offset) const {
    if (n < 1 || oldValue == newValue) {
        return false;
    }
    if (oldValue > newValue) {
        return CountEveryN(n, oldValue, newValue, offset) > 0;
    }
    if (newValue < offset) {
        return false;
    }
    const int64_t next = NextOnGrid(oldValue, n, offset);
    return oldValue < next && next <= newValue;
}

int32_t RewardConditionChecker::CountEveryN(int32_t n, int32_t oldValue, int32_t newValue, int32_t offset) const {
    if (n < 1 || oldValue == newValue) {
        return 0;
    }
    if (oldValue > newValue) {
        // Falling: the grid values g = offset + k * n with new <= g < old.
        if (newValue > offset) {
            return 0;
        }
        const int64_t below = FloorDiv(int64_t{oldValue} - 1 - offset, n) - FloorDiv(int64_t{newValue} - 1 - offset, n);
        return static_cast<int32_t>(below);
    }
    if (newValue < offset) {
        return 0;
    }
    int32_t count = 0;
    for (int64_t b = oldValue; b <= newValue; b += n) {
        const int64_t next = NextOnGrid(b, n, offset);
        if (b < next && next <= newValue) {
            ++count;
        }
    }
    return count;
}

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

bool RewardConditionChecker::IsGrantable(const RewardCondition& rule) const {
    switch (rule.kind) {
    case 0: {
        const StampMasterTable* table = StampMasterTable::GetInstance();
        const StampRecord* stamp = table != nullptr ? table->FindStamp(rule.value) : nullptr;
        if (stamp == nullptr || stamp->unlockType == -1) {
            return false;
        }
        const StampCollection* collection = StampCollection::GetInstance();
        return collection == nullptr || !collection->Contains(rule.value);
    }
    case 1:
    case 2:
    case 3:
        return true;
    default:
        return false;
    }
}

bool RewardConditionChecker::Grant(int32_t oldValue, int32_t newValue, int32_t mode) {
    bool granted = false;
    for (const auto& row : m_rules.Rows()) {
        const RewardCondition& rule = *row;
        if (rule.category != kLevelUpCategory || (rule.mode >= 0 && rule.mode != mode)) {
            continue;
        }
        if (rule.type == 2) {
            if (!CrossedEveryN(rule.threshold, oldValue, newValue, rule.offset)) {
                continue;
            }
            RewardCondition copy = rule;
            copy.value = rule.value * CountEveryN(rule.threshold, oldValue, newValue, rule.offset);
            if (IsGrantable(copy)) {
                AddGrantedCopy(copy);
                granted = true;
            }
            continue;
        }
        const bool fires = (rule.type == 0 && CrossedUp(rule.threshold, oldValue, newValue)) ||
                           (rule.type == 1 && CrossedDown(rule.threshold, oldValue, newValue));
        if (fires && IsGrantable(rule)) {
            AddGranted(&rule);
            granted = true;
        }
    }
    return granted;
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

uint8_t LevelUpReward::RaiseLevel() {
    uint8_t* license = PlayerRecord::GetLicenseRecord();
    if (license == nullptr) {
        return grantedFlag;
    }
    oldLevel = PlayerRecord::ReadLicenseField(license, kLevelField);
    const uint8_t level = static_cast<uint8_t>(std::min(oldLevel + 1, kLevelLimit));
    PlayerRecord::WriteCommonField8(license, level, kLevelField);
    if (level > PlayerRecord::ReadLicenseField(license, kHighestLevelField)) {
        PlayerRecord::WriteCommonField8(license, level, kHighestLevelField);
        if (StampCollection* collection = StampCollection::GetInstance()) {
            collection->Rebuild(kCollectionMask);
            collection->RestoreSelection();
        }
        grantedFlag = m_checker.Grant(oldLevel, level, mode) ? 1 : 0;
    }
    newLevel = level;
    PlayerRecord::WriteCommonField8(license, mode, kModeField);
    return grantedFlag;
}

void LevelUpReward::ResetSession() {
    grantedFlag = 0;
    oldLevel = 0;
    newLevel = 0;
    m_checker.ClearGranted();
}

} // namespace Vantor::Velk
