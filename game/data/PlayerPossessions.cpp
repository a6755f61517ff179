#include "game/data/PlayerPossessions.h"

#include <cstring>

#include "game/data/AccessoryTables.h"
#include "game/data/CardDatabase.h"
#include "game/data/SavePlayData.h"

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

namespace {

// The combined accessory index of an id, or -1 (also without tables).
int32_t PossessionAccessoryIndex(int32_t accessoryId) {
    const AccessoryTables* tables = AccessoryTables::GetInstance();
    return tables != nullptr ? tables->FindIndexById(accessoryId) : -1;
}

// The card database index of a card id, or -1 (also without a database).
int32_t PossessionCardIndex(int32_t cardId) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr ? database->FindIndexById(cardId) : -1;
}

} // namespace

int32_t GetAccessoryCount(int32_t accessoryId) {
    const SavePlayData* save = SavePlayData::GetInstance();
    const int32_t index = PossessionAccessoryIndex(accessoryId);
    return save != nullptr && index >= 0 ? save->GetItem(index).count : 0;
}

void AddAccessory(int32_t accessoryId) {
    SavePlayData* save = SavePlayData::GetInstance();
    const int32_t index = PossessionAccessoryIndex(accessoryId);
    const AccessoryTableRecord* record = FindAccessoryRecord(accessoryId);
    if (save == nullptr || index < 0 || record == nullptr) {
        return;
    }
    const ItemOrderEntry entry = save->GetItem(index);
    int16_t order = save->GetItemOrder(index);
    if (order < 0) {
        save->RebuildItemOrder();
        order = static_cast<int16_t>(save->NextItemNumber());
    }
    const int32_t count = std::min<int32_t>(entry.count + 1, std::max<int32_t>(record->ownLimit, entry.count));
    save->SetItem(index, order, static_cast<uint16_t>(count), entry.count == 0 ? 1 : entry.mark);
    if (PlayerPossessions* possessions = PlayerPossessions::GetInstance()) {
        possessions->changed = true;
    }
}

bool IsCardRegistered(int32_t cardId) {
    const SavePlayData* save = SavePlayData::GetInstance();
    const int32_t index = PossessionCardIndex(cardId);
    return save != nullptr && index >= 0 && save->GetCardOrder(index) >= 0;
}

int32_t RegisterCard(int32_t cardId) {
    SavePlayData* save = SavePlayData::GetInstance();
    const int32_t index = PossessionCardIndex(cardId);
    if (save == nullptr || index < 0) {
        return -1;
    }
    const int16_t order = save->GetCardOrder(index);
    if (order >= 0) {
        return order;
    }
    save->RebuildCardOrder();
    const int32_t number = save->NextCardNumber();
    save->SetCardOrder(index, static_cast<int16_t>(number));
    save->SetCardMark(index, 1);
    if (PlayerPossessions* possessions = PlayerPossessions::GetInstance()) {
        possessions->changed = true;
    }
    return number;
}

} // namespace Vantor::Velk
