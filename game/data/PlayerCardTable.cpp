#include "game/data/PlayerCardTable.h"

#include "engine/core/InstanceSlot.h"
#include "game/data/CardDatabase.h"

namespace Vantor::Velk {

PlayerCardTable::PlayerCardTable() : m_hasDatabase(CardDatabase::GetInstance() != nullptr) {
    InstanceSlot<PlayerCardTable>::SetInstance(this);
}

PlayerCardTable::~PlayerCardTable() {
    InstanceSlot<PlayerCardTable>::ClearInstance(this);
}

PlayerCardTable* PlayerCardTable::GetInstance() {
    return InstanceSlot<PlayerCardTable>::GetInstance();
}

} // namespace Vantor::Velk
