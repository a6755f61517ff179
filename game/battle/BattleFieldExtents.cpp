#include "game/battle/BattleFieldExtents.h"

namespace Vantor::Velk {

BattleFieldExtents& BattleFieldExtents::Current() {
    static BattleFieldExtents extents;
    return extents;
}

} // namespace Vantor::Velk
