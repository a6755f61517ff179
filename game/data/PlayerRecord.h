#pragma once
// The player record: the licence record (the player's data, avatar slots and level) and the progress
// record (mission clear states, flag sets and one bit-packed block per avatar slot) that the arcade save
// block holds after its format byte. Each record starts with a 16-bit layout version and a 16-bit
// revision; four layout generations exist (versions 1-2, 3-4, 5-8, and 9 or more, version 0 read as 9).
//
// Every operation that takes a record works on the caller's bytes in the current layout unless its name
// says otherwise; records are read and written through offsets, never through struct casts. The
// operations without a record argument work on the arcade save block (nothing and 0 without one).
// Stateless apart from the records and the play data's current avatar slot. Main thread only.

#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

class FieldTable;

class PlayerRecord {
public:
    // --- Layouts ------------------------------------------------------------------------------------

    static constexpr uint32_t kLicenseSize = 337;
    static constexpr uint32_t kProgressSize = 6392;
    // The arcade image: format byte, licence record, progress record.
    static constexpr uint32_t kImageSize = 6730;
    static constexpr uint32_t kImageLicenseAt = 1;
    static constexpr uint32_t kImageProgressAt = kImageLicenseAt + kLicenseSize;
    // The version-1 image a card record converts into: a 304-byte licence and a 1,028-byte progress record.
    static constexpr uint32_t kV1LicenseSize = 304;
    static constexpr uint32_t kV1ProgressSize = 1028;
    static constexpr uint32_t kV1ImageSize = kV1LicenseSize + kV1ProgressSize;
    static constexpr uint32_t kSlotEntries = 7;
    static constexpr uint16_t kRevisionFloor = 24;

    // Record sizes by version: 304/1,028 (1-2), 300/1,082 (3-4), 321/6,242 (5-8), 337/6,392 (0, 9 on).
    static uint32_t LicenseSize(uint16_t version);
    static uint32_t ProgressSize(uint16_t version);
    static uint16_t GetVersion(const uint8_t* record);
    static void SetVersion(uint8_t* record, uint16_t version);
    static uint16_t GetRevision(const uint8_t* record);
    static void SetRevision(uint8_t* record, uint16_t revision);

    // --- Checksums and validity (PlayerRecordLayout.cpp) ------------------------------------------------

    // CRC-16/XMODEM of the first size bytes with bytes 8..11 taken as 0.
    static uint16_t ComputeChecksum(const uint8_t* record, uint32_t size);
    // Stores the checksum zero-extended into the 32-bit word at byte 8.
    static void StoreChecksum(uint8_t* record, uint32_t size);
    // The 32-bit word at byte 8 equals the zero-extended checksum.
    static bool IsChecksumValid(const uint8_t* record, uint32_t size);
    // Versions 1 and 2 are valid unchecked; others need their layout's size within length and a matching
    // checksum.
    static bool IsProgressRecordValid(const uint8_t* progress, uint32_t length);
    // The progress record directly behind a licence record: byte 304, 300, 321 or 337 by its version.
    static const uint8_t* FindProgressRecord(const uint8_t* license);
    // A licence record followed by its progress record, length bytes in all: the licence is checked
    // (versions 1-2 are not), then the progress record behind it. False when a checked size runs past
    // length.
    static bool IsRecordPairValid(const uint8_t* pair, uint32_t length);

    // --- Resets -------------------------------------------------------------------------------------

    // Layout 9: zeros, version 1, licence field 10 := 1.
    static void ResetLicenseRecord(uint8_t* license);
    // Layout 9: zeros, version 1, slot-0 fields 415, 416 := 50, 417 := 0.
    static void ResetProgressRecord(uint8_t* progress);
    // Both records of a 6,730-byte arcade image (the format byte is left to the save block).
    static void ResetImage(uint8_t* image);
    // The 1,332-byte version-1 image: zeros, both versions 1, licence (layout 1) field 9 := 1.
    static void ResetVersion1Image(uint8_t* image);

    // --- Avatar slots ----------------------------------------------------------------------------------

    // 4 from series version 2 on, else 3; read from the settings at every call.
    static int32_t AvatarSlotCount();
    // The play data's current avatar slot when below its slot count, else 0.
    static int32_t CurrentSlot();
    // Slot word (bits 0-1 selector, 2-5 race, 6-12 level, 13-14 kind) and slot value of entry 0..6;
    // 0 and nothing outside.
    static uint32_t GetSlotWord(const uint8_t* license, int32_t slot);
    static void SetSlotWord(uint8_t* license, int32_t slot, uint32_t word);
    static uint32_t GetSlotValue(const uint8_t* license, int32_t slot);
    static void SetSlotValue(uint8_t* license, int32_t slot, uint32_t value);
    // Bits 6-12 of a slot word; a negative slot or one not below AvatarSlotCount reads the current slot.
    static int32_t GetSlotLevel(const uint8_t* license, int32_t slot);
    // Slots among the first n (licence field 10), with the same substitution, whose value is non-zero.
    static int32_t CountUsedSlots(const uint8_t* license);
    // The slot with the greatest value among 0..AvatarSlotCount - 1, the earlier on ties.
    static int32_t GetLeadingSlot(const uint8_t* license);

