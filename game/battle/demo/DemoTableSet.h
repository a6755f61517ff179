#pragma once
// The demo selection tables: 18 main tables whose row k (0..63) names the candidate list of the case
// (k / 8 + 1 attackers, k % 8 + 1 targets); each candidate list names the demo set files that may play
// for that case. Loaded once per battle, a step per call, and kept as string lists. Also the ratio
// tables (how many attackers and targets one cut actor shows) and the picks over both.
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class TableResource;

class DemoTableSet {
public:
    static constexpr int32_t kTableCount = 18;
    static constexpr int32_t kCaseCount = 64;
    static constexpr int32_t kMaxUnits = 8;
    using CaseLists = std::array<std::vector<std::string>, kCaseCount>;

    // Creates the main tables' resources and requests their loads in index order.
    DemoTableSet();
    ~DemoTableSet();
    DemoTableSet(const DemoTableSet&) = delete;
    DemoTableSet& operator=(const DemoTableSet&) = delete;

    // Advances the loading: requests the candidate files of at most one main table per call and reads
    // every table whose candidates have arrived. 1 once everything is read, else 0. A file that fails
    // to load reads as an empty table.
    int32_t IsLoaded();

    // Attack kind clamped to 0..1, demo kind to 0..5 (follow-up: 0..3).
    const CaseLists& GetAttackTable(int32_t attackKind, int32_t demoKind) const;
    const CaseLists& GetFollowUpTable(int32_t attackKind, int32_t demoKind) const;
    // Tables 14..17: 15 for kind 1, 16 for 2, 17 for 3, 14 otherwise.
    const CaseLists& GetRushTable(int32_t demoKind) const;

    // The file of main table t, under the demo table folder.
    static std::string TablePath(int32_t table);

    std::array<CaseLists, kTableCount> lists;
    std::array<std::shared_ptr<TableResource>, kTableCount> tableFiles;
    std::array<std::array<std::shared_ptr<TableResource>, kCaseCount>, kTableCount> listFiles;
    std::array<int32_t, kTableCount> indexed{};
    int32_t loaded = 0;
};

// One ratio row: how often a cut actor shows that many attackers and targets.
struct DemoRatioRow {
    int32_t attackers = 0;
    int32_t targets = 0;
    int32_t weight = 0;
};

// The ratio table files of attack kind 0 ("s") and 1 ("k").
std::string DemoRatioTablePath(int32_t attackKind);

// 1 once the ratio table is indexed into rows (or holds no resource), 0 while its file loads. Rows with
// an empty Param or "0" are left out; the weight is the Param's leading decimal integer.
int32_t IndexRatioTable(std::shared_ptr<TableResource>& resource, std::vector<DemoRatioRow>& rows);

// How many attackers and targets the next actor of a cut shows, from attackersLeft and targetsLeft:
// with 3 actors in the cut the smallest matching attacker count; otherwise a weighted draw from the
// shared battle seed; (1, 1) when nothing matches.
void PickRatioCutSize(int32_t actorsInCut, const std::vector<DemoRatioRow>& rows, int32_t attackersLeft,
                      int32_t targetsLeft, int32_t* outAttackers, int32_t* outTargets);

// Chooses a demo set file for the case (counts clamped to 1..8) and requests its load into the
// resource: a drawn entry of the case's list, or, for an empty list, the first one-on-one entry
// without a draw and both counts 1. Nothing is requested when that list is empty too (logged).
// False when nothing was requested.
bool PickDemoFromTable(TableResource& resource, const DemoTableSet::CaseLists& lists, int32_t* attackers,
                       int32_t* targets);

// True for a relative path inside the resource tree: not absolute, no drive, no ".." part.
bool IsContainedResourcePath(const std::string& path);

} // namespace Vantor::Velk
