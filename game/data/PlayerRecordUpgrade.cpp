// The upgrade of the licence and progress records to the series version, one version at a time, and
// the back-fill of version 5 and 6 progress records from the card database's missions.

#include "game/data/PlayerRecord.h"

#include "game/data/PlayerRecordLayout.h"
#include "game/data/BitField.h"
#include "game/data/CardDatabase.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SeriesProgress.h"
#include "game/resource/AgeToBirthYear.h"
#include "game/spine/HardwareSettings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace Vantor::Velk {

namespace {

using namespace RecordLayout;

constexpr uint32_t kTritCount = 750;
constexpr uint32_t kBirthYearLimit = 255;
constexpr uint32_t kClearedTritsEnd = 49;

// Mission rows (144 bytes).
constexpr size_t kMissionId = 0;
constexpr size_t kMissionClearIndex = 4;
constexpr size_t kMissionFirstSeries = 8;
constexpr size_t kMissionTarget = 72;
constexpr size_t kMissionProfileRow = 88;
constexpr int32_t kBackFillSeriesLimit = 5;
constexpr int32_t kFirstFlagBit = 32;
constexpr int32_t kFlagBitCount = 256;
constexpr int32_t kSeenCardBitCount = 192;

int32_t MissionValue(const uint8_t* mission, size_t offset) {
    int32_t value;
    std::memcpy(&value, mission + offset, sizeof(value));
    return value;
}

void SetBit(uint8_t* bits, int32_t bit) {
    bits[bit / 8] = static_cast<uint8_t>(bits[bit / 8] | 1u << (bit % 8));
}

uint8_t* ArcadeRecordAt(uint32_t offset) {
    SaveArcadeData* block = SaveArcadeData::GetInstance();
    if (PlayerSession::GetInstance() == nullptr || block == nullptr) {
        return nullptr;
    }
    return block->Image().Data() + offset;
}

// A cleared mission of a clear-state index: an index below 750 with a non-zero trit.
bool IsCleared(const uint8_t* progress, int32_t index) {
    return index >= 0 && static_cast<uint32_t>(index) < kTritCount &&
           PlayerRecord::HasTrit(progress, static_cast<uint32_t>(index));
}

// Series-9 and series-12 rule: at the first cleared entry, flag := 1 and five values := 2.
void BackFillFirstCleared(uint8_t* progress, const SeriesProgress::SeriesRow* row, size_t flag, size_t firstValue) {
    if (row == nullptr) {
        return;
    }
    for (const SeriesProgress::MissionEntry& entry : row->entries) {
        if (IsCleared(progress, MissionValue(entry.mission, kMissionClearIndex))) {
            PlayerRecord::WriteSlotFieldV5(progress, 1, flag);
            for (size_t n = firstValue; n < firstValue + 5; ++n) {
                PlayerRecord::WriteSlotFieldV5(progress, 2, n);
            }
            return;
        }
    }
}

void BackFillSeries8(uint8_t* progress, const SeriesProgress::SeriesRow* row) {
    if (row == nullptr) {
        return;
    }
    bool complete = true;
    for (size_t i = 0; i < row->entries.size(); ++i) {
        const uint8_t* mission = row->entries[i].mission;
        if (!IsCleared(progress, MissionValue(mission, kMissionClearIndex))) {
            complete = false;
            continue;
        }
        const uint32_t score = std::min<uint32_t>(static_cast<uint8_t>(MissionValue(mission, kMissionTarget)), 100);
        PlayerRecord::WriteSlotFieldV5(progress, score, 386 + std::min<size_t>(i, 7));
    }
    if (complete) {
        PlayerRecord::WriteSlotFieldV5(progress, 1, 423);
    }
}

void BackFillFromMissions(uint8_t* progress, const CardDatabase& database) {
    const int32_t count = database.GetMissionCount();
    for (int32_t row = 0; row < count; ++row) {
        const uint8_t* mission = database.GetMissionRow(row);
        const int32_t index = MissionValue(mission, kMissionClearIndex);
        if (MissionValue(mission, kMissionFirstSeries) >= kBackFillSeriesLimit) {
            continue;
        }
        if (IsCleared(progress, index)) {
            const int32_t bit = database.FindMissionTextRow(MissionValue(mission, kMissionId));
            if (bit >= kFirstFlagBit && bit < kFlagBitCount) {
                SetBit(progress + kMissionFlagsAt, bit);
            }
        }
    }
}

void BackFillSeenCards(uint8_t* progress, const CardDatabase& database) {
    const int32_t count = database.GetMissionCount();
    for (int32_t row = 0; row < count; ++row) {
        const uint8_t* mission = database.GetMissionRow(row);
        if (MissionValue(mission, kMissionClearIndex) < 0 ||
            MissionValue(mission, kMissionFirstSeries) >= kBackFillSeriesLimit) {
            continue;
        }
        const CardData::CpuProfileRecord* profile = database.GetCpuProfile(MissionValue(mission, kMissionProfileRow));
        for (const int32_t cardId : profile->cardIds) {
            const CardData::CardRecord* card = database.GetCardRecord(database.FindIndexById(cardId));
            if (card != nullptr && card->flagBit > 0 && card->flagBit < kSeenCardBitCount) {
                SetBit(progress + kCollectionSetV5At, card->flagBit);
            }
        }
    }
}

} // namespace

