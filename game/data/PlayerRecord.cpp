#include "game/data/PlayerRecord.h"

#include "game/data/SaveArcadeData.h"
#include "game/data/SavePlayData.h"

namespace Vantor::Velk {

namespace {

constexpr size_t kPlayerRecordSlotWords = 17;
constexpr size_t kPlayerRecordSlotWordSize = 8;

bool PlayerRecordSlotValid(int32_t slot) {
    return slot >= 0 && slot < PlayerRecord::kAvatarSlotCount;
}

size_t PlayerRecordSlotOffset(int32_t slot) {
    return kPlayerRecordSlotWords + static_cast<size_t>(slot) * kPlayerRecordSlotWordSize;
}

// The progress record follows the format byte and the 337-byte licence record; the avatar slot blocks of
// its current layout lie 3,172 bytes into it, 460 bytes each.
constexpr size_t kPlayerRecordProgressAt = 338;
constexpr size_t kPlayerRecordSlotBlocksAt = kPlayerRecordProgressAt + 3172;
constexpr size_t kPlayerRecordSlotBlockSize = 460;
constexpr int32_t kPlayerRecordSlotFlagCount = 7;

// The image offset of the current avatar slot's progress block.
size_t PlayerRecordCurrentSlotBlock() {
    const SavePlayData* play = SavePlayData::GetInstance();
    const int32_t slot = play != nullptr ? play->CurrentAvatarSlot() : 0;
    return kPlayerRecordSlotBlocksAt + static_cast<size_t>(slot) * kPlayerRecordSlotBlockSize;
}

// Bit k of the 7-bit flag field is stored in bit 6 - k of the block's first byte.
uint8_t PlayerRecordSlotFlagMask(int32_t k) {
    return static_cast<uint8_t>(1u << (kPlayerRecordSlotFlagCount - 1 - k));
}

} // namespace

int32_t PlayerRecord::AvatarSlotCount() {
    return kAvatarSlotCount;
}

uint64_t PlayerRecord::GetSlotWord(int32_t slot) {
    const SaveArcadeData* block = SaveArcadeData::GetInstance();
    if (block == nullptr || !PlayerRecordSlotValid(slot)) {
        return 0;
    }
    return block->Image().Get<uint64_t>(PlayerRecordSlotOffset(slot));
}

void PlayerRecord::SetSlotWord(int32_t slot, uint64_t word) {
    SaveArcadeData* block = SaveArcadeData::GetInstance();
    if (block != nullptr && PlayerRecordSlotValid(slot)) {
        block->Image().Set<uint64_t>(PlayerRecordSlotOffset(slot), word);
    }
}

int32_t PlayerRecord::GetSlotRace(int32_t slot) {
    return static_cast<int32_t>((GetSlotWord(slot) >> 2) & 0xF);
}

int32_t PlayerRecord::GetSlotLevel(int32_t slot) {
    return static_cast<int32_t>((GetSlotWord(slot) >> 6) & 0x7F);
}

void PlayerRecord::ClearAvatarSlot(int32_t slot) {
    SetSlotWord(slot, 0);
}

int32_t PlayerRecord::GetProgressState(int32_t /*entry*/) {
    return 0;
}

bool PlayerRecord::TestSlotFlag(int32_t k) {
    const SaveArcadeData* block = SaveArcadeData::GetInstance();
    if (block == nullptr || k < 0 || k >= kPlayerRecordSlotFlagCount) {
        return false;
    }
    return (block->Image().Get<uint8_t>(PlayerRecordCurrentSlotBlock()) & PlayerRecordSlotFlagMask(k)) != 0;
}

void PlayerRecord::SetSlotFlag(int32_t k, bool on) {
    SaveArcadeData* block = SaveArcadeData::GetInstance();
    if (block == nullptr || k < 0 || k >= kPlayerRecordSlotFlagCount) {
        return;
    }
    const size_t at = PlayerRecordCurrentSlotBlock();
    const uint8_t bits = block->Image().Get<uint8_t>(at);
    const uint8_t mask = PlayerRecordSlotFlagMask(k);
    block->Image().Set<uint8_t>(at, on ? static_cast<uint8_t>(bits | mask) : static_cast<uint8_t>(bits & ~mask));
}

} // namespace Vantor::Velk
