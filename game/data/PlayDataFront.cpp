#include "game/data/PlayDataFront.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/data/AccessoryTables.h"
#include "game/data/CardDatabase.h"
#include "game/data/CreationData.h"
#include "game/data/HeroTownSaleDraw.h"
#include "game/data/HeroTownTables.h"
#include "game/data/ItemShopTables.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SavePlayData.h"
#include "game/menu/cardedit/BlankCard.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr uint64_t kFramesPerHour = 216000;
constexpr uint64_t kHourDisplayLimit = 216000000;
constexpr uint64_t kSecondsBeforeLimitMinutes = 3596400;
constexpr int32_t kMaxShownHours = 999;

constexpr uint64_t kPlayDataOwnedAppBits = 0xFFF; // bits 0-11 of a slot's flag word
constexpr int32_t kPlayDataMissingAccessoryLimit = 7;
constexpr uint8_t kShopFlagUnlocked = 0x1;
constexpr uint8_t kShopFlagSeen = 0x2;
constexpr uint8_t kShopProgressFinished = 0x1;
constexpr int32_t kShopProgressCounterLimit = 100;
constexpr int32_t kShopProgressChanceStep = 5;
constexpr int32_t kPlayDataShopSlotCount = 3;

bool PlayDataSlotValid(int32_t slot) {
    return slot >= 0 && slot < PlayDataFront::kSlotCount;
}

// Marks the live play data changed, so that it reaches the save data.
void MarkPlayDataChanged() {
    if (PlayerPossessions* possessions = PlayerPossessions::GetInstance()) {
        possessions->changed = true;
    }
}

// The text cut to at most limit bytes, never inside a UTF-8 character.
std::string PlayDataNameCut(const std::string& text, size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

void PlayDataWriteName(SavePlayData* save, size_t at, const std::string& text) {
    const std::string name = PlayDataNameCut(text, PlayDataFront::kNameLimit);
    save->Image().Fill(at, SavePlayData::kNameSize, 0);
    std::memcpy(save->Image().Data() + at, name.data(), name.size());
}

std::string PlayDataReadName(const SavePlayData* save, size_t at) {
    const char* first = reinterpret_cast<const char*>(save->Image().Data() + at);
    return std::string(first, strnlen(first, SavePlayData::kNameSize));
}

int32_t PlayDataCardIndex(int32_t cardId) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr ? database->FindIndexById(cardId) : -1;
}

int32_t PlayDataAccessoryIndex(int32_t accessoryId) {
    const AccessoryTables* tables = AccessoryTables::GetInstance();
    const int32_t index = tables != nullptr ? tables->FindIndexById(accessoryId) : -1;
    return index >= 0 && index < SavePlayData::kItemCount ? index : -1;
}

} // namespace

uint32_t PlayTimeMinutes(uint64_t counter) {
    const uint64_t seconds = counter / 60;
    if (counter < kHourDisplayLimit) {
        return static_cast<uint32_t>((seconds % 3600) / 60);
    }
    return static_cast<uint32_t>((seconds - kSecondsBeforeLimitMinutes) / 60);
}

PlayDataFront::PlayDataFront() {
    InstanceSlot<PlayDataFront>::SetInstance(this);
    Reset();
}

PlayDataFront::~PlayDataFront() {
    InstanceSlot<PlayDataFront>::ClearInstance(this);
}

PlayDataFront* PlayDataFront::GetInstance() {
    return InstanceSlot<PlayDataFront>::GetInstance();
}

int32_t PlayDataFront::CurrentSlot() {
    const SavePlayData* play = SavePlayData::GetInstance();
    return play != nullptr ? play->CurrentAvatarSlot() : 0;
}

uint64_t PlayDataFront::GetPlayTime(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? m_playTimes[static_cast<size_t>(slot)] : 0;
}

void PlayDataFront::SetPlayTime(int32_t slot, uint64_t frames) {
    if (slot >= 0 && slot < kSlotCount) {
        m_playTimes[static_cast<size_t>(slot)] = frames;
    }
}