    // The same on the arcade save block's licence record (slots 0..6).
    static uint32_t GetSlotWord(int32_t slot);
    static void SetSlotWord(int32_t slot, uint32_t word);
    static int32_t GetSlotRace(int32_t slot);
    static int32_t GetSlotLevel(int32_t slot);

    // Clears slot s (below the play data's slot count) of a progress record: switches the current slot to
    // s (recording the previous one), zeroes fields 0..385 of its block, its counter byte and its 192-bit
    // set, then switches back to the former current slot. The entries and the shared fields stay.
    static void ClearAvatarSlot(uint8_t* progress, int32_t slot);
    // ClearAvatarSlot on the arcade save block's progress record.
    static void ClearAvatarSlot(int32_t slot);

    // --- Licence fields, layout 9 (PlayerRecord.cpp) -----------------------------------------------------

    static uint8_t ReadLicenseField(const uint8_t* license, size_t n);
    static uint16_t ReadLicenseField16(const uint8_t* license, size_t n);
    static uint32_t ReadLicenseField32(const uint8_t* license, size_t n);
    static void WriteCommonField8(uint8_t* license, uint8_t value, size_t n);
    static void WriteLicenseField16(uint8_t* license, uint16_t value, size_t n);
    static void WriteCommonField(uint8_t* license, uint32_t value, size_t n);

    // Field 0, or w + (w & 0xFF) * 65536 with w the 32-bit value at byte 216 while it is 0.
    static uint32_t GetSeed(const uint8_t* license);
    // Two 7-bit values of the player that the card service requests carry: fields 45 and 46.
    static uint32_t GetValue7A(const uint8_t* license);
    static uint32_t GetValue7B(const uint8_t* license);
    // Field n read as a flag (non-zero).
    static bool TestLicenseFlag(const uint8_t* license, size_t n);
    // Fields 39 (low) and 40 (high) as one value.
    static uint64_t GetLicenseValue64(const uint8_t* license);
    // Field n written clamped to the field's largest value (fields 14 and 20).
    static void SetLicenseFieldClamped(uint8_t* license, size_t n, uint32_t value);
    // Field 36: bit 1 read; bit 0 or 1 set or cleared alone.
    static bool TestLicenseField36Bit1(const uint8_t* license);
    static void SetLicenseField36Bit(uint8_t* license, int32_t bit, bool on);
    // Field 38 := 1; field 44 gets bit 0 and keeps bit 1.
    static void SetLicenseField38(uint8_t* license);
    static void SetLicenseField44Bit0(uint8_t* license);
    // Today's age from fields 7, 8, 9 on 8-bit years (result modulo 256).
    static uint8_t GetAgeToday(const uint8_t* license);
    // The level of field 13's points by the card database's level thresholds (99 when none qualifies).
    static int32_t GetLevelFromPoints(const uint8_t* license);

    // --- Progress slot fields, layout 9 ---------------------------------------------------------------

    // Field n of the current slot's block (slot 0's for n of 386 and above).
    static uint8_t ReadSlotField(const uint8_t* progress, size_t n);
    static uint16_t ReadSlotField16(const uint8_t* progress, size_t n);
    static uint32_t ReadSlotField32(const uint8_t* progress, size_t n);
    static void WriteSlotField(uint8_t* progress, uint8_t value, size_t n);
    static void WriteSlotField16(uint8_t* progress, uint16_t value, size_t n);
    static void WriteSlotField32(uint8_t* progress, uint32_t value, size_t n);
    // The same for the layout 5-8 record (slot blocks from byte 3,022).
    static uint32_t ReadSlotFieldV5(const uint8_t* progress, size_t n);
    static void WriteSlotFieldV5(uint8_t* progress, uint32_t value, size_t n);
    // The block that holds field n of a layout-9 record and its slot.
    static uint8_t* SlotBlock(uint8_t* progress, size_t n);
    static const uint8_t* SlotBlock(const uint8_t* progress, size_t n);

