#include "game/menu/character/CharaNameTable.h"

namespace Vantor::Velk {

const CharaNameEntry* FindCharaNameEntry(int32_t /*characterId*/) {
    // No name table rows are held yet, so no row can resolve to the id.
    return nullptr;
}

} // namespace Vantor::Velk
