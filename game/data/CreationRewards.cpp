#include "game/data/CreationRewards.h"

#include "engine/core/Log.h"
#include "game/data/BlankCardTables.h"
#include "game/data/RewardTables.h"
#include "game/data/SaveCreationReward.h"
#include "game/resource/LanguageText.h"
#include "game/resource/MessageTable.h"

#include <climits>
#include <set>
#include <utility>

namespace Vantor::Velk {

namespace {

constexpr int64_t kCreationCounterLimit = INT32_MAX;
constexpr int32_t kCreationKindCount = 3;
constexpr int32_t kCreationCounterMax = 0xFFFF;

// Holds the four reward tables for one operation.
class CreationRewardTablesHold {
public:
    CreationRewardTablesHold() : m_tables(RewardTables::GetInstance()) {
        if (m_tables != nullptr) {
            m_tables->AcquireCreation();
            m_tables->AcquireCardEdit();
            m_tables->AcquireMissionEdit();
            m_tables->AcquireMissionPlay();
        }
    }
    ~CreationRewardTablesHold() {
        if (m_tables != nullptr) {
            m_tables->ReleaseAll();
        }
    }
    CreationRewardTablesHold(const CreationRewardTablesHold&) = delete;
    CreationRewardTablesHold& operator=(const CreationRewardTablesHold&) = delete;

private:
    RewardTables* m_tables;
};

const CreationRewardTable* CreationRewardTableOf(int32_t kind) {
    switch (kind) {
    case kCreationRewardCardEdit:
        return RewardTables::GetCardEditTable();
    case kCreationRewardMissionEdit:
        return RewardTables::GetMissionEditTable();
    case kCreationRewardMissionPlay:
        return RewardTables::GetMissionPlayTable();
    default:
        return nullptr;
    }
}

// The row of the id and its index in table order, or null.
const CreationRewardRow* FindCreationRewardRow(int32_t kind, int32_t id, int32_t* index) {
    const CreationRewardTable* table = CreationRewardTableOf(kind);
    if (table == nullptr) {
        return nullptr;
    }
    const auto& rows = table->Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->id == id) {
            *index = static_cast<int32_t>(i);
            return rows[i].get();
        }
    }
    return nullptr;
}

int32_t CreationClaimBitCount(int32_t kind) {
    return kind == kCreationRewardCardEdit ? 32 : 64;
}

// A row past its kind's claimed bits is logged once per kind and row.
bool CreationRowHasBit(int32_t kind, int32_t index) {
    if (index < CreationClaimBitCount(kind)) {
        return true;
    }
    static std::set<std::pair<int32_t, int32_t>> logged;
    if (logged.insert({kind, index}).second) {
        LogPrint("GameData", "creation reward kind %d row %d has no claimed bit; it stays locked", kind, index);
    }
    return false;
}

// Counters summed as signed values; a negative counter or sum saturates at the limit.
int64_t CreationCounterSum(std::initializer_list<int32_t> counters) {
    int64_t sum = 0;
    for (int32_t counter : counters) {
        if (counter < 0) {
            return kCreationCounterLimit;
        }
        sum += counter;
        if (sum > kCreationCounterLimit) {
            return kCreationCounterLimit;
        }
    }
    return sum;
}

int64_t CreationOneCounter(int32_t counter) {
    return counter < 0 ? kCreationCounterLimit : counter;
}

void RaiseCreationCounter(int32_t (SaveCreationReward::*get)(int32_t) const,
                          void (SaveCreationReward::*set)(int32_t, int32_t), int32_t index) {
    SaveCreationReward* block = SaveCreationReward::GetInstance();
    if (block == nullptr) {
        return;
    }
    const int32_t value = static_cast<uint16_t>((block->*get)(index));
    if (value < kCreationCounterMax) {
        (block->*set)(index, value + 1);
    }
}

int32_t CreationDifficultyIndex(int32_t difficulty) {
    return difficulty >= 1 && difficulty <= 5 ? difficulty : 0;
}

int32_t StateOfRow(int32_t kind, const CreationRewardRow& row, int32_t index, int64_t* current);

} // namespace

void CountEditedCard(const std::string& rarity) {
    int32_t group = 0;
    if (rarity == "R" || rarity == "P" || rarity == "CP" || rarity == "CP2") {
        group = 1;
    } else if (rarity == "SR") {
        group = 2;
    } else if (rarity == "UR" || rarity == "SEC") {
        group = 3;
    }
    RaiseCreationCounter(&SaveCreationReward::GetCardEditCounter, &SaveCreationReward::SetCardEditCounter, group);
}

