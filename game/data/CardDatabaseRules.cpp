// The card rules of the card database: battle types, avatar and id rules, special-move keys, character
// forms, computer profiles and the character special cases. Their fixed texts come from CardRules.

#include "game/data/CardDatabase.h"

#include "game/data/CardRules.h"
#include "game/resource/LanguageText.h"

#include <cstring>
#include <map>

namespace Vantor::Velk {

namespace {

using CardData::Table;

constexpr const char* kEliteWord = "エリート";
constexpr const char* kHeroWord = "ヒーロー";
constexpr const char* kBerserkerWord = "バーサーカー";
constexpr const char* kMoveKeySeparator = "＿";
constexpr const char kEmpty[1] = {'\0'};

constexpr int32_t kBattleTypeNone = -2;
constexpr int32_t kBattleTypeSpecial = 3;

constexpr int32_t kFirstSpecialCardId = 65005;
constexpr int32_t kLastSpecialCardId = 65016;
constexpr int32_t kFirstAvatarIdCardId = 220000;
constexpr int32_t kLastAvatarIdCardId = 220050;
constexpr int32_t kFirstPlayerMadeCardId = 210000;
constexpr int32_t kLastPlayerMadeCardId = 219999;
constexpr int32_t kAvatarExcludedIds[] = {301201, 301208, 302208, 303136};
constexpr int32_t kFixedListExtraIds[] = {46230, 46240, 46260, 101536, 102302, 103601};
constexpr int32_t kFixedListFirst = 46000;
constexpr int32_t kFixedListLast = 46210;
constexpr int32_t kFixedListStep = 10;
constexpr int32_t kFirstRangeMarkerId = 230015;
constexpr int32_t kSecondRangeMarkerId = 230021;
constexpr int32_t kCpuProfileCardCount = 8;

bool SameText(const char* left, const char* right) {
    return left != nullptr && right != nullptr && std::strcmp(left, right) == 0;
}

// SameText to a rule text; an empty rule text (missing in the game data) matches nothing.
bool EqualRule(const char* text, const std::string& rule) {
    return !rule.empty() && text != nullptr && rule == text;
}

bool FullWidthEqual(const char* left, const char* right) {
    return left != nullptr && right != nullptr && ToFullWidth(left) == ToFullWidth(right);
}

const CardData::CpuProfileRecord& DefaultProfile() {
    static const CardData::CpuProfileRecord profile = [] {
        CardData::CpuProfileRecord record{};
        record.name = kEmpty;
        return record;
    }();
    return profile;
}

} // namespace

// --- Battle types and id rules ----------------------------------------------------------------------------

int32_t CardDatabase::GetBattleTypeOfWord(const char* word) {
    if (word == nullptr) {
        return kBattleTypeNone;
    }
    if (SameText(word, kEliteWord)) {
        return 0;
    }
    if (SameText(word, kHeroWord)) {
        return 1;
    }
    if (SameText(word, kBerserkerWord)) {
        return 2;
    }
    for (const std::string& special : CardRules::Get().specialTypeWords) {
        if (EqualRule(word, special)) {
            return kBattleTypeSpecial;
        }
    }
    return kBattleTypeNone;
}

int32_t CardDatabase::GetBattleType(const CardData::CardRecord* record) const {
    return record != nullptr ? GetBattleTypeOfWord(record->battleTypeWord) : kBattleTypeNone;
}

int32_t CardDatabase::GetBattleTypeByIndex(int32_t index) const {
    return GetBattleType(GetCardRecord(index));
}

bool CardDatabase::IsEnergyBlastMove(int32_t index) const {
    const CardData::CardRecord* card = GetCardRecord(index);
    if (card == nullptr) {
        return false;
    }
    const CardData::SpecialMoveKindRecord* kind = FindSpecialMoveKind(card->specialMoveKind);
    return kind != nullptr && EqualRule(kind->attackKind, CardRules::Get().energyBlastWord);
}

bool CardDatabase::IsSpecialCardId(int32_t cardId) {
    return cardId >= kFirstSpecialCardId && cardId <= kLastSpecialCardId;
}

bool CardDatabase::IsAvatarIdCardId(int32_t cardId) {
    return cardId >= kFirstAvatarIdCardId && cardId <= kLastAvatarIdCardId;
}

bool CardDatabase::IsPlayerMadeCardId(int32_t cardId) {
    return cardId >= kFirstPlayerMadeCardId && cardId <= kLastPlayerMadeCardId;
}

bool CardDatabase::IsAvatarCard(int32_t index) const {
    const int32_t id = GetCardId(index);
    if (IsAvatarIdCardId(id)) {
        return false;
    }
    for (int32_t excluded : kAvatarExcludedIds) {
        if (id == excluded) {
            return false;
        }
    }
    const std::string name = GetCharacterName(index);
    for (const std::string& label : CardRules::Get().raceLabels) {
        if (name.find(label) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool CardDatabase::IsAvatarRaceCard(int32_t index) const {
    return !IsSpecialCardId(GetCardId(index)) && IsAvatarCard(index);
}

bool CardDatabase::IsAvatarIdCard(int32_t index) const {
    const int32_t id = GetCardId(index);
    return !IsSpecialCardId(id) && IsAvatarIdCardId(id);
}

bool CardDatabase::IsFixedListCard(int32_t index) const {
    const int32_t id = GetCardId(index);
    if (id >= kFixedListFirst && id <= kFixedListLast && (id - kFixedListFirst) % kFixedListStep == 0) {
        return true;
    }
    for (int32_t listed : kFixedListExtraIds) {
        if (id == listed) {
            return true;
        }
    }
    return false;
}

bool CardDatabase::IsBetweenRangeMarkers(int32_t index) const {
    // An index outside the table is never between the markers (also when both are missing: -1 <= -1).
    if (GetCardRecord(index) == nullptr) {
        return false;
    }
    const int32_t first = FindIndexById(kFirstRangeMarkerId);
    const int32_t second = FindIndexById(kSecondRangeMarkerId);
    return first <= index && index <= second;
}

bool CardDatabase::ComposeMoveKey(const char* characterName, const char* moveName, std::string* out) const {
    const std::string name = characterName != nullptr ? characterName : "";
    const std::string move = moveName != nullptr ? moveName : "";
    if (!HasSpecialMove(name.c_str(), move.c_str())) {
        const CardData::SpecialMoveRecord* owner = FindSpecialMoveByName(move.c_str());
        if (owner != nullptr && !SameText(owner->characterName, name.c_str())) {
            *out = std::string(owner->characterName) + kMoveKeySeparator + owner->name;
            return true;
        }
    }
    *out = name + kMoveKeySeparator + move;
    return false;
}

// --- Character forms ----------------------------------------------------------------------------------------

const CardData::CharacterFormRecord* CardDatabase::FindForm(const char* name, int32_t form, bool exactFirst) const {
    int32_t count = 0;
    const auto* records =
        reinterpret_cast<const CardData::CharacterFormRecord*>(TableAt(Table::CharacterForms, &count));
    if (name == nullptr) {
        return nullptr;
    }
    for (int32_t row = 0; row < count; ++row) {
        const CardData::CharacterFormRecord& record = records[row];
        if (record.formNumber != form) {
            continue;
        }
        if ((exactFirst && SameText(record.characterName, name)) || FullWidthEqual(record.characterName, name)) {
            return &record;
        }
    }
    return nullptr;
}

const char* CardDatabase::GetMemberText(const char* name, int32_t form) const {
    const CardData::CharacterFormRecord* record = FindForm(name, form, true);
    return record != nullptr ? record->memberText : kEmpty;
}

int32_t CardDatabase::GetCharacterId(const char* name, int32_t form) const {
    const CardData::CharacterFormRecord* record = FindForm(name, form, true);
    return record != nullptr ? record->characterId : -1;
}

const char* CardDatabase::GetFormShortText(const char* name, int32_t form) const {
    const CardData::CharacterFormRecord* record = FindForm(name, form, false);
    return record != nullptr ? record->shortText : kEmpty;
}

namespace {

int32_t DisplayForm(const char* name, int32_t form) {
    if (form >= 0) {
        return form;
    }
    const CardRules& rules = CardRules::Get();
    if (EqualRule(name, rules.fusedCharacterName)) {
        return 1;
    }
    if (EqualRule(name, rules.fusedHalfName)) {
        return 2;
    }
    return 0;
}

} // namespace

const char* CardDatabase::GetFormDisplayName(const char* name, int32_t form) const {
    const CardData::CharacterFormRecord* record = FindForm(name, DisplayForm(name, form), false);
    return record != nullptr ? record->displayName : kEmpty;
}

const char* CardDatabase::GetFormDisplayText2(const char* name, int32_t form) const {
    const CardData::CharacterFormRecord* record = FindForm(name, DisplayForm(name, form), false);
    return record != nullptr ? record->displayText2 : kEmpty;
}

// --- Computer opponent profiles --------------------------------------------------------------------------

const CardData::CpuProfileRecord* CardDatabase::FindCiProfile(const char* name) const {
    const int32_t row = FindRow(Table::CpuProfiles, name);
    return row >= 0 ? reinterpret_cast<const CardData::CpuProfileRecord*>(Record(Table::CpuProfiles, row)) : nullptr;
}

const CardData::CpuProfileRecord* CardDatabase::GetCpuProfile(int32_t row) const {
    const uint8_t* record = Record(Table::CpuProfiles, row);
    return record != nullptr ? reinterpret_cast<const CardData::CpuProfileRecord*>(record) : &DefaultProfile();
}

int32_t CardDatabase::GetCpuProfileRow(const CardData::CpuProfileRecord* profile) const {
    int32_t count = 0;
    TableAt(Table::CpuProfiles, &count);
    for (int32_t row = 0; profile != nullptr && row < count; ++row) {
        if (reinterpret_cast<const uint8_t*>(profile) == Record(Table::CpuProfiles, row)) {
            return row;
        }
    }
    return -1;
}

bool CardDatabase::IsGiantBossMission(int32_t missionId) const {
    const CardData::CpuProfileRecord* profile = GetCpuProfile(GetMissionProfileRow(missionId));
    const std::string& boss = CardRules::Get().giantBossName;
    for (int32_t place = 0; place < kCpuProfileCardCount; ++place) {
        const int32_t index = FindIndexById(profile->cardIds[place]);
        if (index >= 0 && EqualRule(GetCardRecord(index)->characterName, boss)) {
            return true;
        }
    }
    return false;
}

// --- Character special cases ------------------------------------------------------------------------------

std::string CardDatabase::ResolveFusionPartner(const CardData::CardRecord* record, int32_t* form) const {
    *form = 0;
    if (record == nullptr) {
        return std::string();
    }
    const CardRules& rules = CardRules::Get();
    for (CardData::String ability : record->abilityNames) {
        for (const CardFusionRule& rule : rules.fusionRules) {
            if (!EqualRule(ability, rule.ability)) {
                continue;
            }
            if (!SameText(record->characterName, rule.firstName.c_str())) {
                *form = rule.firstForm;
                return rule.firstName;
            }
            *form = rule.secondForm;
            return rule.secondName;
        }
    }
    return std::string();
}

bool CardDatabase::IsSameCharacter(const char* name1, int32_t form1, const char* name2, int32_t form2,
                                   std::string* out) {
    if (name1 == nullptr || name2 == nullptr) {
        return false;
    }
    if (std::strcmp(name1, name2) == 0) {
        *out = name2;
        return true;
    }
    const CardRules& rules = CardRules::Get();
    for (int32_t form = 0; form < CardRules::kAliasFormCount; ++form) {
        if (EqualRule(name1, rules.aliasFirst) && form1 == form && EqualRule(name2, rules.aliasSecond) && form2 == -1) {
            *out = rules.aliasSecond;
            return true;
        }
    }
    return false;
}

void CardDatabase::GetMotionModelCode(const std::string& code, std::string* out) {
    const CardRules& rules = CardRules::Get();
    constexpr auto kHero = AvatarBody::Hero;
    constexpr auto kElite = AvatarBody::Elite;
    constexpr auto kBerserker = AvatarBody::Berserker;
    struct Source {
        int32_t race;
        AvatarBody body;
        int32_t variant;
    };
    struct Mapping {
        std::vector<Source> sources;
        Source target;
    };
    const Mapping mappings[] = {
        {{{1, kHero, 0},
          {1, kHero, 30},
          {1, kHero, 40},
          {1, kElite, 10},
          {1, kElite, 20},
          {1, kElite, 30},
          {1, kElite, 40}},
         {1, kHero, 0}},
        {{{1, kHero, 10}, {1, kHero, 20}}, {1, kHero, 10}},
        {{{1, kElite, 0}}, {1, kElite, 0}},
        {{{1, kBerserker, 0},
          {1, kBerserker, 10},
          {1, kBerserker, 20},
          {1, kBerserker, 30},
          {1, kBerserker, 40},
          {3, kHero, 40},
          {4, kHero, 40},
          {4, kBerserker, 40},
          {5, kBerserker, 40}},
         {1, kBerserker, 0}},
        {{{5, kElite, 40}}, {5, kElite, 40}},
        {{{7, kHero, 0}, {7, kHero, 10}, {7, kHero, 20}, {7, kElite, 0}, {7, kElite, 10}, {7, kElite, 20}},
         {7, kHero, 0}},
        {{{7, kBerserker, 0}, {7, kBerserker, 10}, {7, kBerserker, 20}}, {7, kBerserker, 0}},
    };
    std::map<std::string, std::string> table;
    for (const Mapping& mapping : mappings) {
        const std::string target =
            rules.MakeAvatarModelCode(mapping.target.race, mapping.target.body, mapping.target.variant);
        for (const Source& source : mapping.sources) {
            table.emplace(rules.MakeAvatarModelCode(source.race, source.body, source.variant), target);
        }
    }
    const auto found = table.find(code);
    *out = found != table.end() ? found->second : rules.MakeAvatarModelCode(0, kHero, 0);
}

} // namespace Vantor::Velk
