#include "game/menu/cardedit/FindCharaCodeByName.h"

#include "game/data/CardDatabase.h"
#include "game/resource/LanguageText.h"

namespace Vantor::Velk {

std::string FindCharaCodeByName(std::string name) {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return std::string();
    }
    const std::string wanted = ToFullWidth(name);
    const int32_t count = database->GetCardCount();
    for (int32_t index = 0; index < count; ++index) {
        const CardData::CardRecord* card = database->GetCardRecord(index);
        if (card == nullptr || card->valid == 0 || card->characterName == nullptr) {
            continue;
        }
        if (ToFullWidth(card->characterName) == wanted) {
            return card->characterCode != nullptr ? card->characterCode : std::string();
        }
    }
    return std::string();
}

} // namespace Vantor::Velk
