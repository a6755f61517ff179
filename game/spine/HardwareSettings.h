#pragma once
// The cabinet settings under "$HW/" in the configuration tree: their declaration with defaults and
// the readers that turn them into the series, event and free-play decisions of the game. The
// readers read the tree at the time of the call and never fail (a missing key reads as 0). Main
// thread only.

#include <cstdint>
#include <string>

namespace Vantor {
class Profile;
} // namespace Vantor

namespace Vantor::Velk {

// Declares every "$HW/" setting (non-persistent) in table order with its default.
void DeclareHardwareSettings(Profile& profile);

// The configuration tree the readers use: the holder given here, else the application's. Null
// restores the default. The holder must stay valid while it is installed.
void SetHardwareSettingsProfile(Profile* const* holder);

namespace Hardware {

// The text of a setting (an empty text for a missing one).
std::string GetSettingText(const char* key);

// "$HW/GAME_SERIES" / 100, truncated toward zero.
int32_t GetSeries();
// 1..2 -> 1, 3..4 -> 2, 5..6 -> 3, 7..8 -> 4, any other series -> 5.
int32_t GetSeriesGroup();
// "$HW/EVENT_MODE_OPEN" when 0, 1 or 2, else -1.
int32_t GetEventModeOpen();
// "$HW/EVENT_TYPE" while the event mode is 1 or 2, else -1.
int32_t GetEventType();
// Event mode 1 with type 0, 1 or 3: true; mode 2 with such a type: false; else "$HW/FREEPLAY" != 0.
bool IsFreePlay();
// Event mode 1 with type 0, 1 or 3: false; mode 2 with such a type: true; else the card
// dispenser's answer (false).
bool IsCardPayout();
// "$HW/FREEPLAY_SP" > 0.
bool IsFreePlaySpecial();
// Ids 122..127 select bits 0..5 of "$HW/SPECIAL_DELIVERY"; other ids are false. With refresh the
// bit is read and cached for the id; without it the cached value (false at start) is returned.
bool IsSpecialDeliveryOpen(int32_t id, bool refresh);
// True when the series entry table has a row for the current series selector and GetSeries().
bool FindSeriesEntry();

// The process-wide series selector that FindSeriesEntry matches: the player data code installs
// its reader. Without one the selector reads 0 (matching no row).
using SeriesSelectorReader = int32_t (*)();
void SetSeriesSelectorReader(SeriesSelectorReader reader);

} // namespace Hardware

// Number of rows of the series period table.
constexpr int32_t kSeriesPeriodCount = 10;
// Row end value meaning "no end".
constexpr int64_t kSeriesPeriodNoEnd = 4294967295;

struct SeriesPeriod {
    int32_t seriesLow;
    int32_t seriesHigh;
    int64_t start;
    int64_t end;
};

struct SeriesEntry {
    int32_t selector;
    int32_t series;
    int32_t group;
};

constexpr int32_t kSeriesEntryCount = 11;

// The tables themselves.
const SeriesPeriod* GetSeriesPeriods(); // kSeriesPeriodCount rows
const SeriesEntry* GetSeriesEntries();  // kSeriesEntryCount rows

// False for a row outside 0..9; else whether GetSeries() lies between the row's series bounds and
// the cabinet clock's now between its start and end (inclusive, either order).
bool IsSeriesPeriodActive(int32_t row);

} // namespace Vantor::Velk
