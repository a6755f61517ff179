#include "game/battle/AccessoryCards.h"

#include "game/battle/BattleGameData.h"
#include "game/battle/BattleSession.h"
#include "game/data/AccessoryTables.h"
#include "game/data/AvatarStatus.h"
#include "game/data/CardDatabase.h"
#include "game/data/GameDataManager.h"
#include "game/data/SaveDeckEditData.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char kAccessoryPrefixText[] = "\xEF\xBC\xA1\xEF\xBD\x83\xEF\xBD\x83"; // "Ａｃｃ"
constexpr size_t kAccessoryPrefixBytes = 9;
// The five variant card ids of a card record: the five int32 before its unit index.
constexpr size_t kVariantIdsOffset = 0xb8;

std::array<AccessoryCards::SideTables, 2>& AccessorySideTables() {
    static std::array<AccessoryCards::SideTables, 2> tables;
    return tables;
}

std::unique_ptr<AccessoryCards>& AccessoryOwner() {
    static std::unique_ptr<AccessoryCards> owner;
    return owner;
}

bool IsAccessoryMissionPlay() {
    const GameDataManager* modes = GameDataManager::GetInstance();
    return modes != nullptr && modes->GetPlayMode() == 2;
}

// The item kind that fits a slot of a set (slot 1 takes kinds 1 and 2).
bool AccessoryKindFits(int32_t slot, int32_t kind) {
    switch (slot) {
    case 0:
        return kind == 0;
    case 1:
        return kind == 1 || kind == 2;
    case 2:
        return kind == 3;
    case 3:
        return kind == 4;
    default:
        return false;
    }
}

// The item of an equipped id and its kind, or null for an id that does not exist.
const AccessoryTableRecord* FindAccessoryItem(int32_t id, int32_t* kind) {
    const AccessoryTables* items = AccessoryTables::GetInstance();
    if (items == nullptr || id < 0) {
        return nullptr;
    }
    const int32_t index = items->FindIndexById(id);
    if (index < 0) {
        return nullptr;
    }
    *kind = items->GetKind(index);
    return items->FindById(index);
}

int32_t ReadVariantId(const CardData::CardRecord& record, int32_t v) {
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&record) + kVariantIdsOffset + 4 * v, sizeof(value));
    return value;
}

void WriteVariantId(CardData::CardRecord& record, int32_t v, int32_t value) {
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + kVariantIdsOffset + 4 * v, &value, sizeof(value));
}

bool IsFixedAccessoryCard(int32_t id) {
    if (id >= 46000 && id <= 46210 && id % 10 == 0) {
        return true;
    }
    return id == 46230 || id == 46240 || id == 46260 || id == 101536 || id == 102302 || id == 103601;
}

void SetAccessoryText(std::array<char, 128>& buffer, const std::string& text) {
    buffer.fill('\0');
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), buffer.size() - 1));
}

// Copies the ability record of "Ａｃｃ" + name (or of the name) into a reserved ability row under the
// prefixed name, series type 20; the name text lives in the given buffer. Returns the prefixed name
// (also when no record exists and the row is left as it is).
std::string WriteReservedAbilityRow(CardDatabase& database, int32_t row, const std::string& name,
                                    std::array<char, 128>& text) {
    const std::string prefixed = std::string(kAccessoryPrefixText) + name;
    const CardData::AbilityRecord* source = database.FindAbilityByName(prefixed.c_str());
    if (source == nullptr) {
        source = database.FindAbilityByName(name.c_str());
    }
    if (source == nullptr || row < 0) {
        return prefixed; // the row stays unwritten
    }
    CardData::AbilityRecord copy = *source;
    SetAccessoryText(text, prefixed);
    copy.name = text.data();
    copy.seriesType = 20;
    database.ReplaceAbility(row, copy);
    return prefixed;
}

// The opponent record of mission play (the mission a player made).
constexpr int32_t kAccessoryMissionRecord = 9000;
// The four opponent card ids of a mission record.
constexpr size_t kMissionOpponentCardsOffset = 0x78;

