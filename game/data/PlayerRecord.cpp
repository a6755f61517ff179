// Field access of the layout-9 licence and progress records: generic, per field and per avatar slot.

#include "game/data/PlayerRecord.h"

#include "game/data/PlayerRecordLayout.h"
#include "game/data/BitField.h"
#include "game/data/CardDatabase.h"
#include "game/data/PlayDataFront.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SavePlayData.h"
#include "game/data/TritArray.h"
#include "game/spine/CabinetClock.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Vantor::Velk {

namespace {

using namespace RecordLayout;

constexpr uint32_t kSeedFallbackAt = 216;
constexpr int32_t kSlotFlagCount = 7;
constexpr int32_t kLevelLimit = 99;

// The slot rule: the play data's current slot (PlayDataFront::CurrentSlot) below field 386, else slot 0.
size_t SlotBlockOffset(size_t n, uint32_t first) {
    const SavePlayData* play = n >= kFirstSharedField ? nullptr : SavePlayData::GetInstance();
    const int32_t slot = play != nullptr ? play->CurrentAvatarSlot() : 0;
    return first + static_cast<size_t>(slot) * kSlotBlockSize;
}

uint32_t ReadLicense(const uint8_t* license, size_t n) {
    return ReadTableField(LicenseFieldsV9(), license + kLicenseBlockAt, kLicenseBlockSize, n);
}

void WriteLicense(uint8_t* license, size_t n, uint32_t value) {
    WriteTableField(LicenseFieldsV9(), license + kLicenseBlockAt, kLicenseBlockSize, n, value);
}

int32_t ClampIndex(int32_t index, int32_t last) {
    return std::clamp(index, 0, last);
}

} // namespace

// --- Licence fields ----------------------------------------------------------------------------------------

uint8_t PlayerRecord::ReadLicenseField(const uint8_t* license, size_t n) {
    return static_cast<uint8_t>(ReadLicense(license, n));
}

uint16_t PlayerRecord::ReadLicenseField16(const uint8_t* license, size_t n) {
    return static_cast<uint16_t>(ReadLicense(license, n));
}

uint32_t PlayerRecord::ReadLicenseField32(const uint8_t* license, size_t n) {
    return ReadLicense(license, n);
}

void PlayerRecord::WriteCommonField8(uint8_t* license, uint8_t value, size_t n) {
    BitField::Write(value, license + kLicenseBlockAt, kLicenseBlockSize, LicenseFieldsV9()[n]);
}

void PlayerRecord::WriteLicenseField16(uint8_t* license, uint16_t value, size_t n) {
    BitField::Write16(value, license + kLicenseBlockAt, kLicenseBlockSize, LicenseFieldsV9()[n]);
}

void PlayerRecord::WriteCommonField(uint8_t* license, uint32_t value, size_t n) {
    WriteLicense(license, n, value);
}

uint32_t PlayerRecord::GetSeed(const uint8_t* license) {
    const uint32_t seed = ReadLicense(license, 0);
    if (seed != 0) {
        return seed;
    }
    const uint32_t w = Load<uint32_t>(license, kSeedFallbackAt);
    return w + (w & 0xFF) * 65536u;
}

bool PlayerRecord::TestLicenseFlag(const uint8_t* license, size_t n) {
    return ReadLicense(license, n) != 0;
}

uint64_t PlayerRecord::GetLicenseValue64(const uint8_t* license) {
    return static_cast<uint64_t>(ReadLicense(license, 40)) << 32 | ReadLicense(license, 39);
}

void PlayerRecord::SetLicenseFieldClamped(uint8_t* license, size_t n, uint32_t value) {
    WriteLicense(license, n, std::min(value, LicenseFieldsV9().MaxValue(n)));
}

bool PlayerRecord::TestLicenseField36Bit1(const uint8_t* license) {
    return (ReadLicense(license, 36) & 2) != 0;
}

void PlayerRecord::SetLicenseField36Bit(uint8_t* license, int32_t bit, bool on) {
    if (bit != 0 && bit != 1) {
        return;
    }
    const uint32_t value = ReadLicense(license, 36);
    const uint32_t mask = 1u << bit;
    WriteLicense(license, 36, on ? value | mask : value & ~mask);
}

uint32_t PlayerRecord::GetValue7A(const uint8_t* license) {
    return ReadLicense(license, 45);
}

uint32_t PlayerRecord::GetValue7B(const uint8_t* license) {
    return ReadLicense(license, 46);
}

void PlayerRecord::SetLicenseField38(uint8_t* license) {
    WriteLicense(license, 38, 1);
}

void PlayerRecord::SetLicenseField44Bit0(uint8_t* license) {
    WriteLicense(license, 44, ReadLicense(license, 44) | 1);
}

