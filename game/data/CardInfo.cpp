#include "game/data/CardInfo.h"

#include "game/data/CardDatabase.h"
#include "game/data/CardRules.h"
#include "game/resource/LanguageText.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr int32_t kSpecialBattleType = 3;
constexpr int32_t kPlayerMadeStyleFirstId = 200000; // from here on a default-pair answer is a miss
constexpr int32_t kFirstAvatarAbilityId = 220000;
constexpr int32_t kLastAvatarAbilityId = 220050;
constexpr int32_t kAvatarAbilityCount = 3;
constexpr int32_t kRecordAbilityCount = 3;
constexpr const char kEmptyInfoText[1] = {'\0'};

CardInfoSources g_sources;

bool SameInfoText(const char* left, const char* right) {
    return left != nullptr && right != nullptr && std::strcmp(left, right) == 0;
}

// True when a special move answered by the table is the fixed default pair (compared as texts, so a
// record that genuinely holds the pair counts as a miss too).
bool IsDefaultPair(const CardData::SpecialMoveRecord* move) {
    const CardRules& rules = CardRules::Get();
    return move != nullptr && !rules.defaultMoveCharacter.empty() &&
           SameInfoText(move->characterName, rules.defaultMoveCharacter.c_str()) &&
           SameInfoText(move->name, rules.defaultMoveName.c_str());
}

} // namespace

const CardData::UnitRecord& DefaultUnitRecord() {
    static const CardData::UnitRecord unit = [] {
        CardData::UnitRecord record{};
        for (CardData::String* field :
             {&record.name, &record.displayName, &record.text18, &record.text20, &record.text28, &record.text30}) {
            *field = kEmptyInfoText;
        }
        return record;
    }();
    return unit;
}

void CardInfo::SetSources(const CardInfoSources& sources) {
    g_sources = sources;
}

const CardInfoSources& CardInfo::GetSources() {
    return g_sources;
}

CardInfo::CardInfo(int32_t cardIndex, int32_t side) {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return;
    }
    const CardData::CardRecord* card = database->GetCardRecord(cardIndex);
    if (card != nullptr && card->valid == 1) {
        const CardAccessoryOverrides* overrideSource = g_sources.overrides;
        const bool overrides = overrideSource != nullptr && overrideSource->HasOverrides(side);
        const int32_t id = card->id;
        const bool specialId = CardDatabase::IsSpecialCardId(id);
        const CardAvatarChoices* avatar = g_sources.avatar;
        const bool avatarCard =
            avatar != nullptr && avatar->AppliesTo(side) && !specialId && database->IsAvatarCard(cardIndex);
        const int32_t mapped = overrides ? overrideSource->MapCardIndex(cardIndex) : cardIndex;
        const bool madeStyle =
            CardDatabase::IsPlayerMadeCardId(database->GetCardId(mapped)) || database->IsBetweenRangeMarkers(mapped);
        const bool avatarAbility = !specialId && id >= kFirstAvatarAbilityId && id <= kLastAvatarAbilityId;

        index = cardIndex;
        record = card;
        battleType = database->GetBattleTypeByIndex(cardIndex);
        rarity = database->GetRarityCode(cardIndex);
        moveKind = database->FindSpecialMoveKind(card->specialMoveKind);

        // Special move.
        const std::string* owner = overrides ? overrideSource->FindSpecialMoveOwner(side, cardIndex) : nullptr;
        if (owner != nullptr) {
            move = database->FindSpecialMove(owner->c_str(), card->specialMoveName);
            if (IsDefaultPair(move)) {
                move = database->FindSpecialMoveByName(card->specialMoveName);
            }
        } else if (avatarCard) {
            move = database->FindSpecialMove(card->characterName, avatar->GetSpecialMoveName(side).c_str());
        } else if (madeStyle) {
            move = database->FindSpecialMoveByName(card->specialMoveName);
            SpecialMoveItem item;
            if (g_sources.items != nullptr && g_sources.items->FindByName(card->specialMoveName, &item)) {
                const CardData::SpecialMoveRecord* table =
                    database->FindSpecialMove(item.characterName.c_str(), item.moveName.c_str());
                if (table != nullptr) {
                    ownMove = *table;
                    move = &ownMove;
                    if (card->specialMoveLevel != item.level) {
                        const int64_t power = static_cast<int64_t>(table->power) +
                                              static_cast<int64_t>(kPowerPerLevel) *
                                                  (static_cast<int64_t>(card->specialMoveLevel) - item.level);
                        ownMove.power =
                            static_cast<int32_t>(std::clamp<int64_t>(power, kMinAdjustedPower, kMaxAdjustedPower));
                    }
                }
            }
        } else {
            move = database->FindSpecialMove(card->characterName, card->specialMoveName);
            if (id >= kPlayerMadeStyleFirstId && IsDefaultPair(move)) {
                move = database->FindSpecialMoveByName(card->specialMoveName);
            }
        }

        // Abilities.
        if (overrides) {
            const std::vector<std::string>* names = overrideSource->FindAbilityNames(side, cardIndex);
            if (names != nullptr) {
                const size_t count = std::min(names->size(), abilities.size());
                for (size_t slot = 0; slot < count; ++slot) {
                    abilities[slot] = database->FindAbilityByName((*names)[slot].c_str());
                }
            }
        } else if (avatarCard) {
            for (int32_t slot = 0; slot < kAvatarAbilityCount; ++slot) {
                abilities[static_cast<size_t>(slot)] =
                    database->FindAbilityByName(avatar->GetAbilityName(side, slot).c_str());
            }
        } else {
            for (int32_t slot = 0; slot < kRecordAbilityCount; ++slot) {
                abilities[static_cast<size_t>(slot)] = database->FindAbilityByName(card->abilityNames[slot]);
            }
            if (avatarAbility) {
                abilities[kRecordAbilityCount] = database->FindAbilityByName(card->fourthAbilityName);
            }
        }

        // Unit.
        const CardData::UnitRecord* cardUnit = card->unitIndex == -1 ? nullptr : database->GetUnit(card->unitIndex);
        unit = cardUnit != nullptr ? cardUnit : &DefaultUnitRecord();

        // Accessory group.
        int32_t memberId = 0;
        if (overrides && overrideSource->FindMemberId(side, cardIndex, &memberId)) {
            const std::vector<int32_t>* members = overrideSource->FindGroupMembers(side, memberId);
            if (members != nullptr && !members->empty()) {
                groupLast = static_cast<int32_t>(members->size()) - 1;
                groupLeader = members->front();
                const auto found = std::find(members->begin(), members->end(), memberId);
                groupPosition = found != members->end() ? static_cast<int32_t>(found - members->begin()) : 0;
            }
        }
    }
    if (record == nullptr) {
        record = database->GetCardRecord(0);
        index = 0;
    }
    ResolveBossKind();
    ResolveSpecialTypeIndex();
}

