// Conversions of the licence and progress records from one layout generation to the next, and the
// acceptance checks that follow an upgrade.

#include "game/data/PlayerRecord.h"

#include "game/data/PlayerRecordLayout.h"
#include "game/data/BitField.h"
#include "game/data/PlayDataFront.h"
#include "game/data/TritArray.h"
#include "game/resource/NameCodes.h"
#include "game/spine/HardwareSettings.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Vantor::Velk {

namespace {

using namespace RecordLayout;

// One bit block of a record layout.
class Fields {
public:
    Fields(const FieldTable& table, uint8_t* block, uint32_t length) : m_table(table), m_block(block), m_length(length) {}
    uint32_t Get(size_t n) const { return ReadTableField(m_table, m_block, m_length, n); }
    void Set(size_t n, uint32_t value) { WriteTableField(m_table, m_block, m_length, n, value); }

private:
    const FieldTable& m_table;
    uint8_t* m_block;
    uint32_t m_length;
};

Fields ConstFields(const FieldTable& table, const uint8_t* block, uint32_t length) {
    return Fields(table, const_cast<uint8_t*>(block), length);
}

constexpr uint32_t kSlotWordKeptBits = 0x7FFF; // bits 0..14
constexpr uint8_t kNameCodeLimit = 84;

uint32_t Min(uint32_t value, uint32_t cap) {
    return std::min(value, cap);
}

uint32_t EqualsOne(uint32_t value) {
    return value == 1 ? 1 : 0;
}

uint32_t NonZero(uint32_t value) {
    return value != 0 ? 1 : 0;
}

// 3 for 0..2, the value for 3..5, 5 above.
uint32_t Within3To5(uint32_t value) {
    return std::clamp<uint32_t>(value, 3, 5);
}

uint32_t BelowThreeElseOne(uint32_t value) {
    return value < 3 ? value : 1;
}

// Field 0 of the new layout: the old value, or the fallback from the old record's byte 216 when it is 0.
uint32_t SeedOrFallback(uint32_t seed, const uint8_t* old) {
    if (seed != 0) {
        return seed;
    }
    const uint32_t w = Load<uint32_t>(old, kCarriedAt);
    return w + (w & 0xFF) * 65536u;
}

// The eighteen entries with their last two bytes cleared, and bytes 216..267.
void CopyEntriesAndCarried(uint8_t* working, const uint8_t* old) {
    for (uint32_t i = 0; i < kEntryCount; ++i) {
        const uint32_t at = kEntriesAt + kEntrySize * i;
        std::memcpy(working + at, old + at, kEntrySize - 2);
        working[at + 6] = 0;
        working[at + 7] = 0;
    }
    std::memcpy(working + kCarriedAt, old + kCarriedAt, kCarriedBytes);
}

// Resets a licence record of the given size and table: zeros, version 1, field 10 := 1.
void ResetLicense(uint8_t* working, uint32_t size, const FieldTable& table, uint32_t blockAt, uint32_t blockSize) {
    std::memset(working, 0, size);
    PlayerRecord::SetVersion(working, 1);
    WriteTableField(table, working + blockAt, blockSize, 10, 1);
}

// Stores the five name codes of fields first..first + 4 as a name text when the first is non-zero.
template <class From, class Store> void StoreNameText(const From& fields, size_t first, Store store) {
    uint8_t codes[5];
    for (size_t i = 0; i < 5; ++i) {
        codes[i] = static_cast<uint8_t>(fields.Get(first + i));
    }
    if (codes[0] == 0) {
        return;
    }
    std::string text;
    NameCodes::ToText(codes, &text);
    store(text);
}

// Fields 0..22 and 24..35 as the progress converters into layouts 5 and 9 copy them, then 36..409.
template <class From, class To> void CopyProgressFields0To409(const From& from, To& to) {
    for (size_t n = 0; n <= 22; ++n) {
        to.Set(n, from.Get(n));
    }
    to.Set(23, Min(from.Get(23), 63));
    for (size_t n = 25; n <= 29; ++n) {
        to.Set(n, Within3To5(from.Get(n)));
    }
    to.Set(30, Min(from.Get(30), 5));
    for (size_t n = 31; n <= 35; ++n) {
        to.Set(n, from.Get(n));
    }
    for (size_t n = 36; n <= 385; ++n) {
        to.Set(n, Min(from.Get(n), 500));
    }
    for (size_t n = 386; n <= 393; ++n) {
        to.Set(n, Min(from.Get(n), 100));
    }
    for (size_t n = 394; n <= 403; ++n) {
        to.Set(n, Min(from.Get(n), 2));
    }
    to.Set(404, Min(from.Get(404), 9999));
    for (size_t n = 405; n <= 407; ++n) {
        to.Set(n, from.Get(n));
    }
    to.Set(408, Min(from.Get(408), 999));
    to.Set(409, EqualsOne(from.Get(409)));
    to.Set(24, from.Get(24));
}

// Fields 13..26 as the licence converters into layouts 5 and 9 copy them (same numbers both sides).
void CopyLicenseFields13To26(const Fields& from, Fields& to) {
    to.Set(13, from.Get(13));
    to.Set(14, Min(from.Get(14), 63));
    to.Set(15, Min(from.Get(15), 10));
    to.Set(16, BelowThreeElseOne(from.Get(16)));
    to.Set(17, from.Get(17));
    to.Set(18, NonZero(from.Get(18)));
    to.Set(19, NonZero(from.Get(19)));
    to.Set(20, Min(from.Get(20), 15));
    to.Set(21, from.Get(21));
    to.Set(22, from.Get(22));
    to.Set(23, NonZero(from.Get(23)));
    to.Set(24, NonZero(from.Get(24)));
    to.Set(26, from.Get(26));
}

// The progress reset of layouts 5 and 9: zeros, version 1, slot-0 fields 415, 416 := 50, 417 := 0.
void ResetSlottedProgress(uint8_t* working, uint32_t size, const FieldTable& table, uint32_t blocksAt) {
    std::memset(working, 0, size);
    PlayerRecord::SetVersion(working, 1);
    Fields shared(table, working + blocksAt, kSlotBlockSize);
    shared.Set(415, 50);
    shared.Set(416, 50);
    shared.Set(417, 0);
}

uint32_t SlotBlockAt(uint32_t blocksAt, size_t n, int32_t slot) {
    return blocksAt + (n >= 386 ? 0 : static_cast<uint32_t>(slot) * kSlotBlockSize);
}

// Field access of a slotted layout where fields below 386 use the given slot's block, the others slot 0's.
class SlotFields {
public:
    SlotFields(const FieldTable& table, uint8_t* record, uint32_t blocksAt, int32_t slot)
        : m_table(table), m_record(record), m_blocksAt(blocksAt), m_slot(slot) {}
    uint32_t Get(size_t n) const {
        return ReadTableField(m_table, m_record + SlotBlockAt(m_blocksAt, n, m_slot), kSlotBlockSize, n);
    }
    void Set(size_t n, uint32_t value) {
        WriteTableField(m_table, m_record + SlotBlockAt(m_blocksAt, n, m_slot), kSlotBlockSize, n, value);
    }

private:
    const FieldTable& m_table;
    uint8_t* m_record;
    uint32_t m_blocksAt;
    int32_t m_slot;
};

} // namespace

