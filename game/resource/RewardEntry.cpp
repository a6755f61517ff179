#include "game/resource/RewardEntry.h"

#include "engine/core/Log.h"

#include "game/data/CardDatabase.h"
#include "game/data/AccessoryTables.h"
#include "game/data/BlankCardTables.h"
#include "game/data/CreationData.h"
#include "game/data/EditSealTables.h"
#include "game/data/ItemShopTables.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerPossessions.h"
#include "game/data/SavePlayData.h"
#include "game/menu/cardedit/BlankCard.h"
#include "game/resource/AddOnManager.h"
#include "game/resource/FileExists.h"
#include "game/resource/MessageTable.h"

#include <algorithm>
#include <climits>

namespace Vantor::Velk {

namespace {

constexpr const char* kItemTextureFolder = "resource/mox7/common/texture/item/";
constexpr const char* kDefaultIconPath = "resource/mox7/common/texture/item/item_pexa";
constexpr const char* kAccessoryIconPrefix = "resource/mox7/common/texture/acc/Acc_";
constexpr const char* kSealIconPrefix = "resource/mox7/common/texture/acc/seal_";
constexpr const char* kCardEditFolder = "resource/mox7/creation/card_edit/";
constexpr const char* kCardFolder = "resource/mox7/card/";
constexpr const char* kCardAvatarPath = "resource/mox7/card/avatar";
constexpr const char* kBlankCardIconPath = "resource/mox7/common/texture/item/item_blank_01";
constexpr const char* kPlayCounterIconPath = "resource/mox7/common/texture/item/item_custom";
constexpr const char* kTextureExtension = ".dds";

// Message files and entries.
constexpr int32_t kMenuFile = static_cast<int32_t>(MessageFileId::Menu);
constexpr int32_t kItemFile = static_cast<int32_t>(MessageFileId::Item);
constexpr int32_t kSealFile = static_cast<int32_t>(MessageFileId::CreationSeal);
constexpr int32_t kAccessoryFile = static_cast<int32_t>(MessageFileId::Accessory);
constexpr int32_t kMoneyNameEntry = 60;
constexpr int32_t kPlayCounterNameEntry = 62;
constexpr int32_t kAccessoryRarityLabelEntry = 63; // + rarity_id
constexpr int32_t kCardRarityLabelEntry = 69;      // + card rarity index
constexpr int32_t kPlayCounterCountEntry = 85;
constexpr int32_t kCardEditNoteEntry = 145; // in the menu file

// Card-edit resource id ranges.
constexpr int32_t kSealCharacterFirst = 10001;
constexpr int32_t kSealCharacterLast = 15000;
constexpr int32_t kBackgroundLast = 16000;
constexpr int32_t kFrameLast = 17000;
constexpr int32_t kEffectLast = 18000;

// Icon sets of list icons.
constexpr int32_t kIconSetUnknown = -1;
constexpr int32_t kIconSetItemCategory = 4;
constexpr int32_t kIconSetBattleApp = 5;
constexpr int32_t kIconSetAccessory = 6;
constexpr int32_t kIconSetSeal = 7;
constexpr int32_t kIconSetCardEdit = 8;
constexpr int32_t kIconSetCard = 9;
constexpr int32_t kIconSetTicket = 10;
constexpr int32_t kIconSetPlayCounter = 11;
constexpr int32_t kIconSetMoney = 12;

// Rarity-icon frame by input 0..13.
constexpr std::array<int32_t, 14> kFrameTable = {0, 1, 2, 6, 5, 3, 4, 3, 0, 1, 4, 5, 6, 2};

MessageTable& Messages() {
    return MessageTable::GetInstance();
}

std::string AccessoryRarityLabel(int32_t rarityId) {
    return Messages().GetText(kAccessoryRarityLabelEntry + rarityId, kItemFile) + " ";
}

std::string CardRarityLabel(int32_t rarityIndex) {
    return Messages().GetText(kCardRarityLabelEntry + rarityIndex, kItemFile) + " ";
}

std::string AccessoryIconPath(const char* prefix, const AccessoryTableRecord& record) {
    return prefix + std::to_string(record.slotType) + "_" + std::to_string(record.rarity);
}

bool IsAccessoryId(int32_t id) {
    return id >= 1 && id <= kMaxAccessoryId;
}

void ReplaceAllInRewardEntry(std::string& text, std::string_view pattern, std::string_view replacement) {
    size_t position = 0;
    while ((position = text.find(pattern, position)) != std::string::npos) {
        text.replace(position, pattern.size(), replacement);
        position += replacement.size();
    }
}

int32_t FrameFromTable(int32_t input) {
    if (input < 0 || input >= static_cast<int32_t>(kFrameTable.size())) {
        return 0;
    }
    return kFrameTable[static_cast<size_t>(input)];
}

int32_t AccessoryFrameBase(int32_t effectType) {
    switch (effectType) {
    case 0:
        return 12;
    case 1:
    case 2:
        return 18;
    case 4:
        return 6;
    default:
        return 0; // 3 and unknown types
    }
}

int32_t BattleAppFrameBase(int32_t type) {
    switch (type) {
    case 0:
        return 12;
    case 1:
        return 0;
    case 2:
        return 6;
    case 6:
        return 18;
    case 7:
        return 24;
    default:
        return 30;
    }
}

// The card record of a card id with its index, or null.
const CardRecord* FindCard(int32_t cardId, int32_t* index) {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return nullptr;
    }
    *index = database->FindIndexById(cardId);
    return *index >= 0 ? database->GetCard(*index) : nullptr;
}

// Rarity index of a card id (0 for an unknown card).
int32_t CardRarityIndex(int32_t cardId) {
    int32_t index = -1;
    const CardRecord* card = FindCard(cardId, &index);
    return card != nullptr ? RarityFromCode(CardDatabase::GetInstance()->GetRarityCode(index)) : 0;
}

const BattleAppRecord* FindApp(int32_t appId) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr ? database->FindAppById(appId) : nullptr;
}