void PlayDataFront::CountFrame() {
    uint64_t& counter = m_playTimes[static_cast<size_t>(CurrentSlot())];
    if (counter < kPlayTimeLimit) {
        ++counter;
    }
}

void PlayDataFront::ExpireActiveBattleItems() {
    for (auto item = activeBattleItems.begin(); item != activeBattleItems.end();) {
        ActiveBattleItem& entry = item->second;
        if (entry.remainingBattles == 0 || --entry.remainingBattles == 0) {
            item = activeBattleItems.erase(item);
        } else {
            ++item;
        }
    }
}

void PlayDataFront::FormatPlayTime(std::string* out) const {
    const uint64_t counter = GetPlayTime(CurrentSlot());
    const uint64_t hours = counter >= kHourDisplayLimit ? kMaxShownHours : counter / kFramesPerHour;
    const uint32_t minutes = PlayTimeMinutes(counter);
    *out = std::to_string(hours) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes);
}

void PlayDataFront::SetSlotInUse(int32_t slot, bool on) {
    if (!on) {
        ClearSlot(slot);
        return;
    }
    SavePlayData* save = SavePlayData::GetInstance();
    if (save != nullptr && slot >= 0 && slot < 8) {
        const uint8_t bits = save->Image().Get<uint8_t>(SavePlayData::kSlotsInUse);
        save->Image().Set<uint8_t>(SavePlayData::kSlotsInUse, static_cast<uint8_t>(bits | (1u << slot)));
    }
}

bool PlayDataFront::IsSlotInUse(int32_t slot) const {
    const SavePlayData* save = SavePlayData::GetInstance();
    if (save == nullptr || slot < 0 || slot >= 8) {
        return false;
    }
    return (save->Image().Get<uint8_t>(SavePlayData::kSlotsInUse) >> slot & 1) != 0;
}

void PlayDataFront::ClearSlot(int32_t slot) {
    SavePlayData* save = SavePlayData::GetInstance();
    if (save != nullptr && slot >= 0 && slot < 8) {
        const uint8_t bits = save->Image().Get<uint8_t>(SavePlayData::kSlotsInUse);
        save->Image().Set<uint8_t>(SavePlayData::kSlotsInUse, static_cast<uint8_t>(bits & ~(1u << slot)));
    }
    if (PlayDataSlotValid(slot)) {
        SetSlotFlagWord(slot, GetSlotFlagWord(slot) & ~kPlayDataOwnedAppBits);
        PlayerRecord::ClearAvatarSlot(slot);
        SetPlayTime(slot, 0);
    }
}

bool PlayDataFront::AnySlotLevelAtLeast(int32_t level) const {
    const int32_t allowed = PlayerRecord::AvatarSlotCount();
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (!IsSlotInUse(slot)) {
            continue;
        }
        const int32_t read = slot < allowed ? slot : CurrentSlot();
        if (PlayerRecord::GetSlotLevel(read) >= level) {
            return true;
        }
    }
    return false;
}

uint64_t PlayDataFront::GetSlotFlagWord(int32_t slot) const {
    const SavePlayData* save = SavePlayData::GetInstance();
    if (save == nullptr || !PlayDataSlotValid(slot)) {
        return 0;
    }
    return save->Image().Get<uint64_t>(SavePlayData::kSlotFlagWords + static_cast<size_t>(slot) * 8);
}

void PlayDataFront::SetSlotFlagWord(int32_t slot, uint64_t word) {
    SavePlayData* save = SavePlayData::GetInstance();
    if (save != nullptr && PlayDataSlotValid(slot)) {
        save->Image().Set<uint64_t>(SavePlayData::kSlotFlagWords + static_cast<size_t>(slot) * 8, word);
    }
}

uint64_t PlayDataFront::GetBattleAppUnlockMask() const {
    const SavePlayData* save = SavePlayData::GetInstance();
    return save != nullptr ? save->Image().Get<uint64_t>(SavePlayData::kBattleAppUnlockMask) : 0;
}