void CountEditedMission(int32_t difficulty) {
    RaiseCreationCounter(&SaveCreationReward::GetMissionEditCounter, &SaveCreationReward::SetMissionEditCounter,
                         CreationDifficultyIndex(difficulty));
}

void CountPlayedMission(int32_t difficulty) {
    RaiseCreationCounter(&SaveCreationReward::GetMissionPlayCounter, &SaveCreationReward::SetMissionPlayCounter,
                         CreationDifficultyIndex(difficulty));
}

int64_t CreationRewardCounter(int32_t kind, const CreationRewardRow& row, bool* reached) {
    *reached = false;
    const SaveCreationReward* block = SaveCreationReward::GetInstance();
    if (block == nullptr) {
        return 0;
    }
    const SaveCreationReward& b = *block;
    const int32_t select = row.rarityOrDifficulty;
    int64_t counter = 0;
    bool known = true;
    if (kind == kCreationRewardCardEdit) {
        if (select == 0) {
            counter = CreationCounterSum({b.GetCardEditCounter(0), b.GetCardEditCounter(1), b.GetCardEditCounter(2),
                                          b.GetCardEditCounter(3)});
        } else if (select >= 1 && select <= 4) {
            counter = CreationOneCounter(b.GetCardEditCounter(select - 1));
        } else {
            known = false;
        }
    } else if (kind == kCreationRewardMissionEdit || (kind == kCreationRewardMissionPlay && row.typeId == 1)) {
        auto get = kind == kCreationRewardMissionEdit ? &SaveCreationReward::GetMissionEditCounter
                                                      : &SaveCreationReward::GetMissionPlayCounter;
        if (select == 0) {
            counter = CreationCounterSum({(b.*get)(0), (b.*get)(1), (b.*get)(2), (b.*get)(3), (b.*get)(4), (b.*get)(5)});
        } else if (select >= 1 && select <= 6) {
            counter = CreationOneCounter((b.*get)(select - 1));
        } else {
            known = false;
        }
    } else if (kind == kCreationRewardMissionPlay) {
        switch (row.typeId) {
        case 2:
        case 3:
        case 4:
            counter = CreationOneCounter(b.GetExtraCounter(row.typeId - 2));
            break;
        case 5:
        case 6:
            counter = CreationOneCounter(b.GetTotal(row.typeId - 5));
            break;
        case 7:
        case 8: {
            const int64_t total = b.GetTotal(row.typeId - 7);
            const int64_t baseline = b.GetBaseline(row.typeId - 7);
            *reached = total >= baseline + row.condition;
            return total - baseline;
        }
        default:
            known = false;
            break;
        }
    } else {
        known = false;
    }
    *reached = known && counter >= row.condition;
    return known ? counter : 0;
}

namespace {

int32_t StateOfRow(int32_t kind, const CreationRewardRow& row, int32_t index, int64_t* current) {
    bool reached = false;
    *current = CreationRewardCounter(kind, row, &reached);
    if (kind == kCreationRewardMissionPlay && (row.typeId == 7 || row.typeId == 8)) {
        if (IsRewardLocked(kind, row.id)) {
            return kRewardLocked;
        }
    } else if (!CreationRowHasBit(kind, index)) {
        return kRewardLocked;
    }
    if (IsRewardClaimed(kind, row.id)) {
        return kRewardClaimed;
    }
    return reached ? kRewardAchieved : kRewardInProgress;
}

} // namespace

int32_t RewardTables::GetRewardState(int32_t kind, int32_t id, int64_t* current, int32_t* goal) {
    CreationRewardTablesHold hold;
    *current = 0;
    *goal = 0;
    int32_t index = -1;
    const CreationRewardRow* row = FindCreationRewardRow(kind, id, &index);
    if (row == nullptr) {
        return kRewardInProgress;
    }
    *goal = row->condition;
    return StateOfRow(kind, *row, index, current);
}

bool IsRewardLocked(int32_t kind, int32_t id) {
    CreationRewardTablesHold hold;
    int32_t index = -1;
    const CreationRewardRow* row = FindCreationRewardRow(kind, id, &index);
    if (kind != kCreationRewardMissionPlay || row == nullptr || (row->typeId != 7 && row->typeId != 8)) {
        return false;
    }
    for (const auto& other : RewardTables::GetMissionPlayTable()->Rows()) {
        if (other->typeId == 7 || other->typeId == 8) {
            continue;
        }
        bool reached = false;
        CreationRewardCounter(kind, *other, &reached);
        if (!reached) {
            return true;
        }
    }
    return false;
}