// --- Licence ----------------------------------------------------------------------------------------------------

void PlayerRecord::ConvertLicense2To3(uint8_t* working, const uint8_t* old) {
    ResetLicense(working, 300, LicenseFieldsV3(), kLicenseV1BlockAt, kLicenseSmallBlockSize);
    std::memcpy(working, old, kHeaderBytes);
    std::memcpy(working + 12, old + 8, 60);
    CopyEntriesAndCarried(working, old);

    const Fields from = ConstFields(LicenseFieldsV1(), old + kLicenseV1BlockAt, kLicenseSmallBlockSize);
    Fields to(LicenseFieldsV3(), working + kLicenseV1BlockAt, kLicenseSmallBlockSize);
    to.Set(0, SeedOrFallback(from.Get(30), old));
    for (size_t n = 1; n <= 11; ++n) {
        to.Set(n, from.Get(n - 1));
    }
    to.Set(12, EqualsOne(from.Get(27)));
    to.Set(13, from.Get(28));
    to.Set(14, Min(from.Get(11), 63));
    to.Set(15, Min(from.Get(12), 10));
    to.Set(16, BelowThreeElseOne(from.Get(13)));
    to.Set(17, from.Get(14));
    to.Set(18, EqualsOne(from.Get(15)));
    to.Set(19, EqualsOne(from.Get(16)));
    to.Set(20, Min(from.Get(17), 15));
    to.Set(23, EqualsOne(from.Get(21)));
    to.Set(24, EqualsOne(from.Get(23)));
    to.Set(26, from.Get(25));
}

