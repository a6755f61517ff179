#include "game/data/PlayerPossessions.h"

#include <cstring>

#include "game/data/AccessoryTables.h"

#include <algorithm>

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

int32_t PlayerPossessions::GetItemCount(int32_t id) const {
    auto found = items.find(id);
    return found != items.end() ? found->second : 0;
}

int32_t PlayerPossessions::AddItems(int32_t id, int32_t n) {
    int64_t count = static_cast<int64_t>(GetItemCount(id)) + n;
    count = std::clamp<int64_t>(count, 0, INT32_MAX);
    items[id] = static_cast<int32_t>(count);
    changed = true;
    return static_cast<int32_t>(count);
}

int32_t GetAccessoryCount(int32_t accessoryId) {
    const PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    if (possessions == nullptr) {
        return 0;
    }
    auto found = possessions->accessories.find(accessoryId);
    return found != possessions->accessories.end() ? found->second.count : 0;
}

void AddAccessory(int32_t accessoryId) {
    PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    if (possessions == nullptr) {
        return;
    }
    const AccessoryTableRecord* record = FindAccessoryRecord(accessoryId);
    int32_t limit = record != nullptr ? record->ownLimit : PlayerPossessions::kDefaultAccessoryLimit;
    AccessoryEntry& entry = possessions->accessories[accessoryId];
    if (entry.order < 0) {
        entry.order = possessions->nextAccessoryOrder++;
    }
    entry.count = std::min(entry.count + 1, std::max(limit, entry.count));
    possessions->changed = true;
}

bool IsCardRegistered(int32_t cardId) {
    const PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    return possessions != nullptr && possessions->cards.count(cardId) != 0;
}

int32_t RegisterCard(int32_t cardId) {
    PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    if (possessions == nullptr) {
        return -1;
    }
    auto found = possessions->cards.find(cardId);
    if (found != possessions->cards.end()) {
        return found->second.number;
    }
    int32_t number = possessions->nextCardNumber++;
    possessions->cards[cardId] = RegisteredCard{number, 1};
    possessions->changed = true;
    return number;
}

} // namespace Vantor::Velk
