#include "game/data/AvatarSlotTransfer.h"

#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "game/data/PlayerRecord.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr uint64_t kRecordAlignment = 16;
constexpr int32_t kLoadDone = 0;
constexpr int32_t kLoadTooNew = 4;
constexpr int32_t kLoadRefused = 6;

} // namespace

AvatarSlotTransfer::AvatarSlotTransfer(int32_t slot) : m_slot(slot) {
    m_record = static_cast<uint8_t*>(Vantor::Allocate(PlayerRecord::kProgressSize, kRecordAlignment, 0, -1, 0));
    if (m_record != nullptr) {
        std::memset(m_record, 0, PlayerRecord::kProgressSize);
    }
}

AvatarSlotTransfer::~AvatarSlotTransfer() {
    Vantor::Free(m_record);
}

int32_t AvatarSlotTransfer::LoadRecord(const uint8_t* source, uint32_t length) {
    if (m_record == nullptr) {
        LogPrint("PlayerRecord", "avatar slot %d: no record to load into", m_slot);
        return kLoadRefused;
    }
    if (source == nullptr || length > PlayerRecord::kProgressSize || !PlayerRecord::IsProgressRecordValid(source, length)) {
        return kLoadRefused;
    }
    PlayerRecord::UpgradeProgressRecord(source, length, m_record);
    if (PlayerRecord::IsRecordTooNew(m_record)) {
        return kLoadTooNew;
    }
    return PlayerRecord::CheckProgressValues(m_record) ? kLoadDone : kLoadRefused;
}

} // namespace Vantor::Velk
