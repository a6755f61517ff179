#include "game/resource/model/CharacterAura.h"

#include "game/battle/BattleEffect.h"

namespace Vantor::Velk {

void CharacterAura::Stop() {
    if (enabled == 0) {
        return;
    }
    running = 0;
    effect = ColourPair{};
    intensity = 1.0f;
    restartCounter = -1;
    BattleEffect::Kill(&burstEffect);
    burstEffect = 0;
}

} // namespace Vantor::Velk
