#pragma once
// The story board globals the spine reads and writes: the board state (current step and step count),
// the story manager (runner state, current battle record, re-entry flag), the resume flag, the
// progress values with the current route, the data tables, the battle record, and the town
// destination mapping. Main thread only.

#include "game/menu/storymap/StoryParty.h"
#include "game/menu/storymap/StoryTournamentState.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct StoryBoardState {
    int32_t step = 0;
    int32_t stepCount = 0;
    static StoryBoardState& GetInstance();
};

// The integers of a table cell's comma-separated id list ("3,14, 15"); empty or malformed items are
// skipped.
std::vector<int32_t> ParseIdList(const std::string& text);

// 1 makes the reset path start the story with entry mode 6, other values with 2.
extern int32_t StoryResumeFlag;

// State bits of a board square, with its turn counter.
struct GridState {
    uint32_t flags = 0;
    uint32_t reserved = 0;
    int64_t turns = 0;
};

// State bits of a map symbol, with its turn counter.
struct SymbolState {
    uint32_t flags = 0;
    int32_t turns = 0;
};

class StoryProgress {
public:
    struct Route {
        int32_t first = 0;
        int32_t second = 0;
        int32_t routeId = -1;
    };
    // The story manager's progress; null without a story manager.
    static StoryProgress* GetInstance();
    int32_t Value(int32_t id) const;
    void SetValue(int32_t id, int32_t value) { m_values[id] = value; }
    bool IsValue11One() const { return Value(11) == 1; }
    bool IsValue12SetAndNot2() const { return Value(12) != 0 && Value(12) != 2; }
    void SetRoute(int32_t routeId) { route.routeId = routeId; }
    // Whether every story step of the chapter is cleared. The story steps are not kept here yet: no
    // chapter reads as cleared.
    bool IsChapterCleared(int32_t /*chapter*/) const { return false; }
    Route route;
    // The kind of the current story battle (9: a battle with its own music) and its two music values.
    int32_t battleKind = 0;
    int32_t battleMusic[2] = {0, 0};

    // The persistent state kept in the story save block.
    std::map<int32_t, uint8_t> scenarioStates;     // scenario id -> 1 cleared, 2 opened, 3 entered
    std::map<int32_t, uint8_t> routeStates;        // route id -> 1 when its clear condition was met
    std::map<int32_t, GridState> gridStates;       // board square id -> state
    std::map<int32_t, SymbolState> symbolStates;   // map symbol id -> state
    std::map<int32_t, uint8_t> tournamentResults;  // tournament id -> 1 won, 2 opened, 3 entered

private:
    std::map<int32_t, int32_t> m_values;
};

// The story manager: the runner state, the current battle record, the re-entry flag, the story party,
// the tournament state and the story progress. The game data manager holds it; the one most recently
// constructed is the process-wide instance until it is destroyed.
class StoryManager {
public:
    static constexpr int32_t kStateEndOfChapter = 2;

    StoryManager();
    ~StoryManager();
    StoryManager(const StoryManager&) = delete;
    StoryManager& operator=(const StoryManager&) = delete;

    // The process-wide instance; null while the game data does not hold one.
    static StoryManager* GetInstance();
    // 1 when every listed scenario has state 1 (cleared) in the story progress; 1 for an empty list;
    // 0 for a non-empty list without a story manager.
    static int32_t AreScenariosCleared(const std::vector<int32_t>& scenarioIds);

    void ClearCurrentBattle() { currentBattle = -1; }

    StoryProgress progress;
    StoryParty party;
    StoryTournamentState tournament;
    int32_t runnerState = 0;
    int32_t currentBattle = -1;
    uint8_t reentry = 0;
};

// The story data tables. The game data manager holds them; the one most recently constructed is the
// process-wide instance until it is destroyed.
class StoryDataTables {
public:
    StoryDataTables();
    ~StoryDataTables();
    StoryDataTables(const StoryDataTables&) = delete;
    StoryDataTables& operator=(const StoryDataTables&) = delete;

    // The process-wide instance; null while the game data does not hold one.
    static StoryDataTables* GetInstance();
    // Loads the story tables again (groups -1 = all).
    void Load(int32_t groups);
    // Releases the tables (two steps at teardown).
    void Release();
    // Releases the tables loaded by Load.
    void Unload();
    // Asks for the level table of a story avatar ("StoryAvaterLvTable_%d.xml"). The table reader
    // belongs to the story data; until it exists no level table is held.
    void LoadAvatarLvTable(int32_t avatarId);
    // Whether the level table of the avatar is held.
    bool HasAvatarLvTable(int32_t avatarId) const;
    // The level-table files asked for, in order.
    const std::vector<std::string>& RequestedAvatarLvTables() const { return m_requestedLvTables; }
    uint32_t LoadCount() const { return m_loads; }
    bool IsLoaded() const { return m_loaded; }
    int32_t LoadedGroups() const { return m_groups; }

private:
    uint32_t m_loads = 0;
    bool m_loaded = false;
    int32_t m_groups = 0;
    std::vector<std::string> m_requestedLvTables;
};

struct StoryBattleRecord {
    int32_t cooperationBattles = 0;
    static StoryBattleRecord& GetInstance();
};

// The menu index of a town destination (-1 = none). `townEntry` and `toTitle` receive the flow values
// the destination sets (untouched otherwise); `resetDeck` is set to true for destination 1.
struct TownDestination {
    int32_t menuIndex = 61;
    int32_t townEntry = -1; // 2 or 3 when set
    bool toTitle = false;
    bool resetDeck = false;
};
TownDestination TownDestinationToMenuIndex(int32_t destination);

} // namespace Vantor::Velk
