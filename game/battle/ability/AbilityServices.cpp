#include "game/battle/ability/AbilityServices.h"

#include "engine/core/Matrix44.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleEffect.h"
#include "game/render/EffectManager.h"
#include "game/resource/SoundManager.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/layout/LayoutAnimManager.h"

namespace Vantor::Velk {

namespace {

AbilityServices* g_installedAbilityServices = nullptr;

} // namespace

int32_t AbilityServices::PlaySound(int32_t slot, int32_t sheet, int32_t cue, int32_t mode) {
    SoundManager* sound = SoundManager::GetInstance();
    return sound != nullptr ? sound->Play(slot, sheet, cue, mode) : -1;
}

void AbilityServices::PlayEffect(int32_t effectId, const float position[4]) {
    EffectManager* manager = BattleEffect::GetManager(0);
    if (manager == nullptr) {
        return;
    }
    const EffectHandle handle = manager->CreateScaled(0, 0, effectId, 1.0f);
    if (handle != 0) {
        BattleEffect::SetPosition(handle, Vector4{position[0], position[1], position[2], 1.0f});
    }
}

void AbilityServices::PlayAbilityPose(BattleUnit& unit) {
    BattleChara& chara = unit.chara;
    chara.poseState = 0;
    chara.returnMotion = chara.GetFormPlayer() != nullptr ? chara.GetFormPlayer()->GetCurrentGroup() : -1;
    chara.flags |= BattleChara::kReturnMotion;
    chara.PlayMotion(kPoseMotion, 0, 1, 0);
    if (chara.resourceSlot >= 0) {
        PlaySound(chara.playbackSlot, BattleChara::kVoiceSheetBase + chara.resourceSlot, kPoseVoiceCue, 0);
    }
}

uint64_t AbilityServices::CreateLayoutAnim(int32_t playerType, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr ? manager->Create(playerType, sheetId, fileIndex, sceneIndex) : 0;
}

uint64_t AbilityServices::CreateOneShotLayout(int32_t sheetId, int32_t sceneIndex) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr ? manager->CreateOneShot(0, sheetId, 0, sceneIndex) : 0;
}

void AbilityServices::PlayPackageEffect(const char* package, int32_t effectIndex, float depth) {
    EffectManager* manager = BattleEffect::GetManager(0);
    if (manager == nullptr || package == nullptr) {
        return;
    }
    EffectInstance* instance = manager->CreateFromFile(package, effectIndex, 0);
    if (instance != nullptr) {
        BattleEffect::SetPosition(EffectManager::HandleOf(instance), Vector4{0.0f, 0.0f, depth, 1.0f});
    }
}

void SetAbilityServices(AbilityServices* services) {
    g_installedAbilityServices = services;
}

AbilityServices& GetAbilityServices() {
    static AbilityServices production;
    return g_installedAbilityServices != nullptr ? *g_installedAbilityServices : production;
}

} // namespace Vantor::Velk
