#include "game/data/PlayerRecord.h"

#include "game/data/SaveArcadeData.h"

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

} // namespace Vantor::Velk