int64_t ClampToInt32(int64_t value) {
    return std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
}

// money += amount, kept within 0..kMoneyCap.
void AddMoney(PlayerPossessions& possessions, int64_t amount) {
    int64_t money = static_cast<int64_t>(possessions.money) + amount;
    possessions.money = static_cast<uint32_t>(std::clamp<int64_t>(money, 0, kMoneyCap));
    possessions.changed = true;
}

// The money of accessories beyond the limit; 0 for rarities outside the table.
int64_t MoneyForRarity(int32_t rarityId) {
    if (rarityId < 0 || rarityId >= static_cast<int32_t>(kMoneyPerAccessoryRarity.size())) {
        return 0;
    }
    return kMoneyPerAccessoryRarity[static_cast<size_t>(rarityId)];
}

// Gives up to count accessories within the ownership limit; returns the money value of the rest
// (money itself is not changed here).
int64_t GrantAccessory(const AccessoryTableRecord& record, int32_t count) {
    PlayDataFront* front = PlayDataFront::GetInstance();
    const int32_t owned = front != nullptr ? front->GetAccessoryCount(record.id) : 0;
    const int32_t room = front != nullptr ? std::max(record.ownLimit - owned, 0) : 0;
    const int32_t given = std::min(count, room);
    for (int32_t i = 0; i < given; ++i) {
        front->AddAccessory(record.id);
    }
    return static_cast<int64_t>(count - std::max(given, 0)) * MoneyForRarity(record.rarity);
}

// The seal (an owned card-edit part) is owned at most once; a seal that was not owned before is marked new.
void GrantSeal(PlayerPossessions& possessions, int32_t sealId, int32_t count) {
    CreationData* creation = CreationData::GetInstance();
    if (creation == nullptr) {
        return;
    }
    const OwnedPart* seal = creation->FindPart(sealId);
    const int32_t owned = seal != nullptr ? seal->count : 0;
    const uint16_t isNew = owned == 0 ? 1 : seal->isNew;
    const int64_t total = std::clamp<int64_t>(static_cast<int64_t>(owned) + count, 0, 1);
    creation->SetPartCount(sealId, static_cast<uint16_t>(total), isNew);
    possessions.changed = true;
}

void CopyMoneyToRecord(PlayerPossessions& possessions) {
    if (SavePlayData* save = SavePlayData::GetInstance()) {
        save->Image().Set<uint64_t>(SavePlayData::kMoney, possessions.money);
    }
}

