#pragma once
// The battle core in one include: the battle manager with its scene stack, the battle state, the
// teams and their units, and the team battle system's end callback. Main thread only.

#include "game/battle/BattleManager.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/TeamBattleSystem.h"
