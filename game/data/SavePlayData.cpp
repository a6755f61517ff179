#include "game/data/SavePlayData.h"

#include "game/data/AccessoryTables.h"
#include "game/data/CardDatabase.h"
#include "game/data/CreationData.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/SaveDataLinks.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr size_t kPlayKeyedEntry = 8;
constexpr int32_t kPlaySettingsDefault = 100;
constexpr int32_t kFirstSpecialCardId = 65005;
constexpr int32_t kLastSpecialCardId = 65016;

bool IsSpecialCardIndex(int32_t index) {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return false;
    }
    const int32_t id = database->GetCardId(index);
    return id >= kFirstSpecialCardId && id <= kLastSpecialCardId;
}

bool IsSharedMarkCard(int32_t index) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr && !IsSpecialCardIndex(index) && database->IsAvatarCard(index);
}

} // namespace

void SavePlayData::ResetCollection() {
    for (int32_t i = 0; i < kCardCount; ++i) {
        m_image.Set<int16_t>(kCardOrder + static_cast<size_t>(i) * 2, -1);
    }
    m_image.Fill(kCardMarks, static_cast<size_t>(kCardCount), 1);
    for (int32_t i = 0; i < kItemCount; ++i) {
        SetItem(i, -1, 0, 1);
    }
    m_cardOrder.clear();
    m_itemOrder.clear();
    m_cardOrderDirty = true;
    m_itemOrderDirty = true;
}

void SavePlayData::Reset() {
    m_image.Zero();
    m_image.Set<uint8_t>(0, kFormatVersion);
    for (size_t i = 0; i < kTableACount; ++i) {
        m_image.Set<int32_t>(kTableA + i * kPlayKeyedEntry, -1);
    }
    m_image.Set<uint8_t>(kSlotCount, 1);
    ResetCollection();
    for (size_t i = 0; i < kListBCount; ++i) {
        m_image.Set<int32_t>(kListB + i * kPlayKeyedEntry, -1);
    }
    for (size_t i = 0; i < 3; ++i) {
        m_image.Set<int32_t>(kSmallTable + i * kPlayKeyedEntry, -1);
    }
    for (size_t i = 0; i < kTableCCount; ++i) {
        m_image.Set<int32_t>(kTableC + i * kPlayKeyedEntry, -1);
    }
    m_image.Set<int32_t>(kPlaySettings, kPlaySettingsDefault);
}

void SavePlayData::Deserialize(const uint8_t* bytes, uint32_t length) {
    m_image.CopyIn(bytes, length);
    Upgrade();
    RestoreToPlayData();
    if (SaveDataLinks* links = SaveDataLinks::Get()) {
        links->SetPlaySettingsValue(m_image.Get<int32_t>(kPlaySettings));
    }
}

void SavePlayData::Upgrade() {
    const uint8_t version = m_image.Get<uint8_t>(0);
    if (version < 14 || version > 17) {
        return;
    }
    auto dropItems = [this](int32_t first, int32_t count) {
        for (int32_t i = first; i + count < kItemCount; ++i) {
            const ItemOrderEntry next = GetItem(i + count);
            SetItem(i, GetItemOrder(i + count), next.count, next.mark);
        }
        for (int32_t i = kItemCount - count; i < kItemCount; ++i) {
            SetItem(i, -1, 0, 1);
        }
    };
    if (version <= 14) {
        dropItems(822, 11);
    }
    if (version <= 15) {
        dropItems(711, 1);
    }
    if (version <= 16) {
        dropItems(1786, 1);
    }
    dropItems(1957, 1);
    m_image.Set<uint8_t>(0, kFormatVersion);
}