// The first accessory of a set, or null.
const AccessoryTableRecord* FirstAccessoryOfSet(const AccessoryUnitSetTableRecord& set) {
    return FindAccessoryRecord(set.accIds[0]);
}

} // namespace

int32_t RarityFromCode(std::string_view code) {
    if (code == "C") {
        return 0;
    }
    if (code == "R") {
        return 1;
    }
    if (code == "SR") {
        return 2;
    }
    if (code == "CP" || code == "CP2") {
        return 3;
    }
    if (code == "P") {
        return 4;
    }
    if (code == "UR") {
        return 5;
    }
    if (code == "SEC") {
        return 6;
    }
    return 3;
}

int32_t RarityRankFromCode(std::string_view code) {
    if (code == "C") {
        return 0;
    }
    if (code == "R") {
        return 1;
    }
    if (code == "SR") {
        return 2;
    }
    if (code == "UR") {
        return 4;
    }
    if (code == "SEC") {
        return 5;
    }
    return 3; // CP, CP2, P and unknown codes
}

const EditSealRow* FindCardEditResource(int32_t id, std::string* path) {
    const EditSealRow* row = nullptr;
    if (id >= kSealCharacterFirst && id <= kSealCharacterLast) {
        row = EditSealTables::FindCharacter(id);
    } else if (id > kSealCharacterLast && id <= kBackgroundLast) {
        row = EditSealTables::FindBackground(id);
    } else if (id > kBackgroundLast && id <= kFrameLast) {
        row = EditSealTables::FindFrame(id);
    } else if (id > kFrameLast && id <= kEffectLast) {
        row = EditSealTables::FindEffect(id);
    }
    if (row != nullptr && path != nullptr) {
        *path = kCardEditFolder + row->resourceName;
    }
    return row;
}

void GetItemIconPath(const RewardEntry& entry, std::string& name, std::string& path, int32_t mode, bool withRarity) {
    path = kDefaultIconPath;
    name.clear();
    switch (static_cast<RewardKind>(entry.kind)) {
    case RewardKind::Money:
        name = Messages().GetText(kMoneyNameEntry, kItemFile);
        break;
    case RewardKind::Accessory:
        if (const AccessoryTableRecord* record = FindAccessoryRecord(entry.id)) {
            path = AccessoryIconPath(kAccessoryIconPrefix, *record);
            if (withRarity) {
                name = AccessoryRarityLabel(record->rarity);
            }
            name += Messages().GetTextByLabel(record->nameMsgId, kAccessoryFile);
            if (mode == 1 && record->cardEditDisable == 0) {
                name += Messages().GetText(kCardEditNoteEntry, kMenuFile);
            }
        }
        break;
    case RewardKind::Item: {
        std::string folder = LanguageSuffix(Messages().language);
        if (!folder.empty()) {
            folder.erase(0, 1);
        }
        const std::string localized = kItemTextureFolder + folder + "/item_" + std::to_string(entry.id);
        const std::string localizedFile = localized + kTextureExtension;
        if (AddOnManager::HasAddOnFile(AddOnManager::LanguagePackId(), localizedFile) || FileExists(localizedFile)) {
            path = localized;
        } else {
            path = kItemTextureFolder + std::string("item_") + std::to_string(entry.id);
        }
        ItemShopTables::GetItemName(ItemShopTables::FindItem(entry.id), name);
        break;
    }
    case RewardKind::Seal:
        if (IsAccessoryId(entry.id)) {
            if (const AccessoryTableRecord* record = FindAccessoryRecord(entry.id)) {
                path = AccessoryIconPath(kSealIconPrefix, *record);
                if (withRarity) {
                    name = AccessoryRarityLabel(record->rarity);
                }
                name += Messages().GetTextByLabel(record->nameMsgId, kAccessoryFile);
            }
        } else if (const EditSealRow* row = FindCardEditResource(entry.id, &path)) {
            if (withRarity) {
                name = AccessoryRarityLabel(row->rarity);
            }
            name += Messages().GetTextByLabel(row->nameMsgId, kSealFile);
        }
        break;
    case RewardKind::BattleApp:
        if (const BattleAppRecord* app = FindApp(entry.id)) {
            name = app->name;
        }
        break;
    case RewardKind::Card: {
        path = kCardAvatarPath;
        int32_t index = -1;
        if (const CardRecord* card = FindCard(entry.id, &index)) {
            const CardDatabase* database = CardDatabase::GetInstance();
            path = kCardFolder + card->cardNumber;
            if (withRarity) {
                name = CardRarityLabel(RarityFromCode(database->GetRarityCode(index)));
            }
            name += card->cardNumber + " " +
                    GetCharacterDisplayName(database->GetCharacterName(index), database->GetNameVariant(index));
        }
        break;
    }
    case RewardKind::BlankCard:
        path = kBlankCardIconPath;
        if (const BlankCardPatternRow* row = BlankCardTables::FindPattern(entry.id)) {
            BlankCardPatternTable::GetAbilityText(*row, name);
        }
        break;
    case RewardKind::PlayCounter: {
        path = kPlayCounterIconPath;
        std::string count = Messages().GetText(kPlayCounterCountEntry, kItemFile);
        ReplaceAllInRewardEntry(count, "<number>", std::to_string(entry.count));
        name = Messages().GetText(kPlayCounterNameEntry, kItemFile) + count;
        break;
    }
    case RewardKind::AccessorySet:
    case RewardKind::SealSet:
        if (const AccessoryUnitSetTableRecord* set = FindAccessoryUnitSetRecord(entry.id)) {
            const AccessoryTableRecord* first = FirstAccessoryOfSet(*set);
            const bool accessories = entry.kind == static_cast<int32_t>(RewardKind::AccessorySet);
            if (first != nullptr) {
                path = AccessoryIconPath(accessories ? kAccessoryIconPrefix : kSealIconPrefix, *first);
                if (withRarity) {
                    name = AccessoryRarityLabel(first->rarity);
                }
            }
            name += Messages().GetTextByLabel(set->unitSetNameId, kAccessoryFile);
            if (accessories && mode == 1 && first != nullptr && first->cardEditDisable == 0) {
                name += Messages().GetText(kCardEditNoteEntry, kMenuFile);
            }
        }
        break;
    default:
        break;
    }
    path += kTextureExtension;
}

