#pragma once
// Byte offsets of the licence and progress record layouts (layout 9 unless named otherwise) and the
// little-endian value helpers the record code reads and writes them with.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Vantor::Velk::RecordLayout {

// Both records.
constexpr uint32_t kHeaderBytes = 8;
constexpr uint32_t kChecksumAt = 8;
constexpr uint32_t kChecksumBytes = 4;

// Licence record.
constexpr uint32_t kSlotEntriesAt = 16; // seven entries: slot word, slot value
constexpr uint32_t kSlotEntrySize = 8;
constexpr uint32_t kEntriesAt = 72; // eighteen 8-byte entries
constexpr uint32_t kEntryCount = 18;
constexpr uint32_t kEntrySize = 8;
constexpr uint32_t kCarriedAt = 216; // bytes 216..267, carried through every conversion
constexpr uint32_t kCarriedBytes = 52;
constexpr uint32_t kLicenseBlockAt = 289; // layouts 5 to 9
constexpr uint32_t kLicenseBlockSize = 48;
constexpr uint32_t kLicenseV1BlockAt = 268; // layouts 1 to 4
constexpr uint32_t kLicenseSmallBlockSize = 32;

// Progress record.
constexpr uint32_t kTritsAt = 12; // layouts 3 on (8 in layout 1)
constexpr uint32_t kMissionFlagsAt = 162;
constexpr uint32_t kMissionFlagBytes = 32;
constexpr uint32_t kSlotEntriesBlockAt = 194; // 25 entries of 16 bytes per slot
constexpr uint32_t kSlotEntriesBytes = 400;
constexpr uint32_t kCountersAt = 2994; // one per slot (one in layout 5)
constexpr uint32_t kCollectionSetsAt = 3004; // 24 bytes per slot
constexpr uint32_t kCollectionSetV5At = 2998;
constexpr uint32_t kCollectionSetBytes = 24;
constexpr uint32_t kSlotBlocksAt = 3172;
constexpr uint32_t kSlotBlocksAtV5 = 3022;
constexpr uint32_t kSlotBlockSize = 460;
constexpr size_t kFirstSharedField = 386; // fields from here on live in slot 0's block
constexpr uint8_t kCounterLimit = 250;

template <class T> T Load(const uint8_t* bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

template <class T> void Store(uint8_t* bytes, size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof(value));
}

} // namespace Vantor::Velk::RecordLayout
