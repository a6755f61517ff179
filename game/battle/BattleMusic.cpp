#include "game/battle/BattleMusic.h"

namespace Vantor::Velk {

// The music rules come with the battle's rules and presentation; until then the flow scenes' calls
// change nothing.
void PlayBattleBgm() {}
void PlayBattleSecondBgm() {}
void SetUpBattleGuideBar() {}

} // namespace Vantor::Velk