void SavePlayData::StoreFromPlayData() {
    m_image.Set<uint8_t>(0, kFormatVersion);
    if (const PlayerPossessions* possessions = PlayerPossessions::GetInstance()) {
        m_image.Set<uint64_t>(kMoney, possessions->money);
        m_image.Set<int16_t>(kGashaPoints, static_cast<int16_t>(possessions->gashaPoints));
        auto item = possessions->items.begin();
        for (size_t i = 0; i < kTableACount; ++i) {
            const size_t at = kTableA + i * kPlayKeyedEntry;
            const bool filled = item != possessions->items.end();
            m_image.Set<int32_t>(at, filled ? item->first : -1);
            m_image.Set<int32_t>(at + 4, filled ? item->second : 0);
            if (filled) {
                ++item;
            }
        }
        std::memcpy(m_image.Data() + kRewardBits, possessions->addOnRewardBits.Bytes().data(), kRewardBitBytes);
    }
    if (const CreationData* creation = CreationData::GetInstance()) {
        for (size_t i = 0; i < kListBCount; ++i) {
            const size_t at = kListB + i * kPlayKeyedEntry;
            const bool filled = i < creation->ownedParts.size();
            m_image.Set<int32_t>(at, filled ? creation->ownedParts[i].id : -1);
            m_image.Set<uint16_t>(at + 4, filled ? creation->ownedParts[i].count : 0);
            m_image.Set<uint16_t>(at + 6, filled ? creation->ownedParts[i].isNew : 0);
        }
    }
    if (const PlayDataFront* front = PlayDataFront::GetInstance()) {
        auto flag = front->shopItemFlags.begin();
        for (size_t i = 0; i < kTableCCount; ++i) {
            const size_t at = kTableC + i * kPlayKeyedEntry;
            const bool filled = flag != front->shopItemFlags.end();
            m_image.Fill(at, kPlayKeyedEntry, 0);
            m_image.Set<int32_t>(at, filled ? flag->first : -1);
            m_image.Set<uint8_t>(at + 4, filled ? flag->second : 0);
            if (filled) {
                ++flag;
            }
        }
    }
}

void SavePlayData::RestoreToPlayData() {
    uint32_t money = m_image.Get<uint32_t>(kMoney);
    if (money > kMoneyLimit) {
        money = kMoneyLimit;
    }
    m_image.Set<uint64_t>(kMoney, money);
    if (PlayerPossessions* possessions = PlayerPossessions::GetInstance()) {
        possessions->money = money;
        const int16_t points = m_image.Get<int16_t>(kGashaPoints);
        possessions->gashaPoints = points > kGashaPointLimit ? kGashaPointLimit : points;
        possessions->items.clear();
        for (size_t i = 0; i < kTableACount; ++i) {
            const size_t at = kTableA + i * kPlayKeyedEntry;
            const int32_t key = m_image.Get<int32_t>(at);
            if (key >= 0) {
                possessions->items[key] = m_image.Get<int32_t>(at + 4);
            }
        }
        possessions->addOnRewardBits.SetBytes(m_image.Data() + kRewardBits, kRewardBitBytes);
    }
    if (m_image.Get<uint8_t>(kSlotCount) == 0) {
        m_image.Set<uint8_t>(kSlotCount, 1);
    }
    if (CreationData* creation = CreationData::GetInstance()) {
        creation->ownedParts.clear();
        for (size_t i = 0; i < kListBCount; ++i) {
            const size_t at = kListB + i * kPlayKeyedEntry;
            const int32_t id = m_image.Get<int32_t>(at);
            if (id > 0) {
                creation->ownedParts.push_back(
                    OwnedPart{id, m_image.Get<uint16_t>(at + 4), m_image.Get<uint16_t>(at + 6)});
            }
        }
    }
    if (PlayDataFront* front = PlayDataFront::GetInstance()) {
        front->shopItemFlags.clear();
        for (size_t i = 0; i < kTableCCount; ++i) {
            const size_t at = kTableC + i * kPlayKeyedEntry;
            const int32_t key = m_image.Get<int32_t>(at);
            if (key > 0) {
                front->shopItemFlags[key] = m_image.Get<uint8_t>(at + 4);
            }
        }
    }
    m_cardOrderDirty = true;
    m_itemOrderDirty = true;
    RebuildCardOrder();
    RebuildItemOrder();
}

const std::vector<int32_t>& SavePlayData::RebuildCardOrder() {
    if (!m_cardOrderDirty) {
        return m_cardOrder;
    }
    int32_t highest = -1;
    m_cardOrder.clear();
    for (int32_t i = 0; i < kCardCount; ++i) {
        const int16_t order = GetCardOrder(i);
        highest = std::max<int32_t>(highest, order);
        if (order >= 0) {
            m_cardOrder.push_back(i);
        }
    }
    std::stable_sort(m_cardOrder.begin(), m_cardOrder.end(),
                     [this](int32_t a, int32_t b) { return GetCardOrder(a) < GetCardOrder(b); });
    m_nextCardNumber = highest + 1;
    m_cardOrderDirty = false;
    return m_cardOrder;
}

