#include "game/data/SeriesProgress.h"

#include "engine/core/InstanceSlot.h"
#include "game/data/CardDatabase.h"
#include "game/data/MissionProgress.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/data/TitleManager.h"
#include "game/spine/GameSystem.h"
#include "game/spine/HardwareSettings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr int32_t kFirstHighSeries = 100;
constexpr int32_t kFirstAliasSeries = 500;
constexpr int32_t kLowRowCount = 21;
constexpr int32_t kFirstDelivery = 122;
constexpr int32_t kLastDelivery = 127;
constexpr int32_t kSeriesScoreTotalCap = 100;
constexpr int32_t kNoBonusMission = 232;
constexpr int32_t kVisibleForLargePlans = 9;
constexpr uint32_t kLevel3Bits = 8;
constexpr uint32_t kAllBonusBits = 0x7F;

int32_t g_challengeNumber = 0;

int32_t SettingInt(const char* key) {
    return static_cast<int32_t>(std::strtol(Hardware::GetSettingText(key).c_str(), nullptr, 10));
}

bool HasSession() {
    return PlayerSession::GetInstance() != nullptr;
}

uint32_t BoardDraw() {
    GameSystem* system = GameSystem::GetInstance();
    return system != nullptr ? system->randomMissionBoard.NextUInt() : 0;
}

uint32_t GeneralDraw() {
    GameSystem* system = GameSystem::GetInstance();
    return system != nullptr ? system->Random() : 0;
}

// Series-8 total: the eight score fields, capped at 100.
int32_t Series8Total() {
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    return progress != nullptr ? std::min(PlayerRecord::GetSeriesScoreTotal(progress), kSeriesScoreTotalCap) : 0;
}

// Slot 0's fields 415..419 (the fields from 386 on live in slot 0's block).
uint32_t ProgressValue(size_t field) {
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    return progress != nullptr ? PlayerRecord::ReadSlotField32(progress, field) : 0;
}

// The series-15 threshold test of a rule-2 mission.
bool PassesThreshold(const uint8_t* mission) {
    const int64_t t = MissionField::Read(mission, MissionField::kPrerequisite);
    const int64_t a = ProgressValue(415);
    const int64_t b = ProgressValue(416);
    const int64_t c = ProgressValue(417);
    switch (MissionField::Read(mission, MissionField::kThresholdKind)) {
    case 0: return t >= a;
    case 1: return a >= t;
    case 2: return t >= b;
    case 3: return b >= t;
    case 4: return t >= c;
    case 5: return c >= t;
    default: return false;
    }
}

bool IsVisibleIn(const SeriesProgress::SeriesRow& row, const uint8_t* mission) {
    return std::any_of(row.visible.begin(), row.visible.end(),
                       [mission](const SeriesProgress::MissionEntry* entry) { return entry->mission == mission; });
}

// The prerequisite test shared by the visible lists and the unlocked-by lists.
bool PrerequisiteOpens(const uint8_t* mission) {
    const int32_t prerequisite = MissionField::Read(mission, MissionField::kPrerequisite);
    return MissionProgress::GetClearState(prerequisite) != 0 &&
           (MissionField::Read(mission, MissionField::kRule) != 1 || MissionProgress::GetFlag(prerequisite) == 1);
}

// Draws count distinct missions from the pool (all of them when it has no more).
std::vector<const uint8_t*> DrawDistinct(std::vector<const uint8_t*> pool, int32_t count) {
    if (static_cast<int32_t>(pool.size()) <= count) {
        return pool;
    }
    std::vector<const uint8_t*> drawn;
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = GeneralDraw() % pool.size();
        drawn.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return drawn;
}

} // namespace

int32_t MissionField::Read(const uint8_t* mission, uint32_t field) {
    int32_t value = 0;
    std::memcpy(&value, mission + field, sizeof(value));
    return value;
}

SeriesProgress::SeriesProgress() {
    for (int32_t row = 0; row < kRowCount; ++row) {
        m_rows[static_cast<size_t>(row)].series = row < kLowRowCount ? row + 1 : row - kLowRowCount + kFirstHighSeries;
    }
    InstanceSlot<SeriesProgress>::SetInstance(this);
    Build();
}

SeriesProgress::~SeriesProgress() {
    InstanceSlot<SeriesProgress>::ClearInstance(this);
}

SeriesProgress* SeriesProgress::GetInstance() {
    return InstanceSlot<SeriesProgress>::GetInstance();
}

int32_t SeriesProgress::GetChallengeNumber() {
    return g_challengeNumber;
}

