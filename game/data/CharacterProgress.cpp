#include "game/data/CharacterProgress.h"

#include "game/data/CardDatabase.h"
#include "game/data/PlayerRecord.h"
#include "game/spine/HardwareSettings.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr size_t kFirstExpField = 36;
constexpr int32_t kLastExpRow = 385 - 36;
constexpr int32_t kLastCapVersion = 10;

// The row's level cap for the running series version; -1 when there is none.
int32_t LevelCap(int32_t row) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t version = Hardware::GetSeries();
    if (database == nullptr || row < 0 || row >= database->GetGrowthCount() || version < 0 ||
        version > kLastCapVersion) {
        return -1;
    }
    return database->GetGrowthValue(row, version);
}

int32_t Experience(int32_t row) {
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (progress == nullptr || row < 0 || row > kLastExpRow) {
        return 0;
    }
    return PlayerRecord::ReadSlotField16(progress, kFirstExpField + static_cast<size_t>(row));
}

// The experience counted toward levels; -1 for an invalid row or version.
int32_t CountedExp(int32_t row) {
    const int32_t cap = LevelCap(row);
    return cap < 0 ? -1 : std::min(Experience(row), cap * CharacterProgress::kExpPerLevel);
}

} // namespace

int32_t CharacterProgress::GetLevel(int32_t row) {
    const int32_t exp = CountedExp(row);
    return exp < 0 ? kInvalidLevel : exp / kExpPerLevel;
}

int32_t CharacterProgress::GetExpInLevel(int32_t row) {
    const int32_t exp = CountedExp(row);
    return exp < 0 ? kInvalidExpInLevel : exp % kExpPerLevel;
}

void CharacterProgress::AddExp(int32_t row, int32_t amount) {
    uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (progress == nullptr || row < 0 || row > kLastExpRow) {
        return;
    }
    const int32_t exp = std::clamp(Experience(row) + amount, 0, kExpLimit);
    PlayerRecord::WriteSlotField16(progress, static_cast<uint16_t>(exp), kFirstExpField + static_cast<size_t>(row));
}

int32_t CharacterProgress::GetLevelState(int32_t row) {
    if (row == kNoStateRow || Experience(row) == 0) {
        return 0;
    }
    return GetLevel(row) >= LevelCap(row) ? 2 : 1;
}

} // namespace Vantor::Velk
