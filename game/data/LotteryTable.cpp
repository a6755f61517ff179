#include "game/data/LotteryTable.h"

#include "engine/core/Log.h"
#include "game/data/MasterDataRandom.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kLotteryLogChannel = "DataTable";

uint64_t LotteryWeight(const LotteryEntry& entry) {
    return entry.ratio > 0 ? static_cast<uint64_t>(entry.ratio) : 0;
}

} // namespace

LotteryTable::~LotteryTable() {
    m_generated.clear();
}

void LotteryTable::ReadRow(const XmlNode& node, LotteryEntry& entry) {
    ReadAttrString(node, "group", entry.group, "");
    ReadAttrInt(node, "category", entry.category, -1);
    ReadAttrInt(node, "id", entry.id, -1);
    ReadAttrInt(node, "quantity", entry.quantity, 0);
    ReadAttrInt(node, "ratio", entry.ratio, 0);
    if (entry.ratio < 0) {
        LogPrint(kLotteryLogChannel, "table %s: negative ratio %d counts as 0", GetTableName().c_str(), entry.ratio);
        entry.ratio = 0;
    }
    if (!entry.group.empty()) {
        BuildGeneratedGroup(entry.group);
    }
}

void LotteryTable::GetGroup(const std::string& label, std::vector<LotteryEntry>& entries) const {
    entries.clear();
    if (const std::vector<LotteryEntry>* group = FindGroup(label)) {
        entries = *group;
    }
}

const std::vector<LotteryEntry>* LotteryTable::FindReferencedGroup(const std::string& name) const {
    auto generated = m_generated.find(name);
    if (generated != m_generated.end()) {
        return &generated->second;
    }
    return FindGroup(name);
}

void LotteryTable::Draw(const std::vector<LotteryEntry>& entries, RewardEntry& out) const {
    DrawAtDepth(entries, out, 0);
}

void LotteryTable::DrawGroup(const std::vector<LotteryEntry>& entries, RewardEntry& out) const {
    DrawAtDepth(entries, out, 0);
}

void LotteryTable::DrawAtDepth(const std::vector<LotteryEntry>& entries, RewardEntry& out, int32_t depth) const {
    if (depth >= kMaxLotteryDepth) {
        LogPrint(kLotteryLogChannel, "table %s: group references deeper than %d levels; no prize",
                 GetTableName().c_str(), kMaxLotteryDepth);
        return;
    }
    uint64_t total = 0;
    for (const LotteryEntry& entry : entries) {
        total += LotteryWeight(entry);
    }
    uint64_t roll = 0;
    if (total > 0) {
        uint32_t value = 0;
        if (!MasterDataRandom::Next(value, "lottery draw")) {
            return;
        }
        roll = value % total;
    }
    const LotteryEntry* chosen = nullptr;
    uint64_t running = 0;
    for (const LotteryEntry& entry : entries) {
        running += LotteryWeight(entry);
        if (roll < running) {
            chosen = &entry;
            break;
        }
    }
    if (chosen == nullptr) {
        return;
    }
    if (chosen->group.empty()) {
        out.kind = chosen->category;
        out.id = chosen->id;
        out.count = chosen->quantity;
        return;
    }
    if (const std::vector<LotteryEntry>* group = FindReferencedGroup(chosen->group)) {
        DrawAtDepth(*group, out, depth + 1);
    }
}

void LotteryTable::ListPrizes(const std::vector<LotteryEntry>& entries, std::vector<RewardEntry>& prizes) const {
    ListAtDepth(entries, prizes, 0);
}

void LotteryTable::ListAtDepth(const std::vector<LotteryEntry>& entries, std::vector<RewardEntry>& prizes,
                               int32_t depth) const {
    if (depth >= kMaxLotteryDepth) {
        LogPrint(kLotteryLogChannel, "table %s: group references deeper than %d levels; branch not listed",
                 GetTableName().c_str(), kMaxLotteryDepth);
        return;
    }
    for (const LotteryEntry& entry : entries) {
        if (entry.ratio <= 0) {
            continue;
        }
        if (entry.group.empty()) {
            prizes.push_back(RewardEntry{entry.category, entry.id, entry.quantity});
        } else if (const std::vector<LotteryEntry>* group = FindReferencedGroup(entry.group)) {
            ListAtDepth(*group, prizes, depth + 1);
        }
    }
}

void LotteryTable::AddGeneratedEntry(const std::string& name, const LotteryEntry& entry) {
    m_generated[name].push_back(entry);
}

LotteryEntry MakeLotteryEntry(const std::string& group, int32_t category, int32_t id) {
    LotteryEntry entry;
    entry.group = group;
    entry.category = category;
    entry.id = id;
    entry.quantity = 1;
    entry.ratio = 1;
    return entry;
}

void RenameLotteryGroupRefs(std::vector<LotteryEntry>& entries, const std::string& from, const std::string& to) {
    for (LotteryEntry& entry : entries) {
        if (entry.group == from) {
            entry.group = to;
        }
    }
}

} // namespace Vantor::Velk