CardInfo::CardInfo(const CardInfo& other) {
    *this = other;
}

CardInfo& CardInfo::operator=(const CardInfo& other) {
    if (this != &other) {
        index = other.index;
        record = other.record;
        moveKind = other.moveKind;
        move = other.move;
        abilities = other.abilities;
        unit = other.unit;
        battleType = other.battleType;
        rarity = other.rarity;
        bossKind = other.bossKind;
        specialTypeIndex = other.specialTypeIndex;
        groupLeader = other.groupLeader;
        groupPosition = other.groupPosition;
        groupLast = other.groupLast;
        ownMove = other.ownMove;
        FixOwnMove(other);
    }
    return *this;
}

void CardInfo::FixOwnMove(const CardInfo& other) {
    if (other.move == &other.ownMove) {
        move = &ownMove;
    }
}

bool CardInfo::IsCharacter(const char* name) const {
    return record != nullptr && SameInfoText(record->characterName, name);
}

void CardInfo::GetCharacterCodeFullWidth(std::string* out) const {
    *out = ToFullWidth(record != nullptr ? record->characterCode : "");
}

int32_t CardInfo::GetPlateStyle() const {
    if (record == nullptr) {
        return 0;
    }
    for (const CardPlateStyleEntry& entry : CardRules::Get().plateStyles) {
        if (SameInfoText(record->characterName, entry.characterName.c_str()) && record->formNumber == entry.form) {
            return entry.style;
        }
    }
    return 0;
}

void CardInfo::ResolveBossKind() {
    bossKind = 0;
    if (record == nullptr) {
        return;
    }
    for (const CardBossEntry& entry : CardRules::Get().bosses) {
        if (!entry.characterName.empty() && SameInfoText(record->characterName, entry.characterName.c_str()) &&
            (entry.form == -1 || entry.form == record->formNumber)) {
            bossKind = entry.bossClass;
            return;
        }
    }
}

void CardInfo::ResolveSpecialTypeIndex() {
    specialTypeIndex = 0;
    if (record == nullptr || battleType != kSpecialBattleType) {
        return;
    }
    for (const CardSpecialTypeEntry& entry : CardRules::Get().specialTypes) {
        if (!entry.word.empty() && SameInfoText(record->battleTypeWord, entry.word.c_str())) {
            specialTypeIndex = entry.typeClass;
            return;
        }
    }
}

} // namespace Vantor::Velk
