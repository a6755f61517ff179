#include "game/battle/ability/CardAbilityFieldFlash.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/ability/AbilityFamilies.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/resource/form/FormPlayer.h"

namespace Vantor::Velk {

namespace {

constexpr float kFlashDepth = 4.4f;
constexpr int32_t kFlashSoundCategory = 1;
constexpr int32_t kFlashLayoutSheet = 1;
constexpr int32_t kFlashNoHoldRow = 3;

struct FlashRow {
    int32_t effect;
    int32_t scene;
    int32_t cue;
};
constexpr FlashRow kFlashRows[] = {{0, 14, 336}, {1, 13, 337}, {2, 15, 338}, {3, 16, 340}};

BattleTeam* FlashTeam(int32_t team) {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? manager->GetTeam(team).get() : nullptr;
}

void FlashHoldChara(BattleChara& chara) {
    chara.flags |= BattleChara::kHeld;
    FormPlayer* player = chara.GetFormPlayer();
    if (player == nullptr) {
        chara.heldGroup = -1;
        return;
    }
    if (player->GetCurrentGroup() != CardAbilityFieldFlash::kHeldGroup) {
        player->ChangeGroup(CardAbilityFieldFlash::kHeldGroup, 0);
        chara.flags &= ~BattleChara::kLoopMotion;
        chara.StartMotionGroup(CardAbilityFieldFlash::kHeldGroup);
    }
    chara.heldGroup = player->GetCurrentGroup();
}

} // namespace

int32_t CardAbilityFieldFlash::IsTiming(int32_t code) {
    return AbilityFamily::TimingPlain(code, Timing::kAfterAppMainLate);
}

void CardAbilityFieldFlash::PlayFlash(int32_t flashRow) {
    if (flashRow < 0 || flashRow > kFlashNoHoldRow) {
        return;
    }
    const FlashRow& entry = kFlashRows[flashRow];
    AbilityServices& services = GetAbilityServices();
    services.PlayPackageEffect(kFlashPackage, entry.effect, -kFlashDepth);
    services.PlayPackageEffect(kFlashPackage, entry.effect, kFlashDepth);
    services.PlaySound(AbilityServices::kAnySlot, kFlashSoundCategory, entry.cue, 0);
    services.CreateOneShotLayout(kFlashLayoutSheet, entry.scene);
}

void CardAbilityFieldFlash::HoldTeam(int32_t team) {
    ForEachPresentUnit(FlashTeam(team), [](BattleUnit& unit) {
        if (AbilityFamily::IsStanding(unit)) {
            FlashHoldChara(unit.chara);
        }
    });
}

void CardAbilityFieldFlash::ReleaseHold() {
    for (int32_t team = 0; team < 2; ++team) {
        ForEachPresentUnit(FlashTeam(team), [](BattleUnit& unit) { unit.chara.flags &= ~BattleChara::kHeld; });
    }
}

void CardAbilityFieldFlash::PlayActivationEffects() {
    PlayFlash(row);
    if (row != kFlashNoHoldRow) {
        HoldTeam(teamIndex);
        HoldTeam(1 - teamIndex);
    }
}

void CardAbilityFieldFlashAll::PlayActivationEffects() {
    if (row < kFlashNoHoldRow) {
        PlayFlash(row);
    }
    HoldTeam(teamIndex);
    HoldTeam(1 - teamIndex);
}

} // namespace Vantor::Velk
