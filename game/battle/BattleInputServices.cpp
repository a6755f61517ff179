#include "game/battle/BattleInputServices.h"

#include "game/resource/SoundManager.h"
#include "game/resource/layout/LayoutAnim.h"

namespace Vantor::Velk {

namespace {
BattleInputServices* g_battleInputServices = nullptr;
}

Input::PointerState BattleInputServices::GetPointer() {
    return Input::GetPointerState();
}

bool BattleInputServices::HitTest(uint64_t anim, float x, float y) {
    return anim != 0 && LayoutAnim::HitTest(anim, x, y) != 0;
}

bool BattleInputServices::IsVoicePlaying() {
    SoundManager* sound = SoundManager::GetInstance();
    return sound != nullptr && sound->IsVoicePlaying();
}

void BattleInputServices::StopVoice() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->StopVoice();
    }
}

void SetBattleInputServices(BattleInputServices* services) {
    g_battleInputServices = services;
}

BattleInputServices& GetBattleInputServices() {
    static BattleInputServices production;
    return g_battleInputServices != nullptr ? *g_battleInputServices : production;
}

} // namespace Vantor::Velk
