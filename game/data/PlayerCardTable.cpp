#include "game/data/PlayerCardTable.h"

#include "game/data/CardDatabase.h"

namespace Vantor::Velk {

namespace {
PlayerCardTable* g_playerCardTable = nullptr;
}

PlayerCardTable::PlayerCardTable() : m_hasDatabase(CardDatabase::GetInstance() != nullptr) {
    g_playerCardTable = this;
}

PlayerCardTable::~PlayerCardTable() {
    if (g_playerCardTable == this) {
        g_playerCardTable = nullptr;
    }
}

PlayerCardTable* PlayerCardTable::GetInstance() {
    return g_playerCardTable;
}

} // namespace Vantor::Velk