bool IsRewardClaimed(int32_t kind, int32_t id) {
    CreationRewardTablesHold hold;
    int32_t index = -1;
    const CreationRewardRow* row = FindCreationRewardRow(kind, id, &index);
    const SaveCreationReward* block = SaveCreationReward::GetInstance();
    if (row == nullptr || block == nullptr) {
        return false;
    }
    if (kind == kCreationRewardMissionPlay && (row->typeId == 7 || row->typeId == 8)) {
        const int32_t which = row->typeId - 7;
        return block->GetBaseline(which) != 0 && block->GetBaseline(which) == block->GetTotal(which);
    }
    if (!CreationRowHasBit(kind, index)) {
        return false;
    }
    return (block->GetClaimedBits(kind) >> index & 1) != 0;
}

void MarkRewardClaimed(int32_t kind, int32_t id) {
    CreationRewardTablesHold hold;
    int32_t index = -1;
    const CreationRewardRow* row = FindCreationRewardRow(kind, id, &index);
    SaveCreationReward* block = SaveCreationReward::GetInstance();
    if (row == nullptr || block == nullptr || !CreationRowHasBit(kind, index)) {
        return;
    }
    block->SetClaimedBits(kind, block->GetClaimedBits(kind) | (uint64_t{1} << index));
}

namespace {

// Counts the rows of the three tables whose state is one of the two given.
void CountCreationRowStates(int32_t first, int32_t second, int32_t* matching, int32_t* total) {
    CreationRewardTablesHold hold;
    *matching = 0;
    *total = 0;
    for (int32_t kind = 0; kind < kCreationKindCount; ++kind) {
        const CreationRewardTable* table = CreationRewardTableOf(kind);
        if (table == nullptr) {
            continue;
        }
        const auto& rows = table->Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            int64_t current = 0;
            const int32_t state = StateOfRow(kind, *rows[i], static_cast<int32_t>(i), &current);
            *matching += state == first || state == second ? 1 : 0;
            ++*total;
        }
    }
}

} // namespace

int32_t CountAchievedRewards() {
    int32_t achieved = 0;
    int32_t total = 0;
    CountCreationRowStates(kRewardAchieved, kRewardAchieved, &achieved, &total);
    return achieved;
}

void CountRewardProgress(int32_t* done, int32_t* total) {
    CountCreationRowStates(kRewardAchieved, kRewardClaimed, done, total);
}

void GetRewardItems(int32_t kind, int32_t id, std::vector<RewardEntry>& rewards) {
    CreationRewardTablesHold hold;
    const CreationRewardRow* row = nullptr;
    switch (kind) {
    case kCreationRewardCardEdit:
        row = RewardTables::FindCardEditReward(id);
        break;
    case kCreationRewardMissionEdit:
        row = RewardTables::FindMissionEditReward(id);
        break;
    case kCreationRewardMissionPlay:
        row = RewardTables::FindMissionPlayReward(id);
        break;
    default:
        break;
    }
    const RewardTableCreation* creation = RewardTables::GetCreationTable();
    if (row == nullptr || row->rewardLabel.empty() || creation == nullptr) {
        return;
    }
    creation->GetRewards(row->rewardLabel, rewards);
}

void GetRewardItemsFresh(int32_t kind, int32_t id, std::vector<RewardEntry>& rewards) {
    rewards.clear();
    GetRewardItems(kind, id, rewards);
}

void GetRewardText(std::string& name, std::string& amount, int32_t kind, int32_t id) {
    name.clear();
    amount.clear();
    std::vector<RewardEntry> rewards;
    GetRewardItemsFresh(kind, id, rewards);
    if (rewards.empty()) {
        return;
    }
    const RewardEntry& first = rewards.front();
    MessageTable& messages = MessageTable::GetInstance();
    if (first.kind == 6) {
        if (const BlankCardPatternRow* pattern = BlankCardTables::FindPattern(first.id)) {
            BlankCardPatternTable::GetAbilityText(*pattern, name);
        } else {
            LogPrint("GameData", "creation reward %d: blank-card pattern %d not found; no name", id, first.id);
        }
    } else if (first.kind == 7) {
        name = messages.GetText(62, 13);
    } else {
        std::string path;
        GetItemIconPath(first, name, path, 0, false);
    }
    if (first.kind != 0) {
        amount = " \u00D7" + std::to_string(first.count);
        return;
    }
    amount = messages.GetText(136, 3);
    ReplaceAll(amount, "<value>", FormatGroupedNumber(first.count, messages.language));
}

} // namespace Vantor::Velk
