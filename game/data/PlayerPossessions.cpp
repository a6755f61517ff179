#include "game/data/PlayerPossessions.h"

#include <cstring>


namespace Vantor::Velk {

namespace {
PlayerPossessions* g_possessions = nullptr;
}

bool AddOnRewardBits::Test(int32_t n) const {
    if (n < 0 || n >= kBitCount) {
        return false;
    }
    return (m_bytes[static_cast<size_t>(n / 8)] >> (n % 8) & 1) != 0;
}

void AddOnRewardBits::Set(int32_t n) {
    if (n < 0 || n >= kBitCount) {
        return;
    }
    m_bytes[static_cast<size_t>(n / 8)] |= static_cast<uint8_t>(1u << (n % 8));
}

void AddOnRewardBits::SetBytes(const uint8_t* bytes, size_t count) {
    m_bytes.fill(0);
    std::memcpy(m_bytes.data(), bytes, count < m_bytes.size() ? count : m_bytes.size());
}

PlayerPossessions* PlayerPossessions::GetInstance() {
    return g_possessions;
}

void PlayerPossessions::SetInstance(PlayerPossessions* possessions) {
    g_possessions = possessions;
}

} // namespace Vantor::Velk