int32_t GetRewardRarity(const RewardEntry& entry) {
    switch (static_cast<RewardKind>(entry.kind)) {
    case RewardKind::Accessory:
    case RewardKind::Seal:
        if (entry.kind == static_cast<int32_t>(RewardKind::Accessory) || IsAccessoryId(entry.id)) {
            const AccessoryTableRecord* record = FindAccessoryRecord(entry.id);
            return record != nullptr ? record->rarity : 0;
        } else {
            const EditSealRow* row = FindCardEditResource(entry.id, nullptr);
            return row != nullptr ? row->rarity : 0;
        }
    case RewardKind::BattleApp: {
        const BattleAppRecord* app = entry.id != 0 ? FindApp(entry.id) : nullptr;
        return app != nullptr ? app->rarity : 0;
    }
    case RewardKind::Card:
        return CardRarityIndex(entry.id);
    case RewardKind::AccessorySet:
    case RewardKind::SealSet: {
        const AccessoryUnitSetTableRecord* set = FindAccessoryUnitSetRecord(entry.id);
        const AccessoryTableRecord* first = set != nullptr ? FirstAccessoryOfSet(*set) : nullptr;
        return first != nullptr ? first->rarity : 0;
    }
    default:
        return 0;
    }
}

void GetRewardIconFrame(int32_t kind, int32_t id, int32_t& iconSet, float& frame) {
    iconSet = kIconSetUnknown;
    frame = 0.0f;
    switch (static_cast<RewardKind>(kind)) {
    case RewardKind::Money:
        iconSet = kIconSetMoney;
        break;
    case RewardKind::Accessory:
    case RewardKind::Seal:
        if (kind == static_cast<int32_t>(RewardKind::Accessory) || IsAccessoryId(id)) {
            iconSet = kind == static_cast<int32_t>(RewardKind::Accessory) ? kIconSetAccessory : kIconSetSeal;
            if (const AccessoryTableRecord* record = FindAccessoryRecord(id)) {
                frame = static_cast<float>(AccessoryFrameBase(record->effectType) + record->rarity);
            }
        } else {
            iconSet = kIconSetCardEdit;
            if (const EditSealRow* row = FindCardEditResource(id, nullptr)) {
                frame = static_cast<float>(row->rarity);
            }
        }
        break;
    case RewardKind::Item: {
        // An unknown item shows the category icon set with frame 0.
        const ItemDataRow* row = ItemShopTables::FindItem(id);
        if (row != nullptr && row->category == 0) {
            iconSet = kIconSetTicket;
            frame = static_cast<float>(id - 1);
        } else {
            iconSet = kIconSetItemCategory;
            if (row != nullptr && row->subCategory >= 1 && row->subCategory <= 7) {
                frame = static_cast<float>(FrameFromTable(row->subCategory + 6));
            }
        }
        break;
    }
    case RewardKind::BattleApp:
        iconSet = kIconSetBattleApp;
        if (const BattleAppRecord* app = FindApp(id)) {
            frame = static_cast<float>(BattleAppFrameBase(app->type) + app->rarity);
        }
        break;
    case RewardKind::Card:
        iconSet = kIconSetCard;
        frame = static_cast<float>(FrameFromTable(CardRarityIndex(id)));
        break;
    case RewardKind::BlankCard: {
        iconSet = kIconSetCard;
        const BlankCardPatternRow* row = BlankCardTables::FindPattern(id);
        frame = static_cast<float>(FrameFromTable(row != nullptr ? RarityFromCode(row->rarity) : 0));
        break;
    }
    case RewardKind::PlayCounter:
        iconSet = kIconSetPlayCounter;
        break;
    default:
        break;
    }
}