// Side 1's avatar in mission play: the first of the opponent record's four card ids that names an
// avatar card; -1 when the record or such a card is missing.
int32_t MissionOpponentAvatarCard(const CardDatabase& database) {
    const uint8_t* mission = database.FindMission(kAccessoryMissionRecord);
    if (mission == nullptr) {
        return -1;
    }
    for (size_t index = 0; index < 4; ++index) {
        int32_t id = 0;
        std::memcpy(&id, mission + kMissionOpponentCardsOffset + 4 * index, sizeof(id));
        const int32_t card = id > 0 ? database.FindIndexById(id) : -1;
        if (card >= 0 && database.IsAvatarCard(card)) {
            return card;
        }
    }
    return -1;
}

// The special-move series that a special-move accessory's move belongs to.
constexpr int32_t kAccessorySpecialMoveSeries = 201;

// Step 11 of a position: the special move of the set's reserved special-move row. With a
// special-move accessory whose first card field is its own item id, the card takes the move the item
// names; then the card's special move (or an empty row) is copied into the reserved row, its texts
// held in the set's buffers.
void WriteAccessorySpecialMove(CardDatabase& database, AccessoryCards::SideTables& tables, int32_t side, int32_t set,
                               int32_t virtualCard, const AccessoryTableRecord* item, CardData::CardRecord& record) {
    const int32_t reservedRow = CardDatabase::GetAccessoryUnitRow(side, set);
    const int32_t ownRow = record.unitIndex;
    const CardData::UnitRecord* special = nullptr;
    bool firstCardMatched = false;
    bool nameFlag = false;
    if (item != nullptr) {
        tables.specialItemMap[virtualCard] = item->id;
        std::vector<int32_t>& cards = tables.specialCardLists[item->id];
        cards.clear();
        const std::array<int32_t, 5> fields = BattleGameData::Get().SpecialMoveCardsOf(item->id);
        for (int32_t card : fields) {
            if (card > 0) {
                cards.push_back(card);
            }
        }
        nameFlag = item->nameEditType > 0;
        firstCardMatched = !cards.empty() && cards.front() == item->id;
        // Without a reserved row the card keeps its own move and row.
        if (firstCardMatched && reservedRow >= 0) {
            const int32_t namedRow = database.FindUnitRow(item->effectName.c_str());
            special = namedRow >= 0 ? database.GetUnit(namedRow) : nullptr;
            record.unitIndex = reservedRow;
            record.markUnit = item->unitType;
            record.unitSeries = kAccessorySpecialMoveSeries;
            const int32_t namedCard = database.FindIndexById(item->id);
            const CardData::CardRecord* named = namedCard >= 0 ? database.GetCardRecord(namedCard) : nullptr;
            record.unitString = named != nullptr ? named->unitString : "";
        }
    }
    if (special == nullptr && ownRow >= 0 && ownRow != reservedRow) {
        special = database.GetUnit(ownRow);
    }
    if (reservedRow < 0) {
        return;
    }
    static const char kEmptyUnitText[] = "";
    CardData::UnitRecord copy{kEmptyUnitText, 0, 0, kEmptyUnitText, kEmptyUnitText, kEmptyUnitText, kEmptyUnitText,
                              kEmptyUnitText};
    if (special != nullptr) {
        copy = *special;
        auto& texts = tables.specialRowTexts[static_cast<size_t>(set)];
        const char* sources[4] = {special->name, special->displayName, special->text18, special->text20};
        std::string values[4];
        for (size_t index = 0; index < 4; ++index) {
            values[index] = sources[index] != nullptr ? sources[index] : "";
        }
        const char* nameText = tables.specialNameTexts[static_cast<size_t>(set)].data();
        if (nameFlag && nameText[0] != '\0') {
            values[1] = std::string(" ") + nameText;
        }
        if (firstCardMatched) {
            values[0] = std::string(kAccessoryPrefixText) + values[0];
        }
        for (size_t index = 0; index < 4; ++index) {
            SetAccessoryText(texts[index], values[index]);
        }
        copy.name = texts[0].data();
        copy.displayName = texts[1].data();
        copy.text18 = texts[2].data();
        copy.text20 = texts[3].data();
    }
    database.ReplaceUnit(reservedRow, copy);
}

} // namespace

std::string MakeAccessoryPrefix() {
    return kAccessoryPrefixText;
}

bool IsAccessoryName(const char* text) {
    return text != nullptr && std::strlen(text) >= kAccessoryPrefixBytes + 1 &&
           std::memcmp(text, kAccessoryPrefixText, kAccessoryPrefixBytes) == 0;
}

