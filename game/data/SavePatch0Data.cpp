#include "game/data/SavePatch0Data.h"

#include "game/data/CreationData.h"

namespace Vantor::Velk {

void SavePatch0Data::Deserialize(const uint8_t* bytes, uint32_t length) {
    m_image.CopyIn(bytes, length);
    if (m_image.Get<int32_t>(0) == 1) {
        m_image.Fill(kBitSetB, kSize - kBitSetB, 0);
        m_image.Set<int32_t>(0, kVersion);
    }
}

void SavePatch0Data::Reset() {
    m_image.Zero();
    m_image.Set<int32_t>(0, kVersion);
    for (int32_t n = 0; n < static_cast<int32_t>(kBgmEntryCount); ++n) {
        SetBgmEntry(n, BgmSceneEntry{});
    }
}

BgmSceneEntry SavePatch0Data::GetBgmEntry(int32_t n) const {
    if (n < 0 || n >= static_cast<int32_t>(kBgmEntryCount)) {
        return {};
    }
    const size_t at = kBgmEntries + static_cast<size_t>(n) * kBgmEntrySize;
    return BgmSceneEntry{m_image.Get<int32_t>(at), m_image.Get<int32_t>(at + 4), m_image.Get<uint8_t>(at + 8)};
}

void SavePatch0Data::SetBgmEntry(int32_t n, const BgmSceneEntry& entry) {
    if (n < 0 || n >= static_cast<int32_t>(kBgmEntryCount)) {
        return;
    }
    const size_t at = kBgmEntries + static_cast<size_t>(n) * kBgmEntrySize;
    m_image.Fill(at, kBgmEntrySize, 0);
    m_image.Set<int32_t>(at, entry.kind);
    m_image.Set<int32_t>(at + 4, entry.cue);
    m_image.Set<uint8_t>(at + 8, entry.flags);
}

bool SavePatch0Data::GetEntryFlag(int32_t n) const {
    if (n < 0 || n >= static_cast<int32_t>(kBgmEntryCount)) {
        return false;
    }
    if (n == 9 || n == 10) {
        const CreationData* creation = CreationData::GetInstance();
        return creation != nullptr && creation->mode == (n == 9 ? 1 : 2);
    }
    return (GetBgmEntry(n).flags & 1u) != 0;
}

bool SavePatch0Data::TestBitSetA(uint32_t n) const {
    if (n > 127) {
        return true;
    }
    return ((m_image.Get<uint8_t>(kBitSetA + n / 8) >> (n % 8)) & 1u) != 0;
}

void SavePatch0Data::SetBitSetB(int32_t n) {
    if (n < 0 || n >= 256) {
        return;
    }
    const size_t at = kBitSetB + static_cast<size_t>(n) / 8;
    m_image.Set<uint8_t>(at, static_cast<uint8_t>(m_image.Get<uint8_t>(at) | (1u << (n % 8))));
}

bool SavePatch0Data::TestBitSetB(int32_t n) const {
    if (n < 0 || n >= 256) {
        return false;
    }
    return ((m_image.Get<uint8_t>(kBitSetB + static_cast<size_t>(n) / 8) >> (n % 8)) & 1u) != 0;
}

int32_t GetPairedEntryIndex(int32_t n) {
    switch (n) {
    case 3: return 4;
    case 4: return 3;
    case 5: return 6;
    case 6: return 5;
    case 7: return 8;
    case 8: return 7;
    case 9: return 10;
    case 10: return 9;
    default: return -1;
    }
}

} // namespace Vantor::Velk