uint8_t PlayerRecord::GetAgeToday(const uint8_t* license) {
    const CabinetDateTime today = CabinetClock::GetLocalDateTime();
    const uint8_t years = static_cast<uint8_t>(static_cast<uint8_t>(today.year) - static_cast<uint8_t>(ReadLicense(license, 7)));
    const int32_t todayKey = static_cast<uint16_t>(today.month) * 100 + static_cast<uint16_t>(today.day);
    const int32_t birthdayKey = static_cast<int32_t>(ReadLicense(license, 8) * 100 + ReadLicense(license, 9));
    return todayKey < birthdayKey ? static_cast<uint8_t>(years - 1) : years;
}

int32_t PlayerRecord::GetLevelFromPoints(const uint8_t* license) {
    const uint32_t points = ReadLicense(license, 13);
    const CardDatabase* database = CardDatabase::GetInstance();
    uint32_t sum = 0;
    for (int32_t level = 1; level < kLevelLimit; ++level) {
        sum += database != nullptr ? database->GetLevelThreshold(level) : 0;
        if (points < sum) {
            return level;
        }
    }
    return kLevelLimit;
}

// --- Progress slot fields ------------------------------------------------------------------------------------

uint8_t* PlayerRecord::SlotBlock(uint8_t* progress, size_t n) {
    return progress + SlotBlockOffset(n, kSlotBlocksAt);
}

const uint8_t* PlayerRecord::SlotBlock(const uint8_t* progress, size_t n) {
    return progress + SlotBlockOffset(n, kSlotBlocksAt);
}

uint8_t PlayerRecord::ReadSlotField(const uint8_t* progress, size_t n) {
    return static_cast<uint8_t>(ReadSlotField32(progress, n));
}

uint16_t PlayerRecord::ReadSlotField16(const uint8_t* progress, size_t n) {
    return static_cast<uint16_t>(ReadSlotField32(progress, n));
}

uint32_t PlayerRecord::ReadSlotField32(const uint8_t* progress, size_t n) {
    return ReadTableField(ProgressFieldsV9(), SlotBlock(progress, n), kSlotBlockSize, n);
}

void PlayerRecord::WriteSlotField(uint8_t* progress, uint8_t value, size_t n) {
    BitField::Write(value, SlotBlock(progress, n), kSlotBlockSize, ProgressFieldsV9()[n]);
}

void PlayerRecord::WriteSlotField16(uint8_t* progress, uint16_t value, size_t n) {
    BitField::Write16(value, SlotBlock(progress, n), kSlotBlockSize, ProgressFieldsV9()[n]);
}

void PlayerRecord::WriteSlotField32(uint8_t* progress, uint32_t value, size_t n) {
    BitField::Write32(value, SlotBlock(progress, n), kSlotBlockSize, ProgressFieldsV9()[n]);
}

uint32_t PlayerRecord::ReadSlotFieldV5(const uint8_t* progress, size_t n) {
    return ReadTableField(ProgressFieldsV5(), progress + SlotBlockOffset(n, kSlotBlocksAtV5), kSlotBlockSize, n);
}

void PlayerRecord::WriteSlotFieldV5(uint8_t* progress, uint32_t value, size_t n) {
    WriteTableField(ProgressFieldsV5(), progress + SlotBlockOffset(n, kSlotBlocksAtV5), kSlotBlockSize, n, value);
}

bool PlayerRecord::TestSlotFlag(const uint8_t* progress, int32_t k) {
    return k >= 0 && k < kSlotFlagCount && (ReadSlotField32(progress, 0) >> k & 1) != 0;
}

void PlayerRecord::SetSlotFlag(uint8_t* progress, int32_t k, bool on) {
    if (k < 0 || k >= kSlotFlagCount) {
        return;
    }
    const uint32_t value = ReadSlotField32(progress, 0);
    WriteSlotField32(progress, on ? value | 1u << k : value & ~(1u << k), 0);
}

void PlayerRecord::ClearSlotFlags(uint8_t* progress) {
    for (int32_t k = 0; k < kSlotFlagCount; ++k) {
        SetSlotFlag(progress, k, false);
    }
}

bool PlayerRecord::TestSlotFlag(int32_t k) {
    const SaveArcadeData* block = SaveArcadeData::GetInstance();
    return block != nullptr && TestSlotFlag(block->Image().Data() + kImageProgressAt, k);
}

void PlayerRecord::SetSlotFlag(int32_t k, bool on) {
    if (SaveArcadeData* block = SaveArcadeData::GetInstance()) {
        SetSlotFlag(block->Image().Data() + kImageProgressAt, k, on);
    }
}

void PlayerRecord::ClearSlotFlags() {
    if (SaveArcadeData* block = SaveArcadeData::GetInstance()) {
        ClearSlotFlags(block->Image().Data() + kImageProgressAt);
    }
}

uint8_t PlayerRecord::GetColumn(const uint8_t* progress, int32_t column) {
    return column >= 0 && column <= 2 ? ReadSlotField(progress, 1 + static_cast<size_t>(column)) : 0;
}