void PlayDataFront::SetBattleAppUnlockMask(uint64_t mask) {
    if (SavePlayData* save = SavePlayData::GetInstance()) {
        save->Image().Set<uint64_t>(SavePlayData::kBattleAppUnlockMask, mask);
    }
}

void PlayDataFront::SetPlayerName(const std::string& text) {
    if (SavePlayData* save = SavePlayData::GetInstance()) {
        PlayDataWriteName(save, SavePlayData::kPlayerName, text);
    }
}

void PlayDataFront::SetSlotName(const std::string& text) {
    if (SavePlayData* save = SavePlayData::GetInstance()) {
        const size_t at = SavePlayData::kAvatarNames + static_cast<size_t>(CurrentSlot()) * SavePlayData::kNameSize;
        PlayDataWriteName(save, at, text);
    }
}

std::string PlayDataFront::GetPlayerName() {
    const SavePlayData* save = SavePlayData::GetInstance();
    return save != nullptr ? PlayDataReadName(save, SavePlayData::kPlayerName) : std::string();
}

std::string PlayDataFront::GetSlotName(int32_t slot) {
    const SavePlayData* save = SavePlayData::GetInstance();
    if (save == nullptr || !PlayDataSlotValid(slot)) {
        return std::string();
    }
    return PlayDataReadName(save, SavePlayData::kAvatarNames + static_cast<size_t>(slot) * SavePlayData::kNameSize);
}

bool PlayDataFront::HasSlotName() const {
    return !GetSlotName(CurrentSlot()).empty();
}

bool PlayDataFront::IsCardRegistered(int32_t cardId) const {
    const SavePlayData* save = SavePlayData::GetInstance();
    const int32_t index = PlayDataCardIndex(cardId);
    return save != nullptr && index >= 0 && index < kCardTableSize && save->GetCardOrder(index) >= 0;
}

