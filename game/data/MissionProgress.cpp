#include "game/data/MissionProgress.h"

#include "game/data/CardDatabase.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerRecordLayout.h"
#include "game/data/PlayerSession.h"
#include "game/data/SeriesProgress.h"
#include "game/spine/GameSystem.h"
#include "game/spine/HardwareSettings.h"

namespace Vantor::Velk {

namespace {

int32_t ClearIndexOf(int32_t missionId) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const uint8_t* mission = database != nullptr && missionId >= 0 ? database->FindMission(missionId) : nullptr;
    return mission != nullptr ? MissionField::Read(mission, MissionField::kClearIndex) : -1;
}

} // namespace

int32_t MissionProgress::GetClearState(int32_t missionId) {
    const int32_t index = ClearIndexOf(missionId);
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (index < 0 || index > kLastClearIndex || progress == nullptr) {
        return 0;
    }
    return PlayerRecord::GetTrit(progress, static_cast<uint32_t>(index));
}

void MissionProgress::SetClearState(int32_t missionId, int32_t value) {
    const int32_t index = ClearIndexOf(missionId);
    uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (index < 0 || index > kLastClearIndex || progress == nullptr) {
        return;
    }
    PlayerRecord::SetTrit(progress, static_cast<uint32_t>(index), static_cast<uint8_t>(value));
}

int32_t MissionProgress::GetFlag(int32_t missionId) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t row = database != nullptr ? database->FindMissionTextRow(missionId) : -1;
    if (row < 0) {
        return -1;
    }
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (PlayerSession::GetInstance() == nullptr || progress == nullptr || row >= kFlagBits) {
        return 0;
    }
    return progress[RecordLayout::kMissionFlagsAt + static_cast<uint32_t>(row) / 8] >> (row % 8) & 1;
}

void MissionProgress::MarkCleared(int32_t missionId) {
    const GameSystem* system = GameSystem::GetInstance();
    if (system == nullptr) {
        return;
    }
    if (GetClearState(missionId) != 2 && system->missionCleared != 0) {
        SetClearState(missionId, system->missionTopGrade != 0 ? 2 : 1);
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t row = database != nullptr ? database->FindMissionTextRow(missionId) : -1;
    uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (row >= 0 && row < kFlagBits && system->missionFlagCondition != 0 && progress != nullptr) {
        progress[RecordLayout::kMissionFlagsAt + static_cast<uint32_t>(row) / 8] |= static_cast<uint8_t>(1u << (row % 8));
    }
}

int32_t MissionProgress::GetSeriesOfMission(int32_t missionId) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const uint8_t* mission = database != nullptr && missionId >= 0 ? database->FindMission(missionId) : nullptr;
    return mission != nullptr ? MissionField::Read(mission, MissionField::kSeries) : -1;
}

int32_t MissionProgress::BonusLevel(int32_t series) {
    switch (series) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 14: case 17: return 1;
    case 8: case 9: case 11: case 12: case 13: case 15: case 16: case 18: case 103: return 2;
    case 19: case 20: case 21: return 3;
    case 100: {
        const int32_t group = Hardware::GetSeriesGroup();
        return group == 1 ? 1 : group == 5 ? 3 : 2;
    }
    case 101: {
        const int32_t group = Hardware::GetSeriesGroup();
        return group == 1 ? 1 : group == 3 ? 0 : group == 5 ? 3 : 2;
    }
    default: return 0;
    }
}

bool MissionProgress::IsPaidMissionPlay(int32_t missionId) {
    const GameDataManager* data = GameDataManager::GetInstance();
    if (missionId == -1 || data == nullptr || data->GetPlayMode() != 1) {
        return false;
    }
    if (static_cast<uint32_t>(Hardware::GetEventType()) <= 3u) {
        return false;
    }
    return !Hardware::IsFreePlay() || Hardware::IsFreePlaySpecial();
}

} // namespace Vantor::Velk
