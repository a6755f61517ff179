#include "engine/graphics/LightRecord.h"

#include <cstring>

namespace Vantor {

void LightRecord::ResetToDefaults() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    point[3] = 1.0f;
    direction[1] = -1.0f;
    for (float& channel : colour) {
        channel = 1.0f;
    }
    id = -1;
    factor = 1.0f;
}

LightPool::LightPool() {
    m_block = Allocate(kBlockBytes, 16, 0, -1, 0);
    if (m_block == nullptr) {
        m_capacity = 0;
        return;
    }
    m_records = static_cast<LightRecord*>(m_block);
    m_free = reinterpret_cast<LightRecord**>(static_cast<uint8_t*>(m_block) + kCapacity * sizeof(LightRecord));
    for (uint32_t i = 0; i < kCapacity; ++i) {
        m_records[i].ResetToDefaults();
        m_free[i] = &m_records[i];
    }
}

LightPool::~LightPool() {
    Free(m_block);
}

LightRecord* LightPool::Take() {
    if (m_inUse >= m_capacity) {
        return nullptr;
    }
    LightRecord* record = m_free[m_inUse];
    m_free[m_inUse] = nullptr;
    ++m_inUse;
    record->previous = m_last;
    record->next = nullptr;
    if (m_last != nullptr) {
        m_last->next = record;
    } else {
        m_first = record;
    }
    m_last = record;
    return record;
}

void LightPool::Return(LightRecord* record) {
    if (record == nullptr || m_inUse == 0 || record < m_records || record >= m_records + m_capacity) {
        return;
    }
    if (record->previous != nullptr) {
        record->previous->next = record->next;
    } else {
        m_first = record->next;
    }
    if (record->next != nullptr) {
        record->next->previous = record->previous;
    } else {
        m_last = record->previous;
    }
    record->ResetToDefaults();
    --m_inUse;
    m_free[m_inUse] = record;
}

} // namespace Vantor
