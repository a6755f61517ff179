#include "game/data/CardDatabase.h"

namespace Vantor::Velk {

namespace {
CardDatabase* g_cardDatabase = nullptr;
}

CardDatabase::~CardDatabase() {
    if (g_cardDatabase == this) {
        g_cardDatabase = nullptr;
    }
}

CardDatabase* CardDatabase::GetInstance() {
    return g_cardDatabase;
}

void CardDatabase::SetInstance(CardDatabase* database) {
    g_cardDatabase = database;
}

std::string GetCharacterDisplayName(const std::string& characterName, int32_t variant) {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr ? database->GetCharacterDisplayName(characterName, variant) : std::string();
}

} // namespace Vantor::Velk
