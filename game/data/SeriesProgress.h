#pragma once
// The progress of the mission series: for each of the 27 series rows (series 1..21 and 100..105) the
// missions of the card database's mission table that exist in the running cabinet series (entries in
// table order), the subset the player can see now, per-mission states and bonus marks, and per-series
// summaries. The mission select refreshes it on entry; the mission presentations read it.
//
// One instance at most, reachable through GetInstance (null while none exists); the constructor makes it
// the instance and builds the rows, the destructor clears it. Rows keep pointers into the loaded card
// database, which outlives the instance. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

// Mission row fields (32-bit values at these bytes of a 144-byte mission row).
namespace MissionField {
constexpr uint32_t kId = 0;
constexpr uint32_t kClearIndex = 4;
constexpr uint32_t kFirstSeries = 8;
constexpr uint32_t kSeries = 12;
constexpr uint32_t kParameter = 16;
constexpr uint32_t kNeedsSession = 20;
constexpr uint32_t kBonusKind = 28;
constexpr uint32_t kPrerequisite = 64; // a mission id (-1 none), or with rule 2 a threshold
constexpr uint32_t kRule = 68;         // 1 flag rule, 2 threshold rule
constexpr uint32_t kThresholdKind = 72; // rule 2: 0..5; series 8: the target score
int32_t Read(const uint8_t* mission, uint32_t field);
} // namespace MissionField

class SeriesProgress {
public:
    static constexpr int32_t kRowCount = 27;

    // One mission of a series row.
    struct MissionEntry {
        const uint8_t* mission = nullptr; // the 144-byte mission row (not owned)
        int32_t bonusLevel = 0;
        uint32_t bonusBits = 0;
        int32_t state = 0; // 0 open, 1 open with a prerequisite, 2 cleared, 3 cleared at the top grade, 4 special
        int32_t flagState = -1;
        int32_t Id() const { return MissionField::Read(mission, MissionField::kId); }
    };

    struct SeriesRow {
        int32_t series = 0;
        std::vector<MissionEntry> entries;
        std::vector<MissionEntry*> visible;
        int32_t lowestBonusMark = 0;
        uint8_t status = 0;
        bool allFlagsSet = false;
        bool hasFlaggedMissions = false;
        bool hasRule1Missions = false;
        int32_t clearedCount = 0;
    };

    SeriesProgress();
    ~SeriesProgress();
    SeriesProgress(const SeriesProgress&) = delete;
    SeriesProgress& operator=(const SeriesProgress&) = delete;

    static SeriesProgress* GetInstance();
    // The challenge number of the last build ("$HW/CHALLENGE_SERIES" plus the series group's offset).
    static int32_t GetChallengeNumber();

    // Rebuilds the entries of every row from the card database and the "$HW/" settings.
    void Build();
    // Reseeds the mission-board generator, then per row: visible list, bonuses, states, flag summary.
    void Refresh();

    // The row of a series number: n - 1 below 100, n - 79 below 500, else n - 479; -1 when that is not a
    // row.
    static int32_t RowOfSeries(int32_t series);
    // The row of a series number, or null.
    SeriesRow* GetRow(int32_t series);
    const SeriesRow* GetRow(int32_t series) const;
    int32_t GetSeriesVersion() const { return m_seriesVersion; }

    // The visible entry of a mission, or null.
    MissionEntry* FindEntry(int32_t series, int32_t missionId);
    // Visible mission ids: the first, the one at position k, and the position of an id; -1 when none.
    int32_t GetFirstVisibleMission(int32_t series) const;
    int32_t GetVisibleMission(int32_t series, int32_t position) const;
    int32_t GetVisiblePosition(int32_t series, int32_t missionId) const;
    // Entries (version < 0), else entries whose first series version is at most version; 0 for no row.
    int32_t GetMissionCount(int32_t series, int32_t version) const;
    int32_t GetClearedCount(int32_t series) const;
    int32_t GetLowestBonusMark(int32_t series) const;
    // Visible entries of that first series version in state 2 or 3.
    int32_t GetClearedMissionsOfVersion(int32_t series, int32_t version) const;
    // The missions that clearing missionId (with flag) opens; the list is emptied first.
    void ListUnlockedBy(int32_t series, int32_t missionId, bool flag, std::vector<const uint8_t*>& out) const;

private:
    void BuildVisible(SeriesRow& row);
    void AssignBonuses(SeriesRow& row);
    void UpdateStatus(SeriesRow& row);
    void UpdateFlags(SeriesRow& row);
    bool IsVisibleOrdinary(const uint8_t* mission, bool session) const;
    bool IsSuitable(const uint8_t* mission) const;

    int32_t m_seriesVersion = 0;
    std::array<SeriesRow, kRowCount> m_rows;
};

// A list of {id, weight, limit, drawn count} entries from which the reward lottery draws by weight.
class WeightedDrawList {
public:
    struct Entry {
        int32_t id = 0;
        int32_t weight = 0;
        int32_t limit = -1; // compared unsigned: -1 is no limit
        int32_t drawn = 0;
    };

    // Appends an entry without a limit; returns its position.
    int32_t Add(int32_t id, int32_t weight);
    // Draws an entry by weight with the game system's general generator; its position (kept as the
    // last drawn), -1 when no entry can be drawn.
    int32_t Draw();
    std::vector<Entry>& Entries() { return m_entries; }
    int32_t LastDrawn() const { return m_lastDrawn; }

private:
    std::vector<Entry> m_entries;
    int32_t m_lastDrawn = -1;
};

} // namespace Vantor::Velk