void PlayerRecord::ConvertLicense4To5(uint8_t* working, const uint8_t* old) {
    ResetLicense(working, 321, LicenseFieldsV5(), kLicenseBlockAt, kLicenseSmallBlockSize);
    std::memcpy(working, old, kHeaderBytes);
    std::memcpy(working + 12, old + 12, 60);
    CopyEntriesAndCarried(working, old);

    const Fields from = ConstFields(LicenseFieldsV3(), old + kLicenseV1BlockAt, kLicenseSmallBlockSize);
    Fields to(LicenseFieldsV5(), working + kLicenseBlockAt, kLicenseSmallBlockSize);
    to.Set(0, SeedOrFallback(from.Get(0), old));
    for (size_t n = 1; n <= 11; ++n) {
        to.Set(n, from.Get(n));
    }
    to.Set(12, EqualsOne(from.Get(12)));
    CopyLicenseFields13To26(from, to);
    to.Set(28, NonZero(from.Get(28)));
    to.Set(29, NonZero(from.Get(29)));
}

void PlayerRecord::ConvertLicense8To9(uint8_t* working, const uint8_t* old) {
    ResetLicenseRecord(working);
    std::memcpy(working, old, kHeaderBytes);
    std::memcpy(working + 12, old + 12, 4);
    for (int32_t slot = 0; slot < static_cast<int32_t>(kSlotEntries); ++slot) {
        SetSlotWord(working, slot, GetSlotWord(old, slot) & kSlotWordKeptBits);
        SetSlotValue(working, slot, GetSlotValue(old, slot));
    }
    CopyEntriesAndCarried(working, old);

    const Fields from = ConstFields(LicenseFieldsV5(), old + kLicenseBlockAt, kLicenseSmallBlockSize);
    Fields to(LicenseFieldsV9(), working + kLicenseBlockAt, kLicenseBlockSize);
    to.Set(0, SeedOrFallback(from.Get(0), old));
    for (size_t n = 1; n <= 5; ++n) {
        to.Set(n, from.Get(n));
    }
    StoreNameText(from, 1, [](const std::string& text) { PlayDataFront::SetPlayerName(text); });
    for (size_t n = 7; n <= 11; ++n) {
        to.Set(n, from.Get(n));
    }
    to.Set(6, GetAgeToday(working));
    to.Set(12, NonZero(from.Get(12)));
    CopyLicenseFields13To26(from, to);
    to.Set(29, NonZero(from.Get(28)));
    to.Set(30, NonZero(from.Get(29)));
    to.Set(31, from.Get(30));
    to.Set(32, from.Get(31));
    to.Set(33, from.Get(32));
    to.Set(34, from.Get(33));
    to.Set(35, NonZero(from.Get(34)));
    to.Set(36, from.Get(35) & 3);
    to.Set(37, NonZero(from.Get(36)));
}

// --- Progress ---------------------------------------------------------------------------------------------------

void PlayerRecord::ConvertProgress2To3(uint8_t* working, const uint8_t* old) {
    std::memset(working, 0, 1082);
    SetVersion(working, 1);
    std::memcpy(working, old, kHeaderBytes);
    for (uint32_t n = 0; n < TritArray::kCount; ++n) {
        TritArray::Set(working + 12, n, TritArray::Get(old + 8, n));
    }
    std::memcpy(working + 162, old + 158, kMissionFlagBytes);
    std::memcpy(working + 194, old + 192, kSlotEntriesBytes);
    working[594] = static_cast<uint8_t>(Min(old[592], kCounterLimit));

    const Fields from = ConstFields(ProgressFieldsV1(), old + 593, 432);
    Fields to(ProgressFieldsV3(), working + 622, kSlotBlockSize);
    for (size_t n = 0; n <= 22; ++n) {
        to.Set(n, from.Get(n));
    }
    to.Set(23, Min(from.Get(396), 63));
    for (size_t i = 0; i < 5; ++i) {
        to.Set(25 + i, Within3To5(from.Get(23 + i)));
    }
    to.Set(30, Min(from.Get(383), 5));
    for (size_t i = 0; i < 5; ++i) {
        to.Set(31 + i, from.Get(28 + i));
    }
    for (size_t i = 0; i < 350; ++i) {
        to.Set(36 + i, Min(from.Get(33 + i), 500));
    }
    to.Set(404, Min(from.Get(384), 9999));
    for (size_t i = 0; i < 3; ++i) {
        to.Set(405 + i, from.Get(385 + i));
    }
    to.Set(24, 0);
}