namespace {

// Fills an empty card from a blank-card pattern: drawn from the pattern's rarity lot group, or the
// pattern's own values. False (card left empty) when a drawn pattern's group is missing or no generator
// is registered for the draw.
bool FillFromBlankCardPattern(const BlankCardPatternRow& row, BlankCard& card) {
    card = BlankCard();
    if (row.isRandom == 1) {
        const BlankCardTables* tables = BlankCardTables::GetInstance();
        const BlankCardRarityLotTable* lots = tables != nullptr ? tables->GetRarityLotTable() : nullptr;
        if (lots == nullptr || lots->FindGroup(row.lotRarityPattern) == nullptr ||
            MasterDataRandom::GetGenerator() == nullptr) {
            Vantor::LogPrint("Data", "blank card pattern %d: no rarity lot group \"%s\" to draw from", row.id,
                             row.lotRarityPattern.c_str());
            return false;
        }
        lots->Draw(row.lotBattleType, row.lotRarityPattern, card);
        return true;
    }
    card.battleType = row.battleType;
    card.rarity = row.rarity;
    card.param = row.param;
    card.ciDefault = row.ciDefault;
    card.enableAbility2 = row.enableAbility2;
    return true;
}

int32_t BlankCardValue(const BlankCard& card) {
    return kBlankCardValueByRarity[static_cast<size_t>(RarityFromCode(card.rarity))];
}

} // namespace

int32_t FillEditCardFromReward(const RewardEntry& entry, BlankCard& card) {
    const BlankCardPatternRow* row = BlankCardTables::FindPattern(entry.id);
    if (row == nullptr) {
        card = BlankCard();
        return -1;
    }
    if (!FillFromBlankCardPattern(*row, card)) {
        return -1;
    }
    return NextFreeBlankCardId();
}