void AccessoryCards::SideTables::Reset() {
    for (auto& set : equipped) {
        set.fill(-1);
    }
    order.fill(-1);
    baseMap.clear();
    specialItemMap.clear();
    specialCardLists.clear();
    overrideList.clear();
    abilityLists.clear();
    for (auto& text : specialNameTexts) {
        text.fill('\0');
    }
    for (auto& set : abilityNameTexts) {
        for (auto& text : set) {
            text.fill('\0');
        }
    }
    for (auto& set : specialRowTexts) {
        for (auto& text : set) {
            text.fill('\0');
        }
    }
    variantFlag.fill(0);
}

AccessoryCards::SideTables* AccessoryCards::GetSide(int32_t side) {
    return side == 0 || side == 1 ? &AccessorySideTables()[static_cast<size_t>(side)] : nullptr;
}

AccessoryCards& AccessoryCards::Create() {
    if (!AccessoryOwner()) {
        AccessoryOwner().reset(new AccessoryCards());
    }
    return *AccessoryOwner();
}

AccessoryCards* AccessoryCards::GetInstance() {
    return AccessoryOwner().get();
}

void AccessoryCards::Destroy() {
    if (!AccessoryOwner()) {
        return;
    }
    for (SideTables& tables : AccessorySideTables()) {
        for (auto& set : tables.equipped) {
            set.fill(-1);
        }
        tables.order.fill(-1);
    }
    AccessoryOwner().reset();
}

int32_t AccessoryCards::IsSideActive(int32_t side) const {
    const SideTables* tables = GetSide(side);
    if (tables == nullptr) {
        return 0;
    }
    if ((side == 1 && IsAccessoryMissionPlay()) || activeFlags[static_cast<size_t>(side)] != 0) {
        return 1;
    }
    for (const auto& set : tables->equipped) {
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            int32_t kind = -1;
            if (FindAccessoryItem(set[static_cast<size_t>(slot)], &kind) != nullptr && AccessoryKindFits(slot, kind)) {
                return 1;
            }
        }
    }
    return 0;
}

void AccessoryCards::RefreshSideFlag(int32_t side) {
    if (GetSide(side) == nullptr) {
        return;
    }
    int32_t active = IsSideActive(side);
    const BattleSession* session = BattleSession::GetInstance();
    const CardDatabase* database = CardDatabase::GetInstance();
    std::shared_ptr<PlayerCardList> deck = session != nullptr ? session->GetSideWeak(side).lock() : nullptr;
    for (size_t position = 0; active == 0 && deck && database != nullptr && position < deck->GetCount(); ++position) {
        active = CardDatabase::IsPlayerMadeCardId(database->GetCardId(deck->Get(position))) ? 1 : 0;
    }
    activeFlags[static_cast<size_t>(side)] = active;
}

void AccessoryCards::ClearSide(int32_t side) {
    SideTables* tables = GetSide(side);
    if (tables == nullptr) {
        return;
    }
    tables->baseMap.clear();
    tables->specialItemMap.clear();
    tables->specialCardLists.clear();
    tables->overrideList.clear();
    tables->abilityLists.clear();
    tables->variantFlag.fill(0);
    activeFlags[static_cast<size_t>(side)] = 0;
}

void AccessoryCards::ClearSideTexts(int32_t side) {
    if (SideTables* tables = GetSide(side)) {
        for (auto& text : tables->specialNameTexts) {
            text.fill('\0');
        }
    }
}

void AccessoryCards::MoveToFront(int32_t side, int32_t position) {
    SideTables* tables = GetSide(side);
    // Sides outside 0-1 and positions outside 0-6 change nothing.
    if (tables == nullptr || position < 0 || position >= kSets) {
        return;
    }
    for (int32_t& owner : tables->order) {
        if (owner == position) {
            owner = 0;
        } else if (owner >= 0 && owner < position) {
            ++owner;
        }
    }
}