    // The seven flags of field 0 (bit k of the value read; bit 0 the field's last stored bit).
    static bool TestSlotFlag(const uint8_t* progress, int32_t k);
    static void SetSlotFlag(uint8_t* progress, int32_t k, bool on);
    static void ClearSlotFlags(uint8_t* progress);
    // The same on the arcade save block's progress record; false and nothing for k outside 0..6.
    static bool TestSlotFlag(int32_t k);
    static void SetSlotFlag(int32_t k, bool on);
    static void ClearSlotFlags();

    // Technique column 0..2 (fields 1..3); other columns read 0 and write nothing.
    static uint8_t GetColumn(const uint8_t* progress, int32_t column);
    static void SetColumn(uint8_t* progress, int32_t column, uint8_t value);
    // Flags 11..16 by index 0..5.
    static uint32_t GetSlotFlagField(const uint8_t* progress, int32_t index);
    static void SetSlotFlagField(uint8_t* progress, int32_t index, uint32_t value);
    // Fields 25..29 by index 0..4, kept within 3..5 both ways.
    static uint8_t GetRanged(const uint8_t* progress, int32_t index);
    static void SetRanged(uint8_t* progress, int32_t index, uint8_t value);
    // Field 30, capped at 5 both ways.
    static uint8_t GetField30(const uint8_t* progress);
    static void SetField30(uint8_t* progress, uint8_t value);
    // Series-8 scores (fields 386..393) and the ten values 394..403; the index is clamped to the range.
    static uint8_t GetSeriesScore(const uint8_t* progress, int32_t index);
    static void SetSeriesScore(uint8_t* progress, int32_t index, uint8_t value);
    static int32_t GetSeriesScoreTotal(const uint8_t* progress);
    static uint8_t GetSeriesValue(const uint8_t* progress, int32_t index);
    static void SetSeriesValue(uint8_t* progress, int32_t index, uint8_t value);
    // (405 + 2016) * 10000 + 406 * 100 + 407.
    static int32_t GetSlotDate(const uint8_t* progress);
    // Fields 410 and 411 masked to 2 and 5 bits.
    static void SetField410And411(uint8_t* progress, uint32_t value410, uint32_t value411);
    // Set bits of field 412 + index (index 0..2; 0 outside).
    static int32_t CountField412Bits(const uint8_t* progress, int32_t index);
    // Fields 415..417 are all 0.
    static bool AreField415To417Zero(const uint8_t* progress);

    // --- Trits, flag sets and the counter ---------------------------------------------------------------

    static uint8_t GetTrit(const uint8_t* progress, uint32_t n);
    static bool HasTrit(const uint8_t* progress, uint32_t n);
    static void SetTrit(uint8_t* progress, uint32_t n, uint8_t value);
    // The current slot's counter byte, and a signed delta added clamped to 0..250.
    static uint8_t GetCounter(const uint8_t* progress);
    static void AddCounter(uint8_t* progress, int32_t delta);

    // --- Version converters and checks (PlayerRecordConverters.cpp) ----------------------------------------

    // Each builds the next layout in the working record (reset first) from a copy of the old bytes; the
    // output carries the old version.
    static void ConvertLicense2To3(uint8_t* working, const uint8_t* old);
    static void ConvertLicense4To5(uint8_t* working, const uint8_t* old);
    static void ConvertLicense8To9(uint8_t* working, const uint8_t* old);
    static void ConvertProgress2To3(uint8_t* working, const uint8_t* old);
    static void ConvertProgress4To5(uint8_t* working, const uint8_t* old);
    static void ConvertProgress8To9(uint8_t* working, const uint8_t* old);

    // Revision above 24 or version above the series version.
    static bool IsRecordTooNew(const uint8_t* record);
    // Name codes below 84; each of the seven slot entries (a slot not below AvatarSlotCount reads the
    // current slot) with a selector other than 3, a race below 8 and a level of at most 99.
    static bool CheckLicenseValues(const uint8_t* license);
    // The current slot's fields 36..385 are at most 500.
    static bool CheckProgressValues(const uint8_t* progress);

    // --- Series upgrade (PlayerRecordUpgrade.cpp) ----------------------------------------------------------

    // The records inside the arcade block; null without a player session or the block.
    static uint8_t* GetLicenseRecord();
    static uint8_t* GetProgressRecord();
    // Upgrade a record of length bytes to the series version and write the current layout (337 or 6,392
    // bytes) to destination. At most length bytes of the source are read, the rest counts as zeros.
    // False, destination untouched, for a null source or a zero length. Source and destination may be
    // the same record.
    static bool UpgradeLicenseRecord(const uint8_t* source, uint32_t length, uint8_t* destination);
    static bool UpgradeProgressRecord(const uint8_t* source, uint32_t length, uint8_t* destination);
    // The back-fill of a version 5 or 6 progress record from the card database's missions.
    static void BackFillProgress(uint8_t* progress);
};

} // namespace Vantor::Velk
