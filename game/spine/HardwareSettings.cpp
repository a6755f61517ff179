#include "game/spine/HardwareSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Profile.h"
#include "game/spine/CabinetClock.h"
#include "game/spine/CabinetFixedDevices.h"
#include "game/spine/HardwareInput.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Vantor::Velk {

namespace {

// One row of the declaration table: a text or an integer setting.
struct Setting {
    const char* key;
    const char* text; // null for an integer setting
    int64_t value;
};

constexpr Setting kSettings[] = {
    {"$HW/APPDATA_DRIVE_0", "U:\\", 0},
    {"$HW/APPDATA_DRIVE_1", "V:\\", 0},
    {"$HW/SETUP_DIR", "Setup\\", 0},
    {"$HW/SYSTEM_SETTINGS_DIR", "system_settings\\", 0},
    {"$HW/SYSTEM_SETTINGS_FILE", "system_settings.dat", 0},
    {"$HW/GAME_SETTINGS_DIR", "game_settings\\", 0},
    {"$HW/GAME_SETTINGS_FILE", "game_settings.dat", 0},
    {"$HW/WIFI_SETTINGS_DIR", "wifi_settings\\", 0},
    {"$HW/WIFI_SETTINGS_FILE", "wifi_settings.dat", 0},
    {"$HW/BACKUP_DIR", "Backup\\backup\\", 0},
    {"$HW/BACKUP_FILE", "backup.dat", 0},
    {"$HW/IC_BACKUP_DIR", "Backup\\fpiccard", 0},
    {"$HW/GAME_SERIES", nullptr, 1000},
    {"$HW/CHALLENGE_SERIES", nullptr, 0},
    {"$HW/SPECIAL_DELIVERY", nullptr, 0},
    {"$HW/FREEPLAY", nullptr, 0},
    {"$HW/EVENT_MODE_OPEN", nullptr, 0},
    {"$HW/EVENT_TYPE", nullptr, 0},
    {"$HW/EVENT_ENEMY", nullptr, 0},
    {"$HW/FREEPLAY_SP", nullptr, 0},
    {"$HW/STADIUM_MISSION", nullptr, 0},
    {"$HW/STADIUM_MISSION_FORCE_OPEN", nullptr, 0},
    {"$HW/ROULETTE_CAMPAIGN_A_OPEN", nullptr, 0},
    {"$HW/ROULETTE_CAMPAIGN_B_OPEN", nullptr, 0},
    {"$HW/ROULETTE_CAMPAIGN_C_OPEN", nullptr, 0},
    {"$HW/ROULETTE_CAMPAIGN_CLOSE", nullptr, 0},
    {"$HW/TRNWQS_01", nullptr, 0},
    {"$HW/DISPENSER_A", nullptr, 1000},
    {"$HW/DISPENSER_B", nullptr, 1000},
    {"$HW/CAMOUFLAGE_MACHINE_NO", nullptr, 0},
    {"$HW/CAMOUFLAGE_MACHINE_NO_ENABLE", nullptr, 1},
    {"$HW/HERO_LOTTERY_OPEN", nullptr, 0},
    {"$HW/DELIVERY_TELOP", nullptr, 0},
    {"$HW/KORVALE_BIG_ROULETTE", nullptr, 0},
    {"$HW/PLAY_BONUS_A_OPEN", nullptr, 0},
    {"$HW/PLAY_BONUS_B_OPEN", nullptr, 0},
    {"$HW/PLAY_BONUS_C_OPEN", nullptr, 0},
    {"$HW/SKILLS_FORCE_CLOSE", nullptr, 0},
};

constexpr SeriesPeriod kSeriesPeriods[kSeriesPeriodCount] = {
    {4, 4, 1497538800, 1498402799},           {5, 6, 0, kSeriesPeriodNoEnd}, {5, 11, 1506214800, kSeriesPeriodNoEnd},
    {5, 6, 1502377200, 1504191599},           {7, 7, 0, kSeriesPeriodNoEnd}, {7, 7, 0, kSeriesPeriodNoEnd},
    {9, 9, 1521298800, 1521385199},           {9, 9, 0, kSeriesPeriodNoEnd}, {9, 11, 0, kSeriesPeriodNoEnd},
    {10, 11, 1528297200, kSeriesPeriodNoEnd},
};

constexpr SeriesEntry kSeriesEntries[kSeriesEntryCount] = {
    {15, 1, 1}, {17, 2, 1}, {15, 3, 2}, {16, 4, 2}, {15, 5, 3},  {16, 5, 3},
    {17, 6, 3}, {15, 7, 4}, {16, 8, 4}, {15, 9, 5}, {16, 10, 5},
};

// Ids of the six special deliveries.
constexpr int32_t kFirstSpecialDelivery = 122;
constexpr int32_t kSpecialDeliveryCount = 6;

Profile* const* g_profileHolder = nullptr;
Hardware::SeriesSelectorReader g_selectorReader = nullptr;
std::array<int32_t, kSpecialDeliveryCount> g_specialDeliveryCache{};

Profile* const* ProfileHolder() {
    if (g_profileHolder != nullptr && *g_profileHolder != nullptr) {
        return g_profileHolder;
    }
    return Application::GetInstance()->GetProfile();
}

int64_t ReadInteger(const char* key) {
    return ProfileGet(ProfileHolder(), key)->GetInteger();
}

// An event mode of 1 or 2 with an event type of 0, 1 or 3 decides free play and payout itself.
bool IsEventDecided(int32_t* mode) {
    *mode = Hardware::GetEventModeOpen();
    if (*mode != 1 && *mode != 2) {
        return false;
    }
    const int32_t type = Hardware::GetEventType();
    return type == 0 || type == 1 || type == 3;
}

bool Between(int64_t value, int64_t a, int64_t b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

} // namespace

void DeclareHardwareSettings(Profile& profile) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    for (const Setting& setting : kSettings) {
        if (setting.text != nullptr) {
            profile.CreateString(setting.key)->SetString(setting.text);
        } else {
            profile.CreateInteger(setting.key, kMin, kMax)->SetInteger(setting.value);
        }
    }
}

