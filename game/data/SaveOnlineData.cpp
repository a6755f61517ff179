#include "game/data/SaveOnlineData.h"

#include "game/menu/stadium/LocalTimeValue.h"
#include "game/resource/MessageTable.h"

namespace Vantor::Velk {

void SaveOnlineData::Reset() {
    m_image.Zero();
    m_image.Set<uint8_t>(0, 1);
    m_image.Set<int32_t>(kRecordA + 4, 1);
    m_image.Set<int32_t>(kRecordA + 56, 1);
    m_image.Set<int32_t>(kRecordB + 48, -1);
    m_image.Set<int32_t>(kRecordB + 72, -1);
    for (size_t i = 0; i < kTimedEntryCount; ++i) {
        const size_t at = kTimedEntries + i * kTimedEntrySize;
        m_image.Set<int32_t>(at, -1);
        m_image.Set<int32_t>(at + 4, -1);
        m_image.Set<int64_t>(at + 8, 0);
    }
    for (size_t i = 0; i < 6; ++i) {
        m_image.Set<int64_t>(kTailValues + i * 8, -1);
    }
}

bool SaveOnlineData::AddTimedEntry(int32_t a, int32_t b) {
    if (a < 0 || b < 0) {
        return false;
    }
    for (size_t i = 0; i < kTimedEntryCount; ++i) {
        const size_t at = kTimedEntries + i * kTimedEntrySize;
        if (m_image.Get<int32_t>(at) < 0 || m_image.Get<int32_t>(at + 4) < 0) {
            m_image.Set<int32_t>(at, a);
            m_image.Set<int32_t>(at + 4, b);
            m_image.Set<int64_t>(at + 8, GetLocalTimeValue());
            return true;
        }
    }
    return false;
}

void SaveOnlineData::FillDefaultText() {
    const size_t text = kRecordA + kRecordText;
    const size_t flags = kRecordA + kRecordFlags;
    if (m_image.Get<uint8_t>(text) != 0 || (m_image.Get<uint32_t>(flags) & 1u) != 0) {
        return;
    }
    m_image.SetText(text, kRecordTextSize, MessageTable::GetInstance().GetTextByLabel("ONLINE_MSG_00043", 16));
    m_image.Set<uint32_t>(flags, m_image.Get<uint32_t>(flags) | 1u);
}

int32_t SaveOnlineData::GetTitleCount(int32_t index) const {
    if (index < 0 || index >= kTitleCountCount) {
        return 0;
    }
    return m_image.Get<int32_t>(kTitleCounts + static_cast<size_t>(index) * 4);
}

void SaveOnlineData::SetTitleCount(int32_t index, int32_t value) {
    if (index >= 0 && index < kTitleCountCount) {
        m_image.Set<int32_t>(kTitleCounts + static_cast<size_t>(index) * 4, value);
    }
}

} // namespace Vantor::Velk
