#include "game/data/CardNameSheet.h"

#include "game/data/AvatarStatus.h"
#include "game/data/CardDatabase.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kUnknownCardName = "ILLEGAL NAME";

std::string DisplayNameOf(const CardDatabase* database, int32_t cardId, int32_t textId) {
    if (database == nullptr) {
        return kUnknownCardName;
    }
    if (textId != 0) {
        const int32_t row = database->FindTextRowById(textId);
        if (row >= 0) {
            return database->GetTextKey(row);
        }
    }
    const CardData::CardRecord* card = database->GetCardRecord(database->FindIndexById(cardId));
    if (card != nullptr && card->specialMoveName != nullptr) {
        return card->specialMoveName;
    }
    return kUnknownCardName;
}

} // namespace

void CardNameSheet::Fill(int32_t newKind, int32_t newCardId, const uint8_t* newReference,
                         const std::array<int32_t, kTextCount>& textIds, int32_t newFirstValue,
                         int32_t newSecondValue, int32_t textId, int32_t newFlag) {
    kind = newKind;
    cardId = newCardId;
    reference = {};
    if (newReference != nullptr) {
        std::memcpy(reference.data(), newReference, kReferenceSize);
    }
    firstValue = newFirstValue;
    secondValue = newSecondValue;
    const CardDatabase* database = CardDatabase::GetInstance();
    displayName = DisplayNameOf(database, cardId, textId);
    if (newFlag == kFlagFromName) {
        newFlag = CharacterCode::TextValue(displayName);
    }
    flag = static_cast<uint8_t>(newFlag & 0xFF);
    for (size_t i = 0; i < texts.size(); ++i) {
        const CardData::AbilityRecord* ability = database != nullptr ? database->FindAbilityById(textIds[i]) : nullptr;
        texts[i] = ability != nullptr && ability->name != nullptr ? ability->name : "";
    }
}

} // namespace Vantor::Velk