int32_t SeriesProgress::RowOfSeries(int32_t series) {
    int64_t row = series - 1;
    if (series >= kFirstAliasSeries) {
        row = static_cast<int64_t>(series) - 479;
    } else if (series >= kFirstHighSeries) {
        row = series - 79;
    }
    return row >= 0 && row < kRowCount ? static_cast<int32_t>(row) : -1;
}

SeriesProgress::SeriesRow* SeriesProgress::GetRow(int32_t series) {
    const int32_t row = RowOfSeries(series);
    return row >= 0 ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

const SeriesProgress::SeriesRow* SeriesProgress::GetRow(int32_t series) const {
    const int32_t row = RowOfSeries(series);
    return row >= 0 ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

// --- Build ----------------------------------------------------------------------------------------

void SeriesProgress::Build() {
    for (int32_t id = kFirstDelivery; id <= kLastDelivery; ++id) {
        Hardware::IsSpecialDeliveryOpen(id, true);
    }
    int32_t challenge = SettingInt("$HW/CHALLENGE_SERIES");
    if (challenge > 0) {
        static constexpr int32_t kGroupOffsets[] = {0, 0, 4, 7, 10, 14};
        const int32_t group = Hardware::GetSeriesGroup();
        challenge += group >= 1 && group <= 5 ? kGroupOffsets[group] : 0;
    }
    g_challengeNumber = challenge;
    m_seriesVersion = Hardware::GetSeries();
    for (SeriesRow& row : m_rows) {
        row.entries.clear();
        row.visible.clear();
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t count = database != nullptr ? database->GetMissionCount() : 0;
    std::array<size_t, kRowCount> perRow{};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t row = RowOfSeries(MissionField::Read(database->GetMissionRow(i), MissionField::kSeries));
        if (row >= 0) {
            ++perRow[static_cast<size_t>(row)];
        }
    }
    for (size_t row = 0; row < m_rows.size(); ++row) {
        m_rows[row].entries.reserve(perRow[row]);
        m_rows[row].visible.reserve(perRow[row]);
    }
    const GameSystem* system = GameSystem::GetInstance();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* mission = database->GetMissionRow(i);
        const int32_t series = MissionField::Read(mission, MissionField::kSeries);
        SeriesRow* row = GetRow(series);
        if (row == nullptr) {
            continue;
        }
        const int32_t parameter = MissionField::Read(mission, MissionField::kParameter);
        const int32_t first = MissionField::Read(mission, MissionField::kFirstSeries);
        bool include = true;
        switch (series) {
        case 100: include = parameter >= 15 && parameter <= 18 && parameter == challenge && first == m_seriesVersion; break;
        case 101: include = Hardware::IsSpecialDeliveryOpen(parameter, false); break;
        case 102:
        case 105: include = first == 7 || first == 8; break;
        case 103:
            include = SettingInt("$HW/STADIUM_MISSION") >= 1 && first == m_seriesVersion && system != nullptr &&
                      system->auxiliaryValue != 0;
            break;
        default: break;
        }
        if (include) {
            MissionEntry entry;
            entry.mission = mission;
            row->entries.push_back(entry);
        }
    }
}

// --- Refresh --------------------------------------------------------------------------------------

void SeriesProgress::Refresh() {
    if (GameSystem* system = GameSystem::GetInstance()) {
        system->randomMissionBoard.SetSeed(system->missionBoardSeed);
    }
    for (SeriesRow& row : m_rows) {
        BuildVisible(row);
        AssignBonuses(row);
        UpdateStatus(row);
        UpdateFlags(row);
    }
}

bool SeriesProgress::IsSuitable(const uint8_t* mission) const {
    return MissionField::Read(mission, MissionField::kFirstSeries) <= m_seriesVersion;
}

bool SeriesProgress::IsVisibleOrdinary(const uint8_t* mission, bool session) const {
    if (MissionField::Read(mission, MissionField::kNeedsSession) != 0 && !session) {
        return false;
    }
    if (MissionField::Read(mission, MissionField::kPrerequisite) == -1) {
        return true;
    }
    return session && PrerequisiteOpens(mission);
}

void SeriesProgress::BuildVisible(SeriesRow& row) {
    row.visible.clear();
    const bool session = HasSession();
    if (row.series == 15) {
        if (uint8_t* progress = PlayerRecord::GetProgressRecord(); progress != nullptr &&
                                                                   PlayerRecord::AreField415To417Zero(progress)) {
            PlayerRecord::WriteSlotField32(progress, 50, 415);
            PlayerRecord::WriteSlotField32(progress, 50, 416);
            PlayerRecord::WriteSlotField32(progress, 0, 417);
        }
    }
    const bool scored = row.series == 8 || (row.series == 100 && m_seriesVersion == 5);
    const int64_t score = row.series == 8 ? Series8Total() : static_cast<int64_t>(ProgressValue(419));
    for (MissionEntry& entry : row.entries) {
        const uint8_t* mission = entry.mission;
        if (!IsSuitable(mission)) {
            continue;
        }
        const int32_t rule = MissionField::Read(mission, MissionField::kRule);
        bool visible;
        if (scored) {
            visible = !(rule == 2 && score < MissionField::Read(mission, MissionField::kPrerequisite));
        } else if (row.series == 15) {
            visible = rule == 2 ? PassesThreshold(mission)
                                : MissionField::Read(mission, MissionField::kPrerequisite) == -1 ||
                                      PrerequisiteOpens(mission);
        } else {
            visible = IsVisibleOrdinary(mission, session);
        }
        if (visible) {
            row.visible.push_back(&entry);
        }
    }
}

void SeriesProgress::AssignBonuses(SeriesRow& row) {
    const int32_t level = MissionProgress::BonusLevel(row.series);
    const bool session = HasSession();
    const bool deliveryGroup3 = row.series == 101 && Hardware::GetSeriesGroup() == 3;
    uint32_t allowed = 0;
    if (session) {
        const uint8_t* progress = PlayerRecord::GetProgressRecord();
        for (int32_t bit = 0; bit < 7; ++bit) {
            if (progress == nullptr || !PlayerRecord::TestSlotFlag(progress, bit)) {
                allowed |= 1u << bit;
            }
        }
    }
    // Pick plans: (kind-1 picks, other picks).
    const bool large = static_cast<int32_t>(row.visible.size()) >= kVisibleForLargePlans;
    const bool second = BoardDraw() % 2 != 0;
    const int32_t kindOnePicks = second ? 2 : 1;
    const int32_t otherPicks = large ? (second ? 3 : 4) : (second ? 1 : 2);
    std::vector<const uint8_t*> kindOne;
    std::vector<const uint8_t*> others;
    for (const MissionEntry* entry : row.visible) {
        const int32_t kind = MissionField::Read(entry->mission, MissionField::kBonusKind);
        const int32_t parameter = MissionField::Read(entry->mission, MissionField::kParameter);
        if (deliveryGroup3 && parameter != 112 && parameter != 113) {
            continue;
        }
        if (kind == 1) {
            kindOne.push_back(entry->mission);
        } else if (kind >= 2) {
            others.push_back(entry->mission);
        }
    }
    std::vector<const uint8_t*> drawnOne = DrawDistinct(kindOne, kindOnePicks);
    std::vector<const uint8_t*> drawnOther = DrawDistinct(others, otherPicks);

    uint32_t allBits = 0;
    for (MissionEntry* entry : row.visible) {
        const uint8_t* mission = entry->mission;
        const int32_t id = entry->Id();
        int32_t entryLevel = id == kNoBonusMission ? 0 : level;
        if (deliveryGroup3) {
            const int32_t parameter = MissionField::Read(mission, MissionField::kParameter);
            entryLevel = parameter == 112 || parameter == 113 ? 1 : parameter == 114 ? 2 : 0;
        }
        entry->bonusLevel = entryLevel;
        entry->bonusBits = 0;
        const int32_t kind = MissionField::Read(mission, MissionField::kBonusKind);
        if (kind == 0) {
            continue;
        }
        if (entryLevel == 1) {
            if (!session) {
                entry->bonusBits = 1u << (BoardDraw() % 7);
            } else {
                std::vector<const uint8_t*>& drawn = kind == 1 ? drawnOne : drawnOther;
                const auto used = std::find(drawn.begin(), drawn.end(), mission);
                if (used != drawn.end() && kind <= 12) {
                    drawn.erase(used);
                    static constexpr int32_t kKindOneBits[] = {0, 1, 2, 3};
                    static constexpr int32_t kOtherBits[] = {4, 5, 6};
                    const int32_t* bits = kind == 1 ? kKindOneBits : kOtherBits;
                    const uint32_t size = kind == 1 ? 4 : 3;
                    const uint32_t start = BoardDraw() % size;
                    for (uint32_t k = 0; k < size; ++k) {
                        const int32_t bit = bits[(start + k) % size];
                        if ((allowed & (1u << bit)) != 0) {
                            allowed &= ~(1u << bit);
                            entry->bonusBits = 1u << bit;
                            break;
                        }
                    }
                }
            }
        } else if (entryLevel == 2) {
            const CardDatabase* database = CardDatabase::GetInstance();
            entry->bonusBits = database != nullptr && database->IsGiantBossMission(id) ? 0 : 1;
        } else if (entryLevel == 3) {
            entry->bonusBits = kLevel3Bits;
        }
        allBits |= entry->bonusBits;
    }
    allBits &= kAllBonusBits;
    row.lowestBonusMark = 0;
    if (level != 0 && allBits != 0) {
        for (int32_t bit = 0; bit < 7; ++bit) {
            if ((allBits & (1u << bit)) != 0) {
                row.lowestBonusMark = bit + 1;
                break;
            }
        }
    }
}

void SeriesProgress::UpdateStatus(SeriesRow& row) {
    const bool session = HasSession();
    int32_t counts[5] = {};
    const int32_t firstVisible = row.visible.empty() ? -1 : row.visible.front()->Id();
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    for (MissionEntry* entry : row.visible) {
        const uint8_t* mission = entry->mission;
        const int32_t id = entry->Id();
        const int32_t clear = MissionProgress::GetClearState(id);
        int32_t state = -1;
        if (row.series == 8 && session && progress != nullptr) {
            const int32_t offset = std::clamp(id - firstVisible, 0, 7);
            const int32_t score = PlayerRecord::GetSeriesScore(progress, offset);
            const int32_t target = MissionField::Read(mission, MissionField::kThresholdKind);
            if (score < target) {
                state = score != 0 ? 0 : -1;
            } else if (clear == 1) {
                state = 2;
            } else if (clear == 2) {
                state = 3;
            }
        } else if (session && clear == 1) {
            state = 2;
        } else if (session && clear == 2) {
            state = 3;
        }
        if (state < 0) {
            const int32_t kind = MissionField::Read(mission, MissionField::kBonusKind);
            const bool special = kind == 11 || kind == 12;
            const bool hasPrerequisite = MissionField::Read(mission, MissionField::kPrerequisite) != -1;
            const bool isNew = MissionField::Read(mission, MissionField::kFirstSeries) == m_seriesVersion;
            if (row.series == 101) {
                state = special ? 4 : 0;
            } else if (isNew || hasPrerequisite) {
                state = special ? 4 : hasPrerequisite ? 1 : 0;
            } else {
                state = 0;
            }
        }
        entry->state = state;
        ++counts[state];
    }
    counts[2] += counts[3];
    const int32_t m = GetMissionCount(row.series, m_seriesVersion);
    if (counts[3] >= m) {
        row.status = 3;
    } else if (counts[2] >= m) {
        row.status = 2;
    } else {
        row.status = counts[1] > 0 ? 1 : 0;
    }
    if (m > 0 && row.status >= 2) {
        if (TitleManager* titles = TitleManager::GetInstance()) {
            titles->MarkCompletion(row.series);
        }
    }
    row.clearedCount = counts[2];
}

void SeriesProgress::UpdateFlags(SeriesRow& row) {
    row.hasFlaggedMissions = false;
    row.hasRule1Missions = false;
    bool allSet = true;
    for (MissionEntry& entry : row.entries) {
        entry.flagState = MissionProgress::GetFlag(entry.Id());
        if (!IsSuitable(entry.mission)) {
            continue;
        }
        if (entry.flagState != -1) {
            row.hasFlaggedMissions = true;
            allSet = allSet && entry.flagState == 1;
        }
        if (MissionField::Read(entry.mission, MissionField::kRule) == 1) {
            row.hasRule1Missions = true;
        }
    }
    row.allFlagsSet = row.hasFlaggedMissions && allSet;
}

// --- Queries --------------------------------------------------------------------------------------

SeriesProgress::MissionEntry* SeriesProgress::FindEntry(int32_t series, int32_t missionId) {
    SeriesRow* row = GetRow(series);
    if (row == nullptr) {
        return nullptr;
    }
    for (MissionEntry* entry : row->visible) {
        if (entry->Id() == missionId) {
            return entry;
        }
    }
    return nullptr;
}

int32_t SeriesProgress::GetFirstVisibleMission(int32_t series) const {
    return GetVisibleMission(series, 0);
}

int32_t SeriesProgress::GetVisibleMission(int32_t series, int32_t position) const {
    const SeriesRow* row = GetRow(series);
    if (row == nullptr || position < 0 || position >= static_cast<int32_t>(row->visible.size())) {
        return -1;
    }
    return row->visible[static_cast<size_t>(position)]->Id();
}

int32_t SeriesProgress::GetVisiblePosition(int32_t series, int32_t missionId) const {
    const SeriesRow* row = GetRow(series);
    if (row == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < row->visible.size(); ++i) {
        if (row->visible[i]->Id() == missionId) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t SeriesProgress::GetMissionCount(int32_t series, int32_t version) const {
    const SeriesRow* row = GetRow(series);
    if (row == nullptr) {
        return 0;
    }
    if (version < 0) {
        return static_cast<int32_t>(row->entries.size());
    }
    return static_cast<int32_t>(std::count_if(row->entries.begin(), row->entries.end(), [version](const MissionEntry& e) {
        return MissionField::Read(e.mission, MissionField::kFirstSeries) <= version;
    }));
}

int32_t SeriesProgress::GetClearedCount(int32_t series) const {
    const SeriesRow* row = GetRow(series);
    return row != nullptr ? row->clearedCount : 0;
}

int32_t SeriesProgress::GetLowestBonusMark(int32_t series) const {
    const SeriesRow* row = GetRow(series);
    return row != nullptr ? row->lowestBonusMark : 0;
}

int32_t SeriesProgress::GetClearedMissionsOfVersion(int32_t series, int32_t version) const {
    const SeriesRow* row = GetRow(series);
    if (row == nullptr) {
        return 0;
    }
    return static_cast<int32_t>(std::count_if(row->visible.begin(), row->visible.end(), [version](const MissionEntry* e) {
        return MissionField::Read(e->mission, MissionField::kFirstSeries) == version && (e->state == 2 || e->state == 3);
    }));
}

void SeriesProgress::ListUnlockedBy(int32_t series, int32_t missionId, bool flag,
                                    std::vector<const uint8_t*>& out) const {
    out.clear();
    const SeriesRow* row = GetRow(series);
    if (row == nullptr || missionId == -1) {
        return;
    }
    const MissionEntry* cleared = nullptr;
    for (const MissionEntry* entry : row->visible) {
        if (entry->Id() == missionId) {
            cleared = entry;
        }
    }
    if (cleared == nullptr) {
        return;
    }
    const bool scored = row->series == 8 || (row->series == 100 && m_seriesVersion == 5);
    if (scored) {
        const int64_t score = row->series == 8 ? Series8Total() : static_cast<int64_t>(ProgressValue(419));
        for (const MissionEntry& entry : row->entries) {
            if (MissionField::Read(entry.mission, MissionField::kPrerequisite) <= score &&
                !IsVisibleIn(*row, entry.mission)) {
                out.push_back(entry.mission);
            }
        }
        return;
    }
    if (row->series != 15 && cleared->flagState == 1) {
        return;
    }
    for (const MissionEntry& entry : row->entries) {
        const uint8_t* mission = entry.mission;
        const int32_t rule = MissionField::Read(mission, MissionField::kRule);
        if (row->series == 15 && rule == 2) {
            if (!IsVisibleIn(*row, mission) && PassesThreshold(mission)) {
                out.push_back(mission);
            }
            continue;
        }
        if (MissionField::Read(mission, MissionField::kPrerequisite) != missionId || !IsSuitable(mission)) {
            continue;
        }
        const bool opens = rule == 1 ? flag : cleared->state != 2 && cleared->state != 3;
        if (opens) {
            out.push_back(mission);
        }
    }
}

// --- WeightedDrawList -------------------------------------------------------------------------------

int32_t WeightedDrawList::Add(int32_t id, int32_t weight) {
    m_entries.push_back({id, weight, -1, 0});
    return static_cast<int32_t>(m_entries.size()) - 1;
}

int32_t WeightedDrawList::Draw() {
    const auto drawable = [](const Entry& e) {
        return static_cast<uint32_t>(e.drawn) < static_cast<uint32_t>(e.limit);
    };
    uint64_t sum = 0;
    for (const Entry& entry : m_entries) {
        if (drawable(entry)) {
            sum += static_cast<uint32_t>(entry.weight);
        }
    }
    if (sum == 0) {
        return -1;
    }
    uint64_t r = GeneralDraw() % sum;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        if (!drawable(entry)) {
            continue;
        }
        const uint64_t weight = static_cast<uint32_t>(entry.weight);
        if (r < weight) {
            ++entry.drawn;
            m_lastDrawn = static_cast<int32_t>(i);
            return m_lastDrawn;
        }
        r -= weight;
    }
    return -1;
}

} // namespace Vantor::Velk
