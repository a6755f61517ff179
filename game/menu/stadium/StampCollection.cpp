#include "game/menu/stadium/StampCollection.h"

#include "engine/core/InstanceSlot.h"
#include "game/data/PlayerRecord.h"
#include "game/menu/stadium/StampMasterTable.h"

namespace Vantor::Velk {

namespace {

constexpr size_t kLevelValueAt = 285;
constexpr int32_t kAvailabilityCategory = 2;
constexpr int32_t kStampKind = 0;

} // namespace

bool IsStampAvailable(const StampRecord& stamp) {
    const StampMasterTable* table = StampMasterTable::GetInstance();
    switch (stamp.unlockType) {
    case 0:
        return true;
    case 1: {
        const uint8_t* license = PlayerRecord::GetLicenseRecord();
        const StampRecord* record = table != nullptr ? table->FindStamp(stamp.id) : nullptr;
        if (license == nullptr || record == nullptr || record->number < 0 || record->number > 63) {
            return false;
        }
        return (PlayerRecord::GetLicenseValue64(license) >> record->number & 1u) != 0;
    }
    case 2: {
        const uint8_t* license = PlayerRecord::GetLicenseRecord();
        if (license == nullptr || table == nullptr) {
            return false;
        }
        const int32_t value = license[kLevelValueAt];
        for (int32_t index = 0; index < table->RewardCount(); ++index) {
            const RewardCondition& rule = *table->GetReward(index);
            if (rule.kind != kStampKind || rule.value != stamp.id || rule.category != kAvailabilityCategory) {
                continue;
            }
            if (rule.type == 0) {
                return value >= rule.threshold;
            }
            return rule.type == 1 && value <= rule.threshold;
        }
        return false;
    }
    default:
        return false;
    }
}

StampCollection::StampCollection() {
    InstanceSlot<StampCollection>::SetInstance(this);
}

StampCollection::~StampCollection() {
    InstanceSlot<StampCollection>::ClearInstance(this);
}

StampCollection* StampCollection::GetInstance() {
    return InstanceSlot<StampCollection>::GetInstance();
}

void StampCollection::Rebuild(int32_t mask) {
    m_stamps.clear();
    m_mask = mask;
    const StampMasterTable* table = StampMasterTable::GetInstance();
    if (table == nullptr) {
        return;
    }
    for (int32_t index = 0; index < table->StampCount(); ++index) {
        const StampRecord* stamp = table->GetStamp(index);
        if ((stamp->categoryMask & mask) != 0 && IsStampAvailable(*stamp)) {
            m_stamps.push_back(stamp);
        }
    }
}

void StampCollection::RestoreSelection() {
    const uint8_t* license = PlayerRecord::GetLicenseRecord();
    if (license == nullptr) {
        m_selected[0] = m_selected[1] = m_selected[2] = 0;
        return;
    }
    m_selected[0] = IndexOf(0);
    // Field 41 holds mask 1's choice, 42 mask 2's and 43 mask 4's.
    static constexpr struct {
        int32_t mask;
        size_t field;
        int32_t selected;
    } kChoices[] = {{1, 41, 0}, {2, 42, 1}, {4, 43, 2}};
    for (const auto& choice : kChoices) {
        if (m_mask == choice.mask) {
            m_selected[choice.selected] = IndexOf(PlayerRecord::ReadLicenseField16(license, choice.field));
        }
    }
}

void StampCollection::Clear() {
    m_stamps.clear();
    m_mask = 0;
    m_selected[0] = m_selected[1] = m_selected[2] = 0;
}

int32_t StampCollection::IndexOf(int32_t id) const {
    for (size_t index = 0; index < m_stamps.size(); ++index) {
        if (m_stamps[index]->id == id) {
            return static_cast<int32_t>(index);
        }
    }
    return 0;
}

bool StampCollection::Contains(int32_t id) const {
    for (const StampRecord* stamp : m_stamps) {
        if (stamp->id == id) {
            return true;
        }
    }
    return false;
}

const StampRecord* StampCollection::Get(int32_t index) const {
    return index >= 0 && index < Count() ? m_stamps[static_cast<size_t>(index)] : nullptr;
}

int32_t StampCollection::GetSelectedIndex(int32_t mask) const {
    switch (mask) {
    case 1:
        return m_selected[0];
    case 2:
        return m_selected[1];
    case 4:
        return m_selected[2];
    default:
        return 0;
    }
}

} // namespace Vantor::Velk