const std::vector<ItemOrderEntry>& SavePlayData::RebuildItemOrder() {
    if (!m_itemOrderDirty) {
        return m_itemOrder;
    }
    const AccessoryTables* tables = AccessoryTables::GetInstance();
    int32_t highest = -1;
    for (int32_t i = 0; i < kItemCount; ++i) {
        highest = std::max<int32_t>(highest, GetItemOrder(i));
    }
    m_itemOrder.clear();
    for (int32_t i = 0; i < kItemCount; ++i) {
        ItemOrderEntry entry = GetItem(i);
        if (entry.count == 0) {
            continue;
        }
        const AccessoryTableRecord* record = tables != nullptr ? tables->FindById(i) : nullptr;
        entry.id = record != nullptr ? record->id : -1;
        if (GetItemOrder(i) < 0) {
            ++highest;
            SetItem(i, static_cast<int16_t>(highest), entry.count, entry.mark);
        }
        m_itemOrder.push_back(entry);
    }
    std::stable_sort(m_itemOrder.begin(), m_itemOrder.end(), [this](const ItemOrderEntry& a, const ItemOrderEntry& b) {
        return GetItemOrder(a.index) < GetItemOrder(b.index);
    });
    m_nextItemNumber = highest + 1;
    m_itemOrderDirty = tables == nullptr || tables->GetBase(0) == -1;
    return m_itemOrder;
}

uint8_t SavePlayData::IsCardNew(int32_t cardIndex) const {
    if (cardIndex < 0 || cardIndex >= kCardCount) {
        return 0;
    }
    const int32_t markIndex = IsSharedMarkCard(cardIndex) ? 0 : cardIndex;
    return m_image.Get<uint8_t>(kCardMarks + static_cast<size_t>(markIndex));
}

void SavePlayData::ClearCardNew(int32_t cardIndex) {
    if (cardIndex < 0 || cardIndex >= kCardCount) {
        return;
    }
    m_image.Set<uint8_t>(kCardMarks + static_cast<size_t>(cardIndex), 0);
    if (IsSharedMarkCard(cardIndex)) {
        m_image.Set<uint8_t>(kCardMarks, 0);
    }
}

uint8_t* SavePlayData::FindOrAddSmallEntry(int32_t key) {
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = kSmallTable + i * kPlayKeyedEntry;
        if (m_image.Get<int32_t>(at) == key) {
            return m_image.Data() + at;
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = kSmallTable + i * kPlayKeyedEntry;
        if (m_image.Get<int32_t>(at) < 0) {
            m_image.Set<int32_t>(at, key);
            return m_image.Data() + at;
        }
    }
    return nullptr;
}

int16_t SavePlayData::GetCardOrder(int32_t cardIndex) const {
    if (cardIndex < 0 || cardIndex >= kCardCount) {
        return -1;
    }
    return m_image.Get<int16_t>(kCardOrder + static_cast<size_t>(cardIndex) * 2);
}

void SavePlayData::SetCardOrder(int32_t cardIndex, int16_t order) {
    if (cardIndex >= 0 && cardIndex < kCardCount) {
        m_image.Set<int16_t>(kCardOrder + static_cast<size_t>(cardIndex) * 2, order);
        m_cardOrderDirty = true;
    }
}

void SavePlayData::SetCardMark(int32_t cardIndex, uint8_t mark) {
    if (cardIndex >= 0 && cardIndex < kCardCount) {
        m_image.Set<uint8_t>(kCardMarks + static_cast<size_t>(cardIndex), mark);
    }
}

ItemOrderEntry SavePlayData::GetItem(int32_t itemIndex) const {
    if (itemIndex < 0 || itemIndex >= kItemCount) {
        return {};
    }
    const size_t at = kItemTable + static_cast<size_t>(itemIndex) * kItemEntry;
    return ItemOrderEntry{itemIndex, -1, m_image.Get<uint16_t>(at + 2), m_image.Get<uint8_t>(at + 4)};
}

int16_t SavePlayData::GetItemOrder(int32_t itemIndex) const {
    if (itemIndex < 0 || itemIndex >= kItemCount) {
        return -1;
    }
    return m_image.Get<int16_t>(kItemTable + static_cast<size_t>(itemIndex) * kItemEntry);
}

void SavePlayData::SetItem(int32_t itemIndex, int16_t order, uint16_t count, uint8_t mark) {
    if (itemIndex < 0 || itemIndex >= kItemCount) {
        return;
    }
    const size_t at = kItemTable + static_cast<size_t>(itemIndex) * kItemEntry;
    m_image.Set<int16_t>(at, order);
    m_image.Set<uint16_t>(at + 2, count);
    m_image.Set<uint8_t>(at + 4, mark);
    m_image.Set<uint8_t>(at + 5, 0);
    m_itemOrderDirty = true;
}

bool PlayerHasAvatarName() {
    const SavePlayData* play = SavePlayData::GetInstance();
    if (play == nullptr) {
        return false;
    }
    const size_t offset = SavePlayData::kAvatarNames + static_cast<size_t>(play->CurrentAvatarSlot()) * SavePlayData::kNameSize;
    return play->Image().Data()[offset] != 0;
}

} // namespace Vantor::Velk
