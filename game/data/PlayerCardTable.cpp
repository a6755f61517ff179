#include "game/data/PlayerCardTable.h"

#include "game/data/CardDatabase.h"

namespace Vantor::Velk {

namespace {
PlayerCardTable* g_instance = nullptr;
}

PlayerCardTable::PlayerCardTable() : m_hasDatabase(CardDatabase::GetInstance() != nullptr) {
    g_instance = this;
}

PlayerCardTable::~PlayerCardTable() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

PlayerCardTable* PlayerCardTable::GetInstance() {
    return g_instance;
}

} // namespace Vantor::Velk