uint8_t* PlayerRecord::GetLicenseRecord() {
    return ArcadeRecordAt(kImageLicenseAt);
}

uint8_t* PlayerRecord::GetProgressRecord() {
    return ArcadeRecordAt(kImageProgressAt);
}

bool PlayerRecord::UpgradeLicenseRecord(const uint8_t* source, uint32_t length, uint8_t* destination) {
    if (source == nullptr || length == 0) {
        return false;
    }
    const int32_t series = Hardware::GetSeries();
    std::array<uint8_t, kLicenseSize> working{};
    std::memcpy(working.data(), source, std::min<uint32_t>(length, kLicenseSize));
    std::array<uint8_t, kLicenseSize> old{};
    for (uint16_t version = GetVersion(working.data()); version < series; version = GetVersion(working.data())) {
        if (version == 2 || version == 4 || version == 8) {
            old = working;
            if (version == 2) {
                ConvertLicense2To3(working.data(), old.data());
            } else if (version == 4) {
                ConvertLicense4To5(working.data(), old.data());
            } else {
                ConvertLicense8To9(working.data(), old.data());
            }
        }
        SetVersion(working.data(), static_cast<uint16_t>(GetVersion(working.data()) + 1));
    }

    const int32_t slot = CurrentSlot();
    uint8_t* block = working.data() + kLicenseBlockAt;
    const FieldTable& fields = LicenseFieldsV9();
    if (GetSlotValue(working.data(), slot) != 0 && ReadTableField(fields, block, kLicenseBlockSize, 7) <= kBirthYearLimit) {
        const int32_t age = static_cast<int32_t>(ReadTableField(fields, block, kLicenseBlockSize, 6));
        const int32_t month = static_cast<int32_t>(ReadTableField(fields, block, kLicenseBlockSize, 8));
        const int32_t day = static_cast<int32_t>(ReadTableField(fields, block, kLicenseBlockSize, 9));
        WriteTableField(fields, block, kLicenseBlockSize, 7, static_cast<uint32_t>(AgeToBirthYear(age, month, day)));
    }
    if (GetRevision(working.data()) < kRevisionFloor) {
        SetRevision(working.data(), kRevisionFloor);
    }
    std::memcpy(destination, working.data(), kLicenseSize);
    return true;
}

bool PlayerRecord::UpgradeProgressRecord(const uint8_t* source, uint32_t length, uint8_t* destination) {
    if (source == nullptr || length == 0) {
        return false;
    }
    const int32_t series = Hardware::GetSeries();
    std::vector<uint8_t> working(kProgressSize, 0);
    std::memcpy(working.data(), source, std::min<uint32_t>(length, kProgressSize));

    const uint16_t first = GetVersion(working.data());
    if ((first == 5 || first == 6) && ReadSlotFieldV5(working.data(), 420) == 0) {
        BackFillProgress(working.data());
    }
    bool ran = false;
    std::vector<uint8_t> old;
    for (uint16_t version = first; version < series; version = GetVersion(working.data())) {
        if (version == 2 || version == 4 || version == 8) {
            old = working;
            if (version == 2) {
                ConvertProgress2To3(working.data(), old.data());
            } else if (version == 4) {
                ConvertProgress4To5(working.data(), old.data());
            } else {
                ConvertProgress8To9(working.data(), old.data());
            }
        }
        SetVersion(working.data(), static_cast<uint16_t>(GetVersion(working.data()) + 1));
        ran = true;
    }
    if (GetRevision(working.data()) < kRevisionFloor) {
        SetRevision(working.data(), kRevisionFloor);
    }
    std::memcpy(destination, working.data(), kProgressSize);
    if (ran) {
        for (uint32_t n = 1; n <= kClearedTritsEnd; ++n) {
            SetTrit(destination, n, 0);
        }
        WriteTableField(ProgressFieldsV9(), destination + kSlotBlocksAt, kSlotBlockSize, 404, 0);
    }
    return true;
}

void PlayerRecord::BackFillProgress(uint8_t* progress) {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database != nullptr) {
        BackFillFromMissions(progress, *database);
    }
    if (const SeriesProgress* series = SeriesProgress::GetInstance()) {
        BackFillSeries8(progress, series->GetRow(8));
        BackFillFirstCleared(progress, series->GetRow(9), 421, 394);
        BackFillFirstCleared(progress, series->GetRow(12), 422, 399);
    }
    if (database != nullptr) {
        BackFillSeenCards(progress, *database);
    }
    WriteSlotFieldV5(progress, 1, 424);
    WriteSlotFieldV5(progress, 1, 420);
}

} // namespace Vantor::Velk
