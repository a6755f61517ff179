#include "game/menu/character/CharaNameTable.h"

#include "game/data/CardDatabase.h"
#include "game/menu/character/CharaTables.h"

#include <tuple>
#include <utility>

namespace Vantor::Velk {

CharaNameKey::CharaNameKey(std::string name_, int32_t variant_, int32_t form_)
    : name(std::move(name_)), variant(variant_), form(form_) {}

void CharaNameKey::Assign(const std::string& name_, int32_t variant_, int32_t form_) {
    if (&name_ != &name) {
        name = name_;
    }
    variant = variant_;
    form = form_;
}

bool CharaNameKey::operator<(const CharaNameKey& other) const {
    // std::string compares char_traits<char>, which orders bytes as unsigned.
    return std::tie(name, variant, form) < std::tie(other.name, other.variant, other.form);
}

const std::vector<CharaNameEntry>& CharaNameTable::Rows() {
    return GetCharaTables().names;
}

const std::vector<std::string>& AvatarRaceLabels() {
    return GetCharaTables().avatarRaceLabels;
}

const std::vector<CharaNameKey>& DictionaryListExclusions() {
    return GetCharaTables().dictionaryExclusions;
}

const std::vector<CharaNameKey>& NameListExclusions() {
    return GetCharaTables().nameListExclusions;
}

std::vector<CharaNameKey>::const_iterator MatchCharaExclusion(const std::vector<CharaNameKey>& table,
                                                              const std::string& name, int32_t variant, int32_t form) {
    for (auto row = table.begin(); row != table.end(); ++row) {
        if (row->name == name && (row->variant == -1 || row->variant == variant) &&
            (row->form == -1 || row->form == form)) {
            return row;
        }
    }
    return table.end();
}

const CharaNameEntry* FindCharaNameEntry(int32_t characterId) {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return nullptr;
    }
    const int32_t cardCount = database->GetCardCount();
    for (const CharaNameEntry& entry : CharaNameTable::Rows()) {
        if (entry.cardIndex < 0 || entry.cardIndex >= cardCount) {
            continue;
        }
        const CardData::CardRecord* card = database->GetCardRecord(entry.cardIndex);
        if (card == nullptr || card->valid == 0) {
            continue;
        }
        const char* name = card->characterName != nullptr ? card->characterName : "";
        if (database->FindCharacterId(name, card->formNumber) == characterId) {
            return &entry;
        }
    }
    return nullptr;
}

bool IsSameCharaCard(int32_t cardIndex, const CardData::CardRecord* card) {
    if (cardIndex < 0 || card == nullptr) {
        return false;
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return false;
    }
    const CardData::CardRecord* indexed = database->GetCardRecord(cardIndex);
    if (indexed == nullptr) {
        return false;
    }
    const char* indexedName = indexed->characterName != nullptr ? indexed->characterName : "";
    const char* cardName = card->characterName != nullptr ? card->characterName : "";
    return database->FindCharacterId(indexedName, indexed->formNumber) ==
           database->FindCharacterId(cardName, card->formNumber);
}

} // namespace Vantor::Velk
