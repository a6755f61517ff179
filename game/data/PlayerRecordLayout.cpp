// Layouts of the licence and progress records: sizes, checksums, validity, resets and avatar slots.

#include "game/data/PlayerRecord.h"

#include "game/data/PlayerRecordLayout.h"
#include "engine/core/SharedUtilities.h"
#include "game/data/BitField.h"
#include "game/data/PlayDataFront.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SavePlayData.h"
#include "game/spine/HardwareSettings.h"

#include <cstring>
#include <vector>

namespace Vantor::Velk {

namespace {

using namespace RecordLayout;

constexpr size_t kLastSlotField = 385;
constexpr int32_t kSeriesWithFourSlots = 2;

bool SlotEntryValid(int32_t slot) {
    return slot >= 0 && slot < static_cast<int32_t>(PlayerRecord::kSlotEntries);
}

// A slot index that is negative or not below the slot count stands for the current slot.
int32_t SubstituteSlot(int32_t slot) {
    return slot < 0 || slot >= PlayerRecord::AvatarSlotCount() ? PlayerRecord::CurrentSlot() : slot;
}

uint8_t* BlockLicense() {
    SaveArcadeData* block = SaveArcadeData::GetInstance();
    return block != nullptr ? block->Image().Data() + PlayerRecord::kImageLicenseAt : nullptr;
}

// Makes slot the play data's current slot, recording the one it replaces.
void SwitchCurrentSlot(SavePlayData* play, int32_t slot) {
    const uint8_t current = play->Image().Get<uint8_t>(SavePlayData::kCurrentSlot);
    if (current == slot) {
        return;
    }
    if (PlayDataFront* front = PlayDataFront::GetInstance()) {
        front->previousAvatarSlot = current;
    }
    play->Image().Set<uint8_t>(SavePlayData::kCurrentSlot, static_cast<uint8_t>(slot));
}

} // namespace

// --- Sizes and header ------------------------------------------------------------------------------------------

uint32_t PlayerRecord::LicenseSize(uint16_t version) {
    switch (version) {
    case 1:
    case 2:
        return 304;
    case 3:
    case 4:
        return 300;
    case 5:
    case 6:
    case 7:
    case 8:
        return 321;
    default:
        return kLicenseSize;
    }
}

uint32_t PlayerRecord::ProgressSize(uint16_t version) {
    switch (version) {
    case 1:
    case 2:
        return 1028;
    case 3:
    case 4:
        return 1082;
    case 5:
    case 6:
    case 7:
    case 8:
        return 6242;
    default:
        return kProgressSize;
    }
}

uint16_t PlayerRecord::GetVersion(const uint8_t* record) {
    return Load<uint16_t>(record, 0);
}

void PlayerRecord::SetVersion(uint8_t* record, uint16_t version) {
    Store<uint16_t>(record, 0, version);
}

uint16_t PlayerRecord::GetRevision(const uint8_t* record) {
    return Load<uint16_t>(record, 2);
}

void PlayerRecord::SetRevision(uint8_t* record, uint16_t revision) {
    Store<uint16_t>(record, 2, revision);
}

// --- Checksums and validity ------------------------------------------------------------------------------------

uint16_t PlayerRecord::ComputeChecksum(const uint8_t* record, uint32_t size) {
    std::vector<uint8_t> copy(record, record + size);
    if (size >= kChecksumAt + kChecksumBytes) {
        std::memset(copy.data() + kChecksumAt, 0, kChecksumBytes);
    }
    return ComputeCrc16(copy.data(), size);
}

void PlayerRecord::StoreChecksum(uint8_t* record, uint32_t size) {
    Store<uint32_t>(record, kChecksumAt, ComputeChecksum(record, size));
}

bool PlayerRecord::IsChecksumValid(const uint8_t* record, uint32_t size) {
    return Load<uint32_t>(record, kChecksumAt) == ComputeChecksum(record, size);
}

bool PlayerRecord::IsProgressRecordValid(const uint8_t* progress, uint32_t length) {
    if (length < 2) {
        return false;
    }
    const uint16_t version = GetVersion(progress);
    if (version == 1 || version == 2) {
        return true;
    }
    const uint32_t size = ProgressSize(version);
    return size <= length && IsChecksumValid(progress, size);
}

const uint8_t* PlayerRecord::FindProgressRecord(const uint8_t* license) {
    return license + LicenseSize(GetVersion(license));
}

bool PlayerRecord::IsRecordPairValid(const uint8_t* pair, uint32_t length) {
    if (length < 2) {
        return false;
    }
    const uint16_t version = GetVersion(pair);
    const uint32_t licenseSize = LicenseSize(version);
    if (licenseSize > length) {
        return false;
    }
    if (version != 1 && version != 2 && !IsChecksumValid(pair, licenseSize)) {
        return false;
    }
    return IsProgressRecordValid(FindProgressRecord(pair), length - licenseSize);
}

// --- Resets ----------------------------------------------------------------------------------------------------

void PlayerRecord::ResetLicenseRecord(uint8_t* license) {
    std::memset(license, 0, kLicenseSize);
    SetVersion(license, 1);
    WriteTableField(LicenseFieldsV9(), license + kLicenseBlockAt, kLicenseBlockSize, 10, 1);
}

void PlayerRecord::ResetProgressRecord(uint8_t* progress) {
    std::memset(progress, 0, kProgressSize);
    SetVersion(progress, 1);
    const FieldTable& table = ProgressFieldsV9();
    uint8_t* shared = SlotBlock(progress, 415);
    WriteTableField(table, shared, 460, 415, 50);
    WriteTableField(table, shared, 460, 416, 50);
    WriteTableField(table, shared, 460, 417, 0);
}

void PlayerRecord::ResetImage(uint8_t* image) {
    ResetLicenseRecord(image + kImageLicenseAt);
    ResetProgressRecord(image + kImageProgressAt);
}

void PlayerRecord::ResetVersion1Image(uint8_t* image) {
    std::memset(image, 0, kV1ImageSize);
    SetVersion(image, 1);
    WriteTableField(LicenseFieldsV1(), image + kLicenseV1BlockAt, kLicenseSmallBlockSize, 9, 1);
    SetVersion(image + kV1LicenseSize, 1);
}

// --- Avatar slots -----------------------------------------------------------------------------------------------

int32_t PlayerRecord::AvatarSlotCount() {
    return Hardware::GetSeries() >= kSeriesWithFourSlots ? 4 : 3;
}

int32_t PlayerRecord::CurrentSlot() {
    return PlayDataFront::CurrentSlot();
}

uint32_t PlayerRecord::GetSlotWord(const uint8_t* license, int32_t slot) {
    return SlotEntryValid(slot) ? Load<uint32_t>(license, kSlotEntriesAt + kSlotEntrySize * static_cast<uint32_t>(slot))
                                : 0;
}

void PlayerRecord::SetSlotWord(uint8_t* license, int32_t slot, uint32_t word) {
    if (SlotEntryValid(slot)) {
        Store<uint32_t>(license, kSlotEntriesAt + kSlotEntrySize * static_cast<uint32_t>(slot), word);
    }
}

uint32_t PlayerRecord::GetSlotValue(const uint8_t* license, int32_t slot) {
    return SlotEntryValid(slot)
               ? Load<uint32_t>(license, kSlotEntriesAt + 4 + kSlotEntrySize * static_cast<uint32_t>(slot))
               : 0;
}

void PlayerRecord::SetSlotValue(uint8_t* license, int32_t slot, uint32_t value) {
    if (SlotEntryValid(slot)) {
        Store<uint32_t>(license, kSlotEntriesAt + 4 + kSlotEntrySize * static_cast<uint32_t>(slot), value);
    }
}

int32_t PlayerRecord::GetSlotLevel(const uint8_t* license, int32_t slot) {
    return static_cast<int32_t>(GetSlotWord(license, SubstituteSlot(slot)) >> 6 & 0x7F);
}

int32_t PlayerRecord::CountUsedSlots(const uint8_t* license) {
    const int32_t n = ReadLicenseField(license, 10);
    int32_t used = 0;
    for (int32_t slot = 0; slot < n; ++slot) {
        used += GetSlotValue(license, SubstituteSlot(slot)) != 0 ? 1 : 0;
    }
    return used;
}

int32_t PlayerRecord::GetLeadingSlot(const uint8_t* license) {
    int32_t leading = 0;
    const int32_t count = AvatarSlotCount();
    for (int32_t slot = 1; slot < count; ++slot) {
        if (GetSlotValue(license, slot) > GetSlotValue(license, leading)) {
            leading = slot;
        }
    }
    return leading;
}

uint32_t PlayerRecord::GetSlotWord(int32_t slot) {
    const uint8_t* license = BlockLicense();
    return license != nullptr ? GetSlotWord(license, slot) : 0;
}

void PlayerRecord::SetSlotWord(int32_t slot, uint32_t word) {
    if (uint8_t* license = BlockLicense()) {
        SetSlotWord(license, slot, word);
    }
}

int32_t PlayerRecord::GetSlotRace(int32_t slot) {
    return static_cast<int32_t>(GetSlotWord(slot) >> 2 & 0xF);
}

int32_t PlayerRecord::GetSlotLevel(int32_t slot) {
    const uint8_t* license = BlockLicense();
    return license != nullptr ? GetSlotLevel(license, slot) : 0;
}

void PlayerRecord::ClearAvatarSlot(uint8_t* progress, int32_t slot) {
    SavePlayData* play = SavePlayData::GetInstance();
    if (play == nullptr || slot < 0 || slot >= play->AvatarSlotCount()) {
        return;
    }
    const int32_t former = play->CurrentAvatarSlot();
    SwitchCurrentSlot(play, slot);
    for (size_t n = 0; n <= kLastSlotField; ++n) {
        WriteSlotField32(progress, 0, n);
    }
    progress[kCountersAt + static_cast<uint32_t>(slot)] = 0;
    std::memset(progress + kCollectionSetsAt + kCollectionSetBytes * static_cast<uint32_t>(slot), 0, kCollectionSetBytes);
    SwitchCurrentSlot(play, former);
}

void PlayerRecord::ClearAvatarSlot(int32_t slot) {
    if (SaveArcadeData* block = SaveArcadeData::GetInstance()) {
        ClearAvatarSlot(block->Image().Data() + kImageProgressAt, slot);
    }
}

} // namespace Vantor::Velk
