#include "game/battle/BattleRootValues.h"

namespace Vantor::Velk {

BattleRootValues& GetBattleRootValues() {
    static BattleRootValues values;
    return values;
}

} // namespace Vantor::Velk