void SetHardwareSettingsProfile(Profile* const* holder) {
    g_profileHolder = holder;
}

namespace Hardware {

std::string GetSettingText(const char* key) {
    const char* text = ProfileGet(ProfileHolder(), key)->GetString();
    return text != nullptr ? std::string(text) : std::string();
}

int32_t GetSeries() {
    return static_cast<int32_t>(ReadInteger("$HW/GAME_SERIES") / 100);
}

int32_t GetSeriesGroup() {
    switch (GetSeries()) {
    case 1:
    case 2:
        return 1;
    case 3:
    case 4:
        return 2;
    case 5:
    case 6:
        return 3;
    case 7:
    case 8:
        return 4;
    default:
        return 5;
    }
}

int32_t GetEventModeOpen() {
    const int64_t mode = ReadInteger("$HW/EVENT_MODE_OPEN");
    return mode >= 0 && mode <= 2 ? static_cast<int32_t>(mode) : -1;
}

int32_t GetEventType() {
    const int32_t mode = GetEventModeOpen();
    return mode == 1 || mode == 2 ? static_cast<int32_t>(ReadInteger("$HW/EVENT_TYPE")) : -1;
}

bool IsFreePlay() {
    int32_t mode = 0;
    if (IsEventDecided(&mode)) {
        return mode == 1;
    }
    return ReadInteger("$HW/FREEPLAY") != 0;
}

bool IsCardPayout() {
    int32_t mode = 0;
    if (IsEventDecided(&mode)) {
        return mode == 2;
    }
    const CabinetCardDispenser* dispenser = HardwareInput::GetInstance().GetCardDispenser();
    return dispenser != nullptr && dispenser->IsPayout();
}

bool IsFreePlaySpecial() {
    return ReadInteger("$HW/FREEPLAY_SP") > 0;
}

bool IsSpecialDeliveryOpen(int32_t id, bool refresh) {
    const int32_t slot = id - kFirstSpecialDelivery;
    if (slot < 0 || slot >= kSpecialDeliveryCount) {
        return false;
    }
    if (refresh) {
        const int64_t bits = ReadInteger("$HW/SPECIAL_DELIVERY");
        g_specialDeliveryCache[static_cast<size_t>(slot)] = (bits & (int64_t{1} << slot)) != 0 ? 1 : 0;
    }
    return g_specialDeliveryCache[static_cast<size_t>(slot)] != 0;
}

bool FindSeriesEntry() {
    const int32_t selector = g_selectorReader != nullptr ? g_selectorReader() : 0;
    const int32_t series = GetSeries();
    return std::any_of(std::begin(kSeriesEntries), std::end(kSeriesEntries),
                       [&](const SeriesEntry& entry) { return entry.selector == selector && entry.series == series; });
}

void SetSeriesSelectorReader(SeriesSelectorReader reader) {
    g_selectorReader = reader;
}

} // namespace Hardware

const SeriesPeriod* GetSeriesPeriods() {
    return kSeriesPeriods;
}

const SeriesEntry* GetSeriesEntries() {
    return kSeriesEntries;
}

bool IsSeriesPeriodActive(int32_t row) {
    if (row < 0 || row >= kSeriesPeriodCount) {
        return false;
    }
    const SeriesPeriod& period = kSeriesPeriods[row];
    if (!Between(Hardware::GetSeries(), period.seriesLow, period.seriesHigh)) {
        return false;
    }
    return Between(CabinetClock::GetNow(), period.start, period.end);
}

} // namespace Vantor::Velk
