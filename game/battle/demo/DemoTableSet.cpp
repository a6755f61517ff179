#include "game/battle/demo/DemoTableSet.h"

#include "game/battle/BattleRandomState.h"
#include "game/resource/form/TableResource.h"
#include "platform/archive/ArchivePath.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>

namespace Vantor::Velk {

namespace {

constexpr const char* kDemoTableLogChannel = "battle";
constexpr const char* kTableFolder = "resource/form/scene/battle/demo/table/";
constexpr std::array<const char*, DemoTableSet::kTableCount> kTableFiles = {
    "cmn_all_s_table.xml",     "cmn_all_k_table.xml",      "cmn_all_bs_table.xml",     "cmn_all_bk_table.xml",
    "cmn_all_s_big_table.xml", "cmn_all_k_big_table.xml",  "cmn_all_bs_big_table.xml", "cmn_all_bk_big_table.xml",
    "boss_all_s_table.xml",    "olv_all_s_table.xml",      "cmn_all_sc_table.xml",     "cmn_all_kc_table.xml",
    "cmn_all_sc_big_table.xml", "cmn_all_kc_big_table.xml", "pr_all_s_table.xml",      "pr_all_bs_table.xml",
    "pr_all_s_big_table.xml",  "pr_all_bs_big_table.xml",
};
constexpr std::array<std::array<int32_t, 6>, 2> kAttackTables = {{{0, 2, 4, 6, 8, 9}, {1, 3, 5, 7, 8, 9}}};
constexpr std::array<std::array<int32_t, 4>, 2> kFollowUpTables = {{{10, 10, 12, 12}, {11, 11, 13, 13}}};

// The rows of a loaded table resource (none when it failed or holds no table).
const std::vector<Table::Row>* RowsOf(const TableResource& resource) {
    const Table* table = resource.GetTable();
    return table != nullptr ? &table->rows : nullptr;
}

// Requests a path named by a table; a path leaving the resource tree is refused (logged).
bool RequestTablePath(TableResource& resource, const std::string& path) {
    if (!IsContainedResourcePath(path)) {
        LogPrint(kDemoTableLogChannel, "DemoTableSet: refused table path \"%s\"", path.c_str());
        return false;
    }
    return resource.RequestLoad(path) == 0;
}

} // namespace

bool IsContainedResourcePath(const std::string& path) {
    return Platform::Archive::IsConfinedRelativePath(path);
}

std::string DemoTableSet::TablePath(int32_t table) {
    return std::string(kTableFolder) + kTableFiles[static_cast<size_t>(std::clamp(table, 0, kTableCount - 1))];
}

std::string DemoRatioTablePath(int32_t attackKind) {
    return std::string(kTableFolder) + (attackKind == 0 ? "cmn_all_s_ratio_table.xml" : "cmn_all_k_ratio_table.xml");
}

DemoTableSet::DemoTableSet() {
    for (int32_t table = 0; table < kTableCount; ++table) {
        std::shared_ptr<TableResource>& file = tableFiles[static_cast<size_t>(table)];
        file = std::make_shared<TableResource>();
        file->RequestLoad(TablePath(table));
    }
}

DemoTableSet::~DemoTableSet() = default;

int32_t DemoTableSet::IsLoaded() {
    if (loaded != 0) {
        return 1;
    }
    for (int32_t table = 0; table < kTableCount; ++table) {
        std::shared_ptr<TableResource>& file = tableFiles[static_cast<size_t>(table)];
        if (!file) {
            continue;
        }
        if (file->PollLoad() == 0) {
            return 0;
        }
        auto& candidates = listFiles[static_cast<size_t>(table)];
        if (indexed[static_cast<size_t>(table)] == 0) {
            if (const std::vector<Table::Row>* rows = RowsOf(*file)) {
                const size_t count = std::min<size_t>(rows->size(), kCaseCount);
                for (size_t row = 0; row < count; ++row) {
                    const std::string& param = (*rows)[row].param;
                    if (param.empty()) {
                        continue;
                    }
                    auto resource = std::make_shared<TableResource>();
                    if (RequestTablePath(*resource, param)) {
                        candidates[row] = std::move(resource);
                    }
                }
            }
            indexed[static_cast<size_t>(table)] = 1;
            return 0;
        }
        for (const std::shared_ptr<TableResource>& candidate : candidates) {
            if (candidate && candidate->PollLoad() == 0) {
                return 0;
            }
        }
        for (size_t row = 0; row < candidates.size(); ++row) {
            if (!candidates[row]) {
                continue;
            }
            if (const std::vector<Table::Row>* rows = RowsOf(*candidates[row])) {
                for (const Table::Row& entry : *rows) {
                    if (!entry.param.empty()) {
                        lists[static_cast<size_t>(table)][row].push_back(entry.param);
                    }
                }
            }
            candidates[row].reset();
        }
        file.reset();
    }
    loaded = 1;
    return 1;
}

const DemoTableSet::CaseLists& DemoTableSet::GetAttackTable(int32_t attackKind, int32_t demoKind) const {
    const int32_t table =
        kAttackTables[static_cast<size_t>(std::clamp(attackKind, 0, 1))][static_cast<size_t>(std::clamp(demoKind, 0, 5))];
    return lists[static_cast<size_t>(table)];
}

const DemoTableSet::CaseLists& DemoTableSet::GetFollowUpTable(int32_t attackKind, int32_t demoKind) const {
    const int32_t table = kFollowUpTables[static_cast<size_t>(std::clamp(attackKind, 0, 1))]
                                         [static_cast<size_t>(std::clamp(demoKind, 0, 3))];
    return lists[static_cast<size_t>(table)];
}

const DemoTableSet::CaseLists& DemoTableSet::GetRushTable(int32_t demoKind) const {
    const int32_t table = demoKind == 1 ? 15 : demoKind == 2 ? 16 : demoKind == 3 ? 17 : 14;
    return lists[static_cast<size_t>(table)];
}

int32_t IndexRatioTable(std::shared_ptr<TableResource>& resource, std::vector<DemoRatioRow>& rows) {
    if (!resource) {
        return 1;
    }
    if (resource->PollLoad() == 0) {
        return 0;
    }
    if (const std::vector<Table::Row>* tableRows = RowsOf(*resource)) {
        for (size_t row = 0; row < tableRows->size(); ++row) {
            const std::string& param = (*tableRows)[row].param;
            if (param.empty() || param == "0") {
                continue;
            }
            const auto index = static_cast<int32_t>(row);
            rows.push_back({index / 8 + 1, index % 8 + 1, static_cast<int32_t>(std::strtol(param.c_str(), nullptr, 10))});
        }
    }
    resource.reset();
    return 1;
}

void PickRatioCutSize(int32_t actorsInCut, const std::vector<DemoRatioRow>& rows, int32_t attackersLeft,
                      int32_t targetsLeft, int32_t* outAttackers, int32_t* outTargets) {
    *outAttackers = 1;
    *outTargets = 1;
    if (actorsInCut >= 3) {
        for (int32_t count = attackersLeft; count >= 1; --count) {
            for (const DemoRatioRow& row : rows) {
                if (row.attackers == count && row.targets == targetsLeft) {
                    *outAttackers = count;
                    *outTargets = targetsLeft;
                    break;
                }
            }
        }
        return;
    }
    std::vector<std::pair<const DemoRatioRow*, int64_t>> taken;
    int64_t total = 0;
    for (const DemoRatioRow& row : rows) {
        if (row.attackers <= attackersLeft &&
            (row.targets == targetsLeft || (row.attackers < attackersLeft && row.targets < targetsLeft))) {
            const int64_t entry = row.weight + total;
            taken.emplace_back(&row, entry);
            total += entry;
        }
    }
    if (total <= 0) {
        return;
    }
    int64_t rest = static_cast<int64_t>(NextBattleRandom() % static_cast<uint64_t>(total));
    for (const auto& [row, entry] : taken) {
        rest -= entry;
        if (rest <= 0) {
            *outAttackers = row->attackers;
            *outTargets = row->targets;
            return;
        }
    }
}

bool PickDemoFromTable(TableResource& resource, const DemoTableSet::CaseLists& lists, int32_t* attackers,
                       int32_t* targets) {
    *attackers = std::clamp(*attackers, 1, DemoTableSet::kMaxUnits);
    *targets = std::clamp(*targets, 1, DemoTableSet::kMaxUnits);
    const std::vector<std::string>& list =
        lists[static_cast<size_t>((*attackers - 1) * DemoTableSet::kMaxUnits + (*targets - 1))];
    if (!list.empty()) {
        const uint32_t draw = NextBattleRandom();
        return RequestTablePath(resource, list[draw % list.size()]);
    }
    *attackers = 1;
    *targets = 1;
    if (lists[0].empty()) {
        LogPrint(kDemoTableLogChannel, "DemoTableSet: no one-on-one demo: the actor has no forms");
        return false;
    }
    return RequestTablePath(resource, lists[0].front());
}

} // namespace Vantor::Velk
