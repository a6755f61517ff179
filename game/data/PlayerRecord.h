#pragma once
// The player record as the play-data front and the titles read it: the licence word of each avatar
// slot in the arcade save block (race in bits 2-5, level in bits 6-12) and the number of avatar slots
// the game allows. Without the arcade block every read
// answers 0 or false and every write does nothing. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class PlayerRecord {
public:
    static constexpr int32_t kAvatarSlotCount = 4;

    // The number of avatar slots the game allows (4).
    static int32_t AvatarSlotCount();
    // The 64-bit licence word of a slot (0..3); 0 outside or without the block.
    static uint64_t GetSlotWord(int32_t slot);
    static void SetSlotWord(int32_t slot, uint64_t word);
    // Race (bits 2-5) and level (bits 6-12) of a slot's licence word.
    static int32_t GetSlotRace(int32_t slot);
    static int32_t GetSlotLevel(int32_t slot);
    // Clears a slot's licence word.
    static void ClearAvatarSlot(int32_t slot);
    // The progress state of a growth entry for the current avatar: 0 while its flag is clear, 1 once it
    // is set, 2 when complete. The growth flags and levels are not read here yet: every entry is 0.
    static int32_t GetProgressState(int32_t entry);

    // The seven collectible flags (k = 0..6) of the current avatar slot: the 7-bit field 0 of the slot's
    // progress block in the arcade block (blocks of 460 bytes from progress-record byte 3,172; the field's
    // first stored bit is the value's bit 6). The current slot is the play data's current avatar slot
    // (0 without the play data). False for k outside 0..6 or without the arcade block.
    static bool TestSlotFlag(int32_t k);
    // Sets (on) or clears collectible flag k of the current avatar slot; nothing for k outside 0..6
    // or without the arcade block.
    static void SetSlotFlag(int32_t k, bool on);
};

} // namespace Vantor::Velk