void PlayerRecord::ConvertProgress4To5(uint8_t* working, const uint8_t* old) {
    ResetSlottedProgress(working, 6242, ProgressFieldsV5(), kSlotBlocksAtV5);
    std::memcpy(working, old, kHeaderBytes);
    const int32_t slot = CurrentSlot();
    std::memcpy(working + 12, old + 12, TritArray::kBytes);
    std::memcpy(working + 162, old + 162, kMissionFlagBytes);
    std::memcpy(working + 194 + kSlotEntriesBytes * static_cast<uint32_t>(slot), old + 194, kSlotEntriesBytes);
    working[2994] = static_cast<uint8_t>(Min(old[594], kCounterLimit));
    std::memcpy(working + 2998, old + 598, kCollectionSetBytes);

    const Fields from = ConstFields(ProgressFieldsV3(), old + 622, kSlotBlockSize);
    SlotFields to(ProgressFieldsV5(), working, kSlotBlocksAtV5, slot);
    CopyProgressFields0To409(from, to);
    to.Set(420, 1);
}

void PlayerRecord::ConvertProgress8To9(uint8_t* working, const uint8_t* old) {
    ResetProgressRecord(working);
    std::memcpy(working, old, kHeaderBytes);
    const int32_t slot = CurrentSlot();
    std::memcpy(working + 12, old + 12, TritArray::kBytes);
    std::memcpy(working + 162, old + 162, kMissionFlagBytes);
    const uint32_t entries = 194 + kSlotEntriesBytes * static_cast<uint32_t>(slot);
    std::memcpy(working + entries, old + entries, kSlotEntriesBytes);
    working[2994 + slot] = static_cast<uint8_t>(Min(old[2994], kCounterLimit));
    std::memcpy(working + 3004 + kCollectionSetBytes * static_cast<uint32_t>(slot), old + 2998, kCollectionSetBytes);

    const SlotFields from(ProgressFieldsV5(), const_cast<uint8_t*>(old), kSlotBlocksAtV5, slot);
    SlotFields to(ProgressFieldsV9(), working, kSlotBlocksAt, slot);
    CopyProgressFields0To409(from, to);
    to.Set(410, from.Get(410) & 3);
    to.Set(411, from.Get(411) & 31);
    for (size_t n = 412; n <= 414; ++n) {
        to.Set(n, from.Get(n) & 7);
    }
    to.Set(415, Min(from.Get(415), 50));
    to.Set(416, Min(from.Get(416), 50));
    to.Set(417, Min(from.Get(417), 100));
    to.Set(418, from.Get(418));
    to.Set(419, from.Get(419));
    to.Set(420, 1);
    for (size_t n = 421; n <= 424; ++n) {
        to.Set(n, NonZero(from.Get(n)));
    }
    to.Set(425, from.Get(425));
    to.Set(426, from.Get(426));
    to.Set(427, NonZero(from.Get(427)));
    to.Set(428, NonZero(from.Get(428)));
    to.Set(429, 0);
    for (size_t n = 430; n <= 433; ++n) {
        to.Set(n, from.Get(n));
    }
    StoreNameText(from, 31, [](const std::string& text) { PlayDataFront::SetSlotName(text); });
}

// --- Checks -----------------------------------------------------------------------------------------------------

bool PlayerRecord::IsRecordTooNew(const uint8_t* record) {
    return GetRevision(record) > kRevisionFloor || GetVersion(record) > Hardware::GetSeries();
}

bool PlayerRecord::CheckLicenseValues(const uint8_t* license) {
    for (size_t n = 1; n <= 5; ++n) {
        if (ReadLicenseField32(license, n) >= kNameCodeLimit) {
            return false;
        }
    }
    const int32_t count = AvatarSlotCount();
    for (int32_t s = 0; s < static_cast<int32_t>(kSlotEntries); ++s) {
        const uint32_t word = GetSlotWord(license, s < count ? s : CurrentSlot());
        if ((word & 3) == 3 || (word >> 2 & 0xF) >= 8 || (word >> 6 & 0x7F) > 99) {
            return false;
        }
    }
    return true;
}

bool PlayerRecord::CheckProgressValues(const uint8_t* progress) {
    for (size_t n = 36; n <= 385; ++n) {
        if (ReadSlotField32(progress, n) > 500) {
            return false;
        }
    }
    return true;
}

} // namespace Vantor::Velk
