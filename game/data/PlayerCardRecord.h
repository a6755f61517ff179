#pragma once
// The 704-byte card record of a player's arcade card (byte 1 its version, 0..35) and its migration to
// version 35: the byte order of the image is normalised once by the layout family of its version, then
// the version steps run one after the other, four of them moving the image to the next family's layout.
// Families D (versions 21-26) and E (27 and later) keep most values in a 672-bit field area from byte 12,
// least significant bit first. A migrated record converts into the version-1 image of the licence and
// progress records. The image is packed: every value is read and written through its byte offset.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

class CardDataHolder;

class PlayerCardRecord {
public:
    static constexpr uint32_t kSize = 704;
    static constexpr uint8_t kLatestVersion = 35;

    enum class Family { A, B, C, D, E };

    // The family of a version: A 0-6, B 7-16, C 17-20, D 21-26, E 27 and later.
    static Family FamilyOf(uint8_t version);
    // Converts the family's big-endian fields to host order and writes its "PLXN" marker; 0 when the
    // marker is already there (nothing changes), else 1.
    static int32_t Normalize(Family family, uint8_t* image);
    // Writes the family's "PLXN" marker without converting anything (a converted image is in host order).
    static void WriteMarker(Family family, uint8_t* image);

    // --- Field areas of families D and E ----------------------------------------------------------

    // Field n of the family D (85 fields) or E (111 fields) table; reads touch only the field's bits.
    static uint32_t ReadFieldD(const uint8_t* image, size_t n);
    static void WriteFieldD(uint8_t* image, size_t n, uint32_t value);
    static uint32_t ReadFieldE(const uint8_t* image, size_t n);
    static void WriteFieldE(uint8_t* image, size_t n, uint32_t value);
    // Bit position and width of a field (positions are the running sums of the widths).
    static uint32_t FieldPositionD(size_t n);
    static uint32_t FieldPositionE(size_t n);
    static uint32_t FieldCountD();
    static uint32_t FieldCountE();
    // Clears clear-state index n (family D below 600, family E below 750; others ignored).
    static void ClearStateD(uint8_t* image, uint32_t n);
    static void ClearStateE(uint8_t* image, uint32_t n);
    // The clear state of index n of a family E image (0 for indices of 750 and more).
    static uint8_t GetClearStateE(const uint8_t* image, uint32_t n);

    // Family D groups: flag group 1 (fields 16..19, 0..3), flag group 2 (fields 20, 78, 79, 80, 0..3),
    // stage (2 with field 26, 1 with 25, else 0), bonus flags (fields 45..49, 63..66, 0..8). A flag is
    // set when any bit of its field is. Arguments outside the range read false and write nothing.
    static bool GetFlagGroup1D(const uint8_t* image, int32_t index);
    static bool GetFlagGroup2D(const uint8_t* image, int32_t index);
    static int32_t GetStageD(const uint8_t* image);
    static bool GetBonusFlagD(const uint8_t* image, int32_t index);
    static void SetBonusFlagD(uint8_t* image, int32_t index, uint32_t value);
    // Sets (flag true) or clears the mask's bits of field 40; bits outside the field's four are ignored.
    static void SetField40BitD(uint8_t* image, uint32_t mask, bool flag);
    // Zeroes the fields that step 24 clears: 72, 73, 74, 75, 76, 81, 82, 77 and 83, in that order.
    static void ClearStep24FieldsD(uint8_t* image);

    // Family E groups: flag group 1 (fields 16..19, 0..3), flag group 2 (fields 20, 77, 78, 79, 110, 0..4),
    // stage (3 with field 103, 2 with 26, 1 with 25, else 0), bonus flags (fields 44..48, 62..65, 0..8).
    // Arguments outside the range read false and write nothing. Writes store the value's low bits.
    static bool GetFlagGroup1E(const uint8_t* image, int32_t index);
    static void SetFlagGroup1E(uint8_t* image, int32_t index, uint32_t value);
    static bool GetFlagGroup2E(const uint8_t* image, int32_t index);
    static void SetFlagGroup2E(uint8_t* image, int32_t index, uint32_t value);
    static int32_t GetStageE(const uint8_t* image);
    static void SetStageE(uint8_t* image, int32_t stage);
    static void SetBonusFlagE(uint8_t* image, int32_t index, uint32_t value);
    // Rank (field 49) := the value kept to 0..10, the limit of every class (field 50).
    static void SetRankE(uint8_t* image, int32_t rank);

    // --- Version steps and layout conversions --------------------------------------------------------

    // The step that starts at the image's version (v to v + 1). idText is the card holder's id text,
    // read by step 16.
    static void Step(uint8_t* image, const std::string& idText);
    // Layout conversions; old is a copy of the image before the step.
    static void ConvertAToB(uint8_t* image, const uint8_t* old);
    static void ConvertBToC(uint8_t* image, const uint8_t* old);
    static void ConvertCToD(uint8_t* image, const uint8_t* old);
    static void ConvertDToE(uint8_t* image, const uint8_t* old);

    // --- Migration driver (CardDataHolder's record) ----------------------------------------------------

    // Normalises and steps the holder's record to version 35 and sets its migrated flag. False (nothing
    // changed) when nothing is loaded or card byte 8 is not 0.
    static bool Migrate(CardDataHolder& holder);
    // True when the card holds no registered player: nothing loaded, an empty or "0" id text, or a first
    // name code of 0; false while the record is not migrated.
    static bool IsBlank(const CardDataHolder& holder);
    // Fills the 1,332-byte version-1 image (licence at 0, progress at 304) from a migrated card record.
    static void ConvertToArcadeData(uint8_t* image, const uint8_t* card);
};

} // namespace Vantor::Velk