int32_t PlayDataFront::RegisterCard(int32_t cardId) {
    SavePlayData* save = SavePlayData::GetInstance();
    const int32_t index = PlayDataCardIndex(cardId);
    if (save == nullptr || index < 0) {
        return -1;
    }
    if (index >= kCardTableSize) {
        LogPrint("PlayData", "card %d: record index %d is past the registration table; not registered", cardId,
                 index);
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
    save->MarkCardOrderDirty();
    MarkPlayDataChanged();
    return number;
}

void PlayDataFront::ResetCardRegistrations() {
    SavePlayData* save = SavePlayData::GetInstance();
    if (save == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kCardTableSize; ++i) {
        save->SetCardOrder(i, -1);
        save->SetCardMark(i, 1);
    }
    save->MarkCardOrderDirty();
    m_registeredCardIds.clear();
}

const std::vector<int32_t>& PlayDataFront::GetRegisteredCardIds() {
    SavePlayData* save = SavePlayData::GetInstance();
    if (save == nullptr) {
        m_registeredCardIds.clear();
        return m_registeredCardIds;
    }
    if (!save->IsCardOrderDirty() && !m_registeredCardIds.empty()) {
        return m_registeredCardIds;
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    m_registeredCardIds.clear();
    for (int32_t index : save->RebuildCardOrder()) {
        const CardRecord* card = database != nullptr ? database->GetCard(index) : nullptr;
        m_registeredCardIds.push_back(card != nullptr ? card->id : -1);
    }
    return m_registeredCardIds;
}

int32_t PlayDataFront::GetAccessoryCount(int32_t accessoryId) const {
    const SavePlayData* save = SavePlayData::GetInstance();
    const int32_t index = PlayDataAccessoryIndex(accessoryId);
    return save != nullptr && index >= 0 ? save->GetItem(index).count : 0;
}

int32_t PlayDataFront::AddAccessory(int32_t accessoryId) {
    SavePlayData* save = SavePlayData::GetInstance();
    const int32_t index = PlayDataAccessoryIndex(accessoryId);
    if (save == nullptr || index < 0) {
        return 0;
    }
    const AccessoryTableRecord* record = AccessoryTables::GetInstance()->FindById(index);
    const int32_t limit = record != nullptr ? record->ownLimit : kPlayDataMissingAccessoryLimit;
    const ItemOrderEntry entry = save->GetItem(index);
    int16_t order = save->GetItemOrder(index);
    if (order < 0) {
        save->RebuildItemOrder();
        order = static_cast<int16_t>(save->NextItemNumber());
    }
    const int32_t count = std::min<int32_t>(entry.count + 1, std::max<int32_t>(limit, entry.count));
    save->SetItem(index, order, static_cast<uint16_t>(count), entry.count == 0 ? 1 : entry.mark);
    save->MarkItemOrderDirty();
    MarkPlayDataChanged();
    return count;
}

int32_t PlayDataFront::GetStock(int32_t itemId) const {
    const PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    if (possessions == nullptr) {
        return 0;
    }
    auto found = possessions->items.find(itemId);
    return found != possessions->items.end() ? found->second : 0;
}

void PlayDataFront::SetStock(int32_t itemId, int64_t n) {
    PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    const ItemDataRow* row = ItemShopTables::FindItem(itemId);
    if (possessions == nullptr || row == nullptr) {
        return;
    }
    possessions->items[itemId] = static_cast<int32_t>(std::clamp<int64_t>(n, 0, std::max(row->ownMax, 0)));
    possessions->changed = true;
}

int32_t PlayDataFront::AddStock(int32_t itemId, int64_t delta) {
    SetStock(itemId, static_cast<int64_t>(GetStock(itemId)) + delta);
    return GetStock(itemId);
}

bool PlayDataFront::HasCategory1Stock() const {
    const PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    if (possessions == nullptr) {
        return false;
    }
    for (const auto& [id, count] : possessions->items) {
        const ItemDataRow* row = count > 0 ? ItemShopTables::FindItem(id) : nullptr;
        if (row != nullptr && row->category == kItemCategoryBoost) {
            return true;
        }
    }
    return false;
}

void PlayDataFront::SetActiveBattleItem(int32_t itemId, int32_t count) {
    const ItemDataRow* row = ItemShopTables::FindItem(itemId);
    if (row == nullptr) {
        return;
    }
    ActiveBattleItem& entry = activeBattleItems[row->subCategory];
    entry.itemId = itemId;
    entry.count = static_cast<uint8_t>(count);
    entry.remainingBattles = 1;
    entry.param = row->param;
    entry.abilityName = row->btlAbilityName;
}

const PlayDataFront::ActiveBattleItem* PlayDataFront::FindActiveBattleItem(int32_t subCategory) const {
    auto found = activeBattleItems.find(subCategory);
    return found != activeBattleItems.end() ? &found->second : nullptr;
}

bool PlayDataFront::IsShopItemUnlocked(int32_t itemId) const {
    auto found = shopItemFlags.find(itemId);
    return found != shopItemFlags.end() && (found->second & kShopFlagUnlocked) != 0;
}

bool PlayDataFront::IsShopItemNew(int32_t itemId) const {
    auto found = shopItemFlags.find(itemId);
    return found == shopItemFlags.end() || (found->second & kShopFlagSeen) == 0;
}

void PlayDataFront::SetShopItemUnlocked(int32_t itemId, bool on) {
    uint8_t& flags = shopItemFlags[itemId];
    flags = on ? static_cast<uint8_t>(flags | kShopFlagUnlocked) : static_cast<uint8_t>(flags & ~kShopFlagUnlocked);
}

void PlayDataFront::MarkShopItemSeen(int32_t itemId) {
    shopItemFlags[itemId] |= kShopFlagSeen;
}

void PlayDataFront::SetListValues(int32_t id, uint16_t a, uint16_t b) {
    if (CreationData* creation = CreationData::GetInstance()) {
        creation->SetPartCount(id, a, b);
    }
}

OwnedPart* PlayDataFront::TouchListEntry(int32_t id) {
    CreationData* creation = CreationData::GetInstance();
    if (creation == nullptr) {
        return nullptr;
    }
    const OwnedPart* found = creation->FindPart(id);
    creation->SetPartCount(id, found != nullptr ? found->count : 0, 0);
    return const_cast<OwnedPart*>(creation->FindPart(id));
}

void PlayDataFront::UpsertRecord(const BlankCard& record) {
    CreationData* creation = CreationData::GetInstance();
    if (creation == nullptr) {
        return;
    }
    for (BlankCard& card : creation->blankCards) {
        if (card.id == record.id) {
            card = record;
            return;
        }
    }
    creation->blankCards.push_back(record);
}

void PlayDataFront::Reset() {
    m_playTimes.fill(0);
    shopItemFlags.clear();
    activeBattleItems.clear();
    m_registeredCardIds.clear();
    if (PlayerPossessions* possessions = PlayerPossessions::GetInstance()) {
        possessions->items.clear();
    }
    if (CreationData* creation = CreationData::GetInstance()) {
        creation->ownedParts.clear();
        creation->blankCards.clear();
        creation->pointPool = 0;
        creation->capacity = CreationData::kDefaultCapacity;
    }
    ResetCardRegistrations();
    if (SavePlayData* save = SavePlayData::GetInstance()) {
        for (int32_t i = 0; i < SavePlayData::kItemCount; ++i) {
            save->SetItem(i, -1, 0, 1);
        }
        save->MarkItemOrderDirty();
        save->RebuildCardOrder();
        save->RebuildItemOrder();
    }
}

void PlayDataFront::DrawHeroTownShopGoods() {
    SavePlayData* save = SavePlayData::GetInstance();
    const ItemShopTables* tables = ItemShopTables::GetInstance();
    const HeroTownShopListTable* shops = tables != nullptr ? tables->GetShopListTable() : nullptr;
    if (save == nullptr || shops == nullptr) {
        return;
    }
    for (const std::unique_ptr<HeroTownShopListRow>& shop : shops->Rows()) {
        uint8_t* slot = save->FindOrAddSmallEntry(shop->id);
        if (slot == nullptr) {
            LogPrint("PlayData", "hero-town shop %d: no free progress slot of %d; skipped", shop->id,
                     kPlayDataShopSlotCount);
            continue;
        }
        uint16_t value = 0;
        std::memcpy(&value, slot + 4, sizeof(value));
        int32_t counter = value & 0xFF;
        uint8_t flags = static_cast<uint8_t>(value >> 8);
        if ((flags & kShopProgressFinished) != 0) {
            continue;
        }
        counter = std::min(counter + 1, kShopProgressCounterLimit);
        value = static_cast<uint16_t>(flags << 8 | counter);
        std::memcpy(slot + 4, &value, sizeof(value));
        if (counter % kShopProgressChanceStep != 0) {
            continue;
        }
        uint32_t roll = 0;
        if (!MasterDataRandom::Next(roll, "hero-town shop goods") ||
            static_cast<int32_t>(roll % 100) >= counter) {
            continue;
        }
        std::string path;
        if (!MakeHeroTownProductPath(shop->productFileName, path)) {
            continue;
        }
        HeroTownShopTable products;
        if (!LoadDataTableFile(products, path)) {
            LogPrint("PlayData", "hero-town shop %d: product table \"%s\" not loaded", shop->id, path.c_str());
            continue;
        }
        HeroTownSaleDraw draw;
        std::vector<int32_t> goods;
        int32_t category = -1;
        int32_t grade = -1;
        draw.Draw(shop->id, shop->saleTblName, products, goods, category, grade);
        for (int32_t id : goods) {
            SetShopItemUnlocked(id, true);
        }
        if (!goods.empty()) {
            flags = static_cast<uint8_t>(flags | kShopProgressFinished);
            value = static_cast<uint16_t>(flags << 8 | counter);
            std::memcpy(slot + 4, &value, sizeof(value));
        }
    }
}

} // namespace Vantor::Velk