int32_t GrantReward(const RewardEntry& entry) {
    PlayerPossessions* possessions = PlayerPossessions::GetInstance();
    if (possessions == nullptr) {
        return 0;
    }
    int64_t result = 0;
    switch (static_cast<RewardKind>(entry.kind)) {
    case RewardKind::Money:
        AddMoney(*possessions, entry.count);
        CopyMoneyToRecord(*possessions);
        return 0;
    case RewardKind::Accessory: {
        const AccessoryTableRecord* record = FindAccessoryRecord(entry.id);
        if (record == nullptr) {
            return 0;
        }
        result = GrantAccessory(*record, entry.count);
        AddMoney(*possessions, result);
        CopyMoneyToRecord(*possessions);
        break;
    }
    case RewardKind::Item: {
        const ItemDataRow* row = ItemShopTables::FindItem(entry.id);
        if (row == nullptr) {
            return 0;
        }
        PlayDataFront* front = PlayDataFront::GetInstance();
        const int32_t owned = front != nullptr ? front->GetStock(entry.id) : 0;
        const int32_t given = front != nullptr ? std::min(entry.count, std::max(row->ownMax - owned, 0)) : 0;
        if (given > 0) {
            front->AddStock(entry.id, given);
        }
        result = static_cast<int64_t>(entry.count - std::max(given, 0)) * row->limitChangePexa;
        AddMoney(*possessions, result);
        CopyMoneyToRecord(*possessions);
        break;
    }
    case RewardKind::Seal:
        if (IsAccessoryId(entry.id)) {
            const AccessoryTableRecord* record = FindAccessoryRecord(entry.id);
            if (record == nullptr || record->cardEditDisable != 0) {
                return 0;
            }
        } else if (FindCardEditResource(entry.id, nullptr) == nullptr) {
            return 0;
        }
        GrantSeal(*possessions, entry.id, entry.count);
        return 0;
    case RewardKind::BattleApp:
        return 0;
    case RewardKind::Card: {
        int32_t index = -1;
        if (FindCard(entry.id, &index) == nullptr) {
            return 0;
        }
        PlayDataFront* front = PlayDataFront::GetInstance();
        if (front == nullptr) {
            return 0;
        }
        if (front->IsCardRegistered(entry.id)) {
            const int32_t rarity = RarityFromCode(CardDatabase::GetInstance()->GetRarityCode(index));
            const int32_t points = kRegisteredCardPoints[static_cast<size_t>(rarity)];
            front->AddStock(kCardPointItemId, points);
            return points;
        }
        front->RegisterCard(entry.id);
        return 0;
    }
    case RewardKind::BlankCard: {
        const BlankCardPatternRow* row = BlankCardTables::FindPattern(entry.id);
        BlankCard card;
        if (row == nullptr || !FillFromBlankCardPattern(*row, card)) {
            return 0;
        }
        if (NextFreeBlankCardId() < 0 || card.AddToPlayerCards() < 0) {
            return BlankCardValue(card);
        }
        return 0;
    }
    case RewardKind::PlayCounter:
        if (CreationData* creation = CreationData::GetInstance()) {
            creation->pointPool =
                static_cast<int32_t>(static_cast<int64_t>(GetCurrentPlayCounter()) + entry.count);
        }
        possessions->changed = true;
        return 0;
    case RewardKind::AccessorySet:
    case RewardKind::SealSet: {
        const AccessoryUnitSetTableRecord* set = FindAccessoryUnitSetRecord(entry.id);
        if (set == nullptr) {
            return 0;
        }
        const bool seals = entry.kind == static_cast<int32_t>(RewardKind::SealSet);
        for (int32_t accessoryId : set->accIds) {
            const AccessoryTableRecord* record = FindAccessoryRecord(accessoryId);
            if (record == nullptr) {
                continue;
            }
            if (seals) {
                if (record->cardEditDisable == 0) {
                    GrantSeal(*possessions, accessoryId, entry.count);
                }
            } else {
                result += GrantAccessory(*record, entry.count);
            }
        }
        AddMoney(*possessions, result);
        CopyMoneyToRecord(*possessions);
        break;
    }
    default:
        return 0;
    }
    return static_cast<int32_t>(ClampToInt32(result));
}

void GetBlankCardIconPath(const BlankCard& card, std::string& path) {
    char digit = '1';
    if (card.rarity == "R") {
        digit = '2';
    } else if (card.rarity == "SR") {
        digit = '3';
    } else if (card.rarity == "UR") {
        digit = '4';
    }
    path = std::string("resource/mox7/common/texture/item/item_blank_0") + digit + kTextureExtension;
}

void GetEditCardRewardName(const BlankCard& card, std::string& text) {
    text = CardRarityLabel(RarityFromCode(card.rarity)) + FormatEditCardAbilityText(card);
}

} // namespace Vantor::Velk
