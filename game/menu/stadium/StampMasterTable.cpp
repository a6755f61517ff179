#include "game/menu/stadium/StampMasterTable.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kLogChannel = "Game";

// The table name of a path: the last component without its first ".xml".
std::string TableNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t extension = name.find(".xml");
    if (extension != std::string::npos) {
        name.erase(extension, 4);
    }
    return name;
}

} // namespace

void TableLoad::Start(XmlDataTable& table, const std::string& path) {
    table.SetTableName(TableNameOf(path));
    if (table.RequestLoad(path) != 0) {
        LogPrint(kLogChannel, "table %s could not be requested", path.c_str());
        m_state = kTableLoadFailed;
        return;
    }
    m_state = kTableLoadPending;
}

bool TableLoad::Poll(XmlDataTable& table) {
    if (m_state != kTableLoadPending) {
        return true;
    }
    if (table.PollLoad() == 0) {
        return false;
    }
    m_state = table.GetReadResult() == kXmlTableRead ? kTableLoadDone : kTableLoadFailed;
    if (m_state == kTableLoadFailed) {
        LogPrint(kLogChannel, "table %s failed to load: it stays empty", table.GetTableName().c_str());
    }
    return true;
}

int32_t StampTable::ReadDocument(XmlDocument& document) {
    m_byId.clear();
    const int32_t result = XmlRowTable<StampRecord>::ReadDocument(document);
    for (const auto& row : Rows()) {
        m_byId.emplace(row->id, row.get());
    }
    return result;
}

const StampRecord* StampTable::Find(int32_t id) const {
    auto found = m_byId.find(id);
    return found != m_byId.end() ? found->second : nullptr;
}

void StampTable::ReadRow(const XmlNode& node, StampRecord& row) {
    ReadAttrInt(node, "id", row.id, 0);
    ReadAttrInt(node, "category", row.categoryMask, 0);
    ReadAttrInt(node, "number", row.number, 0);
    ReadAttrInt(node, "unlock_type", row.unlockType, -1);
    if (row.number < 0 || row.number > 63) {
        // The number is a bit index of the 64-bit unlock mask: a stamp outside it can never be unlocked.
        LogPrint(kLogChannel, "stamp %d: number %d outside 0..63, never granted", row.id, row.number);
        row.number = 0;
        row.unlockType = -1;
    }
}

void RewardConditionTable::ReadRow(const XmlNode& node, RewardCondition& row) {
    ReadAttrInt(node, "id", row.id, 0);
    ReadAttrInt(node, "kind", row.kind, 0);
    ReadAttrInt(node, "value", row.value, 0);
    ReadAttrInt(node, "mode", row.mode, -1);
    ReadAttrInt(node, "category", row.category, 0);
    ReadAttrInt(node, "threshold", row.threshold, 0);
    ReadAttrInt(node, "type", row.type, 0);
    ReadAttrInt(node, "offset", row.offset, 0);
}

StampMasterTable::StampMasterTable() {
    InstanceSlot<StampMasterTable>::SetInstance(this);
}

StampMasterTable::~StampMasterTable() {
    InstanceSlot<StampMasterTable>::ClearInstance(this);
}

StampMasterTable* StampMasterTable::GetInstance() {
    return InstanceSlot<StampMasterTable>::GetInstance();
}

void StampMasterTable::StartLoad() {
    m_stampLoad.Start(m_stamps, kStampTablePath);
    m_rewardLoad.Start(m_rewards, kRewardTablePath);
}

bool StampMasterTable::FinishLoad() {
    const bool stamps = m_stampLoad.Poll(m_stamps);
    const bool rewards = m_rewardLoad.Poll(m_rewards);
    return stamps && rewards;
}

const StampRecord* StampMasterTable::GetStamp(int32_t index) const {
    return index >= 0 && index < StampCount() ? m_stamps.Rows()[static_cast<size_t>(index)].get() : nullptr;
}

const RewardCondition* StampMasterTable::GetReward(int32_t index) const {
    return index >= 0 && index < RewardCount() ? m_rewards.Rows()[static_cast<size_t>(index)].get() : nullptr;
}

} // namespace Vantor::Velk