int32_t AccessoryCards::HasUsableAccessory() {
    SaveDeckEditData* decks = SaveDeckEditData::GetInstance();
    Menu::DeckRecord* deck = decks != nullptr ? decks->GetCurrentPlayDeck() : nullptr;
    const AccessoryTables* items = AccessoryTables::GetInstance();
    if (deck == nullptr) {
        return 0;
    }
    SaveDeckEditData::ClearUnknownCards(*deck);
    if (items == nullptr) {
        return 0;
    }
    for (size_t position = 0; position < deck->cards.size(); ++position) {
        if (deck->cards[position] < 0) {
            continue;
        }
        for (int32_t item : deck->accessories[position]) {
            if (item >= 0 && items->FindIndexById(item) >= 0) {
                return 1;
            }
        }
    }
    return 0;
}

int32_t AccessoryCards::GetBaseCard(int32_t side, int32_t card) const {
    const SideTables* tables = GetSide(side);
    if (tables == nullptr || IsSideActive(side) == 0) {
        return card;
    }
    const auto found = tables->baseMap.find(card);
    return found != tables->baseMap.end() ? found->second : card;
}

int32_t AccessoryCards::GetPositionCard(int32_t side, int32_t card) const {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return -1;
    }
    if (GetSide(side) == nullptr || IsSideActive(side) == 0) {
        return card;
    }
    for (int32_t set = 0; set < kSets; ++set) {
        for (int32_t v = 0; v < kVariants; ++v) {
            if (database->FindIndexById(VariantCardId(side, set, v)) == card) {
                return database->FindIndexById(VirtualCardId(side, set));
            }
        }
    }
    return card;
}

void AccessoryCards::BuildVariantCard(const CardData::CardRecord& parent, int32_t side, int32_t set, int32_t baseCard,
                                      int32_t v, bool apply) {
    CardDatabase* database = CardDatabase::GetInstance();
    SideTables* tables = GetSide(side);
    if (database == nullptr || tables == nullptr || baseCard < 0 || baseCard >= database->GetCardCount()) {
        return;
    }
    const CardData::CardRecord* base = database->GetCardRecord(baseCard);
    if (base == nullptr || base->valid != 1) {
        return;
    }
    const int32_t row = database->FindIndexById(VariantCardId(side, set, v));
    if (row < 0) {
        return;
    }
    CardData::CardRecord copy = *base;
    copy.id = ReadVariantId(parent, v);
    int32_t kind = -1;
    if (apply && FindAccessoryItem(tables->equipped[static_cast<size_t>(set)][3], &kind) != nullptr && kind == 4) {
        copy.specialMoveName = parent.specialMoveName;
        copy.specialMoveLevel = parent.specialMoveLevel;
    }
    database->ReplaceCard(row, copy);
}