void PlayerRecord::SetColumn(uint8_t* progress, int32_t column, uint8_t value) {
    if (column >= 0 && column <= 2) {
        WriteSlotField(progress, value, 1 + static_cast<size_t>(column));
    }
}

uint32_t PlayerRecord::GetSlotFlagField(const uint8_t* progress, int32_t index) {
    return index >= 0 && index <= 5 ? ReadSlotField32(progress, 11 + static_cast<size_t>(index)) : 0;
}

void PlayerRecord::SetSlotFlagField(uint8_t* progress, int32_t index, uint32_t value) {
    if (index >= 0 && index <= 5) {
        WriteSlotField32(progress, value, 11 + static_cast<size_t>(index));
    }
}

uint8_t PlayerRecord::GetRanged(const uint8_t* progress, int32_t index) {
    if (index < 0 || index > 4) {
        return 0;
    }
    return std::clamp<uint8_t>(ReadSlotField(progress, 25 + static_cast<size_t>(index)), 3, 5);
}

void PlayerRecord::SetRanged(uint8_t* progress, int32_t index, uint8_t value) {
    if (index >= 0 && index <= 4) {
        WriteSlotField(progress, std::clamp<uint8_t>(value, 3, 5), 25 + static_cast<size_t>(index));
    }
}

uint8_t PlayerRecord::GetField30(const uint8_t* progress) {
    return std::min<uint8_t>(ReadSlotField(progress, 30), 5);
}

void PlayerRecord::SetField30(uint8_t* progress, uint8_t value) {
    WriteSlotField(progress, std::min<uint8_t>(value, 5), 30);
}

uint8_t PlayerRecord::GetSeriesScore(const uint8_t* progress, int32_t index) {
    return ReadSlotField(progress, 386 + static_cast<size_t>(ClampIndex(index, 7)));
}

void PlayerRecord::SetSeriesScore(uint8_t* progress, int32_t index, uint8_t value) {
    WriteSlotField(progress, value, 386 + static_cast<size_t>(ClampIndex(index, 7)));
}

int32_t PlayerRecord::GetSeriesScoreTotal(const uint8_t* progress) {
    int32_t total = 0;
    for (size_t n = 386; n <= 393; ++n) {
        total += ReadSlotField(progress, n);
    }
    return std::min(total, 100);
}

uint8_t PlayerRecord::GetSeriesValue(const uint8_t* progress, int32_t index) {
    return ReadSlotField(progress, 394 + static_cast<size_t>(ClampIndex(index, 9)));
}

void PlayerRecord::SetSeriesValue(uint8_t* progress, int32_t index, uint8_t value) {
    WriteSlotField(progress, value, 394 + static_cast<size_t>(ClampIndex(index, 9)));
}

int32_t PlayerRecord::GetSlotDate(const uint8_t* progress) {
    return (static_cast<int32_t>(ReadSlotField32(progress, 405)) + 2016) * 10000 +
           static_cast<int32_t>(ReadSlotField32(progress, 406)) * 100 + static_cast<int32_t>(ReadSlotField32(progress, 407));
}

void PlayerRecord::SetField410And411(uint8_t* progress, uint32_t value410, uint32_t value411) {
    WriteSlotField32(progress, value410 & 3, 410);
    WriteSlotField32(progress, value411 & 31, 411);
}

int32_t PlayerRecord::CountField412Bits(const uint8_t* progress, int32_t index) {
    return index >= 0 && index <= 2 ? std::popcount(ReadSlotField32(progress, 412 + static_cast<size_t>(index))) : 0;
}

bool PlayerRecord::AreField415To417Zero(const uint8_t* progress) {
    return ReadSlotField32(progress, 415) == 0 && ReadSlotField32(progress, 416) == 0 &&
           ReadSlotField32(progress, 417) == 0;
}

// --- Trits and the counter -------------------------------------------------------------------------------------

uint8_t PlayerRecord::GetTrit(const uint8_t* progress, uint32_t n) {
    return TritArray::Get(progress + kTritsAt, n);
}

bool PlayerRecord::HasTrit(const uint8_t* progress, uint32_t n) {
    return GetTrit(progress, n) != 0;
}

void PlayerRecord::SetTrit(uint8_t* progress, uint32_t n, uint8_t value) {
    TritArray::Set(progress + kTritsAt, n, value);
}

uint8_t PlayerRecord::GetCounter(const uint8_t* progress) {
    return progress[kCountersAt + static_cast<uint32_t>(CurrentSlot())];
}

void PlayerRecord::AddCounter(uint8_t* progress, int32_t delta) {
    uint8_t& counter = progress[kCountersAt + static_cast<uint32_t>(CurrentSlot())];
    counter = static_cast<uint8_t>(std::clamp(counter + delta, 0, static_cast<int32_t>(kCounterLimit)));
}

} // namespace Vantor::Velk