void AccessoryCards::BuildSide(int32_t side) {
    SideTables* tables = GetSide(side);
    CardDatabase* database = CardDatabase::GetInstance();
    const BattleSession* session = BattleSession::GetInstance();
    std::shared_ptr<PlayerCardList> deck = session != nullptr ? session->GetSideWeak(side).lock() : nullptr;
    if (tables == nullptr || database == nullptr || !deck) {
        return;
    }
    // 1-2. The last avatar card moves to the front, its set with it.
    std::vector<int32_t> cards;
    for (size_t position = 0; position < deck->GetCount(); ++position) {
        cards.push_back(deck->Get(position));
    }
    int32_t avatarPosition = -1;
    for (size_t position = 0; position < cards.size(); ++position) {
        const int32_t id = database->GetCardId(cards[position]);
        if (database->IsAvatarCard(cards[position]) && !CardDatabase::IsSpecialCardId(id)) {
            avatarPosition = static_cast<int32_t>(position);
        }
    }
    if (avatarPosition > 0) {
        if (side == 1 && IsAccessoryMissionPlay()) {
            // The computer profile of opponent record 9000 follows the move (the default profile
            // record when that record or its profile is missing).
            const CardData::CpuProfileRecord* profile = database->FindMission(kAccessoryMissionRecord) != nullptr
                                                            ? database->GetCpuProfile(database->GetMissionProfileRow(kAccessoryMissionRecord))
                                                            : nullptr;
            if (profile == nullptr) {
                profile = database->GetCpuProfile(0);
            }
            if (profile != nullptr && avatarPosition < 8) {
                auto* ids = const_cast<CardData::CpuProfileRecord*>(profile)->cardIds;
                std::rotate(ids, ids + avatarPosition, ids + avatarPosition + 1);
            }
        }
        MoveToFront(side, avatarPosition);
        const int32_t moved = cards[static_cast<size_t>(avatarPosition)];
        cards.erase(cards.begin() + avatarPosition);
        cards.insert(cards.begin(), moved);
    }
    // 3. One virtual card per position.
    std::vector<int32_t> rebuilt;
    for (size_t position = 0; position < cards.size(); ++position) {
        const int32_t deckCard = cards[position];
        if (deckCard == -1) {
            rebuilt.push_back(-1);
            continue;
        }
        int32_t set = -1;
        for (int32_t n = 0; n < kSets; ++n) {
            if (tables->order[static_cast<size_t>(n)] == static_cast<int32_t>(position)) {
                set = n;
            }
        }
        const int32_t virtualCard = set >= 0 ? database->FindIndexById(VirtualCardId(side, set)) : -1;
        if (set < 0 || virtualCard < 0) {
            rebuilt.push_back(-1);
            continue;
        }
        tables->baseMap[virtualCard] = deckCard;
        int32_t card = deckCard;
        const int32_t deckId = database->GetCardId(deckCard);
        if (database->IsAvatarCard(deckCard) && !CardDatabase::IsSpecialCardId(deckId)) {
            if (side == 0) {
                const AvatarStatus::SideStatus* avatar = AvatarSide(side);
                card = avatar != nullptr ? avatar->avatarCard : -1;
            } else if (IsAccessoryMissionPlay()) {
                card = MissionOpponentAvatarCard(*database);
            }
        }
        // A replacement that does not exist leaves the position without a virtual card; the row
        // may still hold what an earlier battle wrote, so it is not listed.
        const CardData::CardRecord* source =
            card >= 0 && card < database->GetCardCount() ? database->GetCardRecord(card) : nullptr;
        if (source == nullptr) {
            rebuilt.push_back(-1);
            continue;
        }
        CardData::CardRecord record = *source;
        const auto& equipped = tables->equipped[static_cast<size_t>(set)];
        const AccessoryTableRecord* items[kSlots] = {};
        int32_t kinds[kSlots] = {-1, -1, -1, -1};
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            const AccessoryTableRecord* item = FindAccessoryItem(equipped[static_cast<size_t>(slot)], &kinds[slot]);
            items[slot] = item != nullptr && AccessoryKindFits(slot, kinds[slot]) ? item : nullptr;
        }
        const AccessoryTableRecord* extra = items[0];
        const AccessoryTableRecord* abilityItem = nullptr;
        const AccessoryTableRecord* specialItem = items[1] != nullptr && kinds[1] == 2 ? items[1] : nullptr;
        // 6. A player-made card (or, on side 1, a card of the override range) takes its own ability
        // names that are ability accessories; an equipped one wins.
        if (CardDatabase::IsPlayerMadeCardId(source->id) || (side == 1 && database->IsBetweenRangeMarkers(card))) {
            const AccessoryTables* itemTables = AccessoryTables::GetInstance();
            for (const char* abilityName : record.abilityNames) {
                const AccessoryTableRecord* found =
                    itemTables != nullptr && abilityName != nullptr && abilityName[0] != '\0'
                        ? itemTables->FindByName(1, abilityName)
                        : nullptr;
                if (found != nullptr) {
                    abilityItem = found;
                }
            }
        }
        if (items[1] != nullptr && kinds[1] == 1) {
            abilityItem = items[1];
        }
        const int32_t reservedIndex = 7 * side + set;
        const AccessoryTableRecord* bonus = items[2];
        const AccessoryTableRecord* rename = items[3];
        bool variantsAllowed = true;
        // 7. The ability list: the card's (or the avatar's) abilities; ordinary ones only without an
        // ability accessory.
        std::vector<std::string>& abilities = tables->abilityLists[virtualCard];
        abilities.clear();
        const AvatarStatus::SideStatus* avatar = AvatarSide(side);
        const bool avatarCard = database->IsAvatarCard(card) && !CardDatabase::IsSpecialCardId(record.id);
        for (int32_t j = 0; j < 7; ++j) {
            std::string name;
            if (avatarCard && avatar != nullptr) {
                name = avatar->abilityNames[static_cast<size_t>(j)];
            } else if (j < 3 && record.abilityNames[j] != nullptr) {
                name = record.abilityNames[j];
            }
            const CardData::AbilityRecord* ability = name.empty() ? nullptr : database->FindAbilityByName(name.c_str());
            if (ability == nullptr) {
                continue;
            }
            if (ability->unread08 >= 43 || abilityItem == nullptr) {
                abilities.push_back(name);
                if (ability->unread08 < 43 && ability->unread08 >= 26 && ability->unread08 <= 33) {
                    variantsAllowed = false;
                }
            }
        }
        // 8-9. The extra ability and the ability accessory.
        if (extra != nullptr) {
            std::string name = extra->name;
            const std::string& deadZone = BattleGameData::Get().deadZoneName;
            if (!deadZone.empty() && name == deadZone) {
                name = WriteReservedAbilityRow(*database, CardDatabase::GetAccessoryAbilityRow(reservedIndex), name,
                                               tables->abilityNameTexts[static_cast<size_t>(set)][0]);
            }
            abilities.push_back(name);
        }
        if (abilityItem != nullptr) {
            std::string name = abilityItem->effectName;
            const CardData::AbilityRecord* ability = database->FindAbilityByName(name.c_str());
            if (BattleGameData::Get().IsTransformationName(name) || (ability != nullptr && ability->unread08 == 19)) {
                name = WriteReservedAbilityRow(*database, CardDatabase::GetAccessorySpecialAbilityRow(reservedIndex),
                                               name, tables->abilityNameTexts[static_cast<size_t>(set)][1]);
            }
            if (ability != nullptr && ability->unread08 >= 26 && ability->unread08 <= 33) {
                variantsAllowed = false;
            }
            abilities.push_back(name);
            const int32_t variantBase = abilityItem->changeCardId;
            const bool ownId = (ability != nullptr && ability->unread08 == 10) || variantBase < 0;
            for (int32_t v = 0; v < kVariants; ++v) {
                WriteVariantId(record, v, ownId ? record.id : variantBase + v);
            }
            tables->variantFlag[static_cast<size_t>(position < kSets ? position : 0)] = ownId ? 0 : 1;
        }
        // 10. The abilities come from the ability list.
        for (auto& abilityName : record.abilityNames) {
            abilityName = "";
        }
        // 11. The special move of the set's reserved row.
        WriteAccessorySpecialMove(*database, *tables, side, set, virtualCard, specialItem, record);
        // 12. Parameter bonus, each at least 100.
        if (bonus != nullptr) {
            int32_t* values[3] = {&record.battleParameter1, &record.battleParameter2, &record.battleParameter3};
            const int32_t adds[3] = {bonus->hp, bonus->power, bonus->guard};
            for (int32_t index = 0; index < 3; ++index) {
                if (adds[index] != -1) {
                    *values[index] += adds[index];
                }
                *values[index] = std::max(*values[index], 100);
            }
        }
        // 13. Rename: the set's special-move name text and the item's cost.
        if (rename != nullptr) {
            tables->overrideList[virtualCard] = rename->wazaMaster;
            SetAccessoryText(tables->specialNameTexts[static_cast<size_t>(set)], rename->name);
            record.specialMoveName = tables->specialNameTexts[static_cast<size_t>(set)].data();
            record.specialMoveLevel = rename->cost;
        }
        // 14. Variant ids that are no card ids follow the first.
        const int32_t first = ReadVariantId(record, 0);
        if (database->FindIndexById(first) >= 0) {
            for (int32_t v = 1; v < kVariants; ++v) {
                if (database->FindIndexById(ReadVariantId(record, v)) < 0) {
                    WriteVariantId(record, v, first + v);
                }
            }
        }
        // 15-16. The variant cards, then the card itself.
        for (int32_t v = 0; v < kVariants; ++v) {
            BuildVariantCard(record, side, set, database->FindIndexById(ReadVariantId(record, v)), v,
                             variantsAllowed && !IsFixedAccessoryCard(source->id));
        }
        database->ReplaceCard(virtualCard, record);
        rebuilt.push_back(virtualCard);
    }
    // 4. The deck list becomes the virtual cards.
    deck->Clear();
    for (int32_t card : rebuilt) {
        deck->Append(card);
    }
}

} // namespace Vantor::Velk
