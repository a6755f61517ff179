// CardAbility: support links, aiming, the link effect and the markers, and the owner's ability pose.
#include "game/battle/ability/CardAbility.h"

#include "game/battle/AbilityLinkEffect.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleFieldExtents.h"
#include "game/battle/BattleRootValues.h"
#include "game/battle/CameraWork.h"
#include "game/battle/UnitCameraWork.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/data/GameDataManager.h"
#include "game/resource/layout/LayoutAnim.h"

#include <cmath>
#include <numbers>

namespace Vantor::Velk {

namespace {

constexpr int32_t kLinkChosenSound = 20;
constexpr int32_t kAimChosenSound = 96;
constexpr int32_t kAimLostSound = 97;
constexpr int32_t kLinkMarkerFile = 24;
constexpr int32_t kLinkMarkerScene = 80;
constexpr int32_t kLinkMarkerBackScene = 81;
constexpr int32_t kLinkStandingBodyLimit = 2;
constexpr float kLinkColumnTolerance = 0.1f;
constexpr float kLinkTeamOneColumnScale = 12.0f;
constexpr float kAimTolerance = 0.65f;
constexpr float kAimWideTolerance = 0.78f;
constexpr int32_t kAimBlendFrames = 240;
constexpr float kAimLowHeight = 0.1f;
constexpr float kAimHighHeight = 10.2f;
constexpr int32_t kLinkLineUpFrames = 90;
constexpr int32_t kLinkPlayModeLocal = 2;

bool LinkAnswerAllowsLink(int32_t answer) {
    return answer == AbilityAnswer::kNoLink || answer == AbilityAnswer::kMayAct;
}

bool LinkIsStanding(const BattleUnit& unit) {
    return unit.chara.specialKind <= kLinkStandingBodyLimit;
}

// The facing of the unit as an effect angle in radians.
float LinkFacingAngle(const BattleUnit& unit) {
    return (unit.chara.rotation[1] - 180.0f) * std::numbers::pi_v<float> / 180.0f;
}

float LinkWorldX(const BattleUnit& unit) {
    return unit.chara.position[0];
}

float LinkWorldZ(const BattleUnit& unit) {
    return unit.chara.position[2];
}

// The start of a line at the owner: world point (x, depth) or screen point.
void LinkStartOf(const BattleUnit& owner, bool world, float* x, float* y) {
    if (world) {
        *x = LinkWorldX(owner);
        *y = LinkWorldZ(owner);
    } else {
        *x = owner.screenX;
        *y = owner.screenY;
    }
}

float AimToleranceOf(const BattleUnit& unit) {
    const float x = LinkWorldX(unit);
    return x < 0.0f || x > 1.0f ? kAimWideTolerance : kAimTolerance;
}

bool AimWithin(const BattleUnit& unit, float aimX) {
    return std::fabs(LinkWorldX(unit) - aimX) <= AimToleranceOf(unit);
}

// Two human players at one cabinet, or play mode 2, let team 1 choose its links like team 0; otherwise
// the battle core chose them.
bool LinkTeamOneChoosesItself() {
    const bool bothHuman = GetBattleRootValues().BothPlayersHuman();
    const GameDataManager* data = GameDataManager::GetInstance();
    const bool localMode = data != nullptr && data->GetPlayMode() == kLinkPlayModeLocal;
    return bothHuman || localMode;
}

} // namespace

void CardAbility::UpdateLink() {
    if (owner == nullptr) {
        return;
    }
    // 1. The owner's ability pose (the character's state: every ability steps it once).
    BattleChara& chara = owner->chara;
    switch (chara.poseState) {
    case 0:
        chara.poseState = 1;
        break;
    case 1:
        if (chara.IsMotionFinished() != 0) {
            if (chara.returnMotion < 0 || chara.returnMotion > 9) {
                chara.PlayMotion(0, 1, 1, 1);
            } else {
                chara.PlayMotion(chara.returnMotion, 1, 0, 1);
            }
            chara.flags &= ~BattleChara::kReturnMotion;
            chara.poseState = 2;
        }
        break;
    case 2:
        chara.poseState = 3;
        break;
    default:
        break;
    }
    // 2. The link effect's animation.
    if (linkEffect) {
        linkEffect->Advance();
    }
    if (activationKind != kLinkActivationKind) {
        return;
    }
    // 3. The start follows the owner; the link mark follows the target.
    BattleTeam* team = owner->team;
    if (linkEffect) {
        float x = 0.0f;
        float y = 0.0f;
        LinkStartOf(*owner, owner->teamIndex == 1, &x, &y);
        linkEffect->SetStart(x, y, LinkFacingAngle(*owner));
        ForEachPresentUnit(team, [this](BattleUnit& unit) {
            if (&unit == linkTarget) {
                unit.chara.linkedAbility = this;
            } else if (unit.chara.linkedAbility == this) {
                unit.chara.linkedAbility = nullptr;
            }
        });
    } else if (owner->teamIndex == 0 && team != nullptr) {
        for (const std::unique_ptr<BattleUnit>& unit : team->units) {
            if (unit && unit->chara.linkedAbility == this) {
                unit->chara.linkedAbility = nullptr;
            }
        }
    }
    // 4. The markers.
    PlaceMarkers();
}

void CardAbility::DrawLinkEffect(Kestra::EmDrawContext* context) {
    if (!linkEffect) {
        return;
    }
    if (linkEffect->IsShown()) {
        linkEffect->DrawLine(context);
    } else {
        linkEffect->Draw(context);
    }
}

void CardAbility::CreateLinkEffect(int32_t useWorldPosition) {
    if (linkEffect || linkTarget == nullptr || owner == nullptr) {
        return;
    }
    const bool world = useWorldPosition != 0 || owner->teamIndex == 1;
    float x = 0.0f;
    float y = 0.0f;
    LinkStartOf(*owner, world, &x, &y);
    linkEffect = std::make_unique<AbilityLinkEffect>(0, owner->teamIndex, x, y, LinkFacingAngle(*owner), this,
                                                     world ? 1 : 0);
    linkEffect->SetEndWorld(LinkWorldX(*linkTarget), LinkWorldZ(*linkTarget));
}

void CardAbility::CreateSupportLinkEffect() {
    if (activationKind != kLinkActivationKind || owner == nullptr || linkEffect ||
        !LinkAnswerAllowsLink(CanActivate(1, 1))) {
        return;
    }
    const bool teamOne = owner->teamIndex == 1;
    if (teamOne && linkTarget == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    LinkStartOf(*owner, teamOne, &x, &y);
    linkEffect = std::make_unique<AbilityLinkEffect>(HasLinkPriority() != 0 ? 1 : 0, owner->teamIndex, x, y,
                                                     LinkFacingAngle(*owner), this, teamOne ? 1 : 0);
}

void CardAbility::ChooseSupportLink() {
    if (activationKind != kLinkActivationKind || owner == nullptr) {
        return;
    }
    const int32_t answer = CanActivate(1, 1);
    CardAbility* primary = owner->chara.FindLeadAbility();
    if (!LinkAnswerAllowsLink(answer)) {
        linkTarget = nullptr;
        ReleaseEffects();
        return;
    }
    const bool isPrimary = primary == this;
    if (isPrimary) {
        CreateSupportLinkEffect();
    }
    BattleUnit* chosen = nullptr;
    const bool teamOne = owner->teamIndex == 1;
    if (teamOne && !LinkTeamOneChoosesItself()) {
        chosen = linkTarget;
    } else if (isPrimary) {
        const float column = teamOne ? LinkWorldX(*owner) / kLinkTeamOneColumnScale : owner->screenX;
        float bestY = 0.0f;
        ForEachPresentUnit(owner->team, [&](BattleUnit& unit) {
            if (&unit == owner || !LinkIsStanding(unit) || unit.zone == 0) {
                return;
            }
            const CardAbility* mark = unit.chara.linkedAbility;
            if (mark != nullptr && mark->owner != owner) {
                return;
            }
            const float u = teamOne ? LinkWorldX(unit) / kLinkTeamOneColumnScale : unit.screenX;
            const float v = teamOne ? LinkWorldZ(unit) : unit.screenY;
            if (std::fabs(u - column) < kLinkColumnTolerance && v > bestY) {
                chosen = &unit;
                bestY = v;
            }
        });
    } else {
        chosen = primary != nullptr ? primary->linkTarget : nullptr;
    }
    if (isPrimary && chosen != nullptr && chosen != linkTarget) {
        GetAbilityServices().PlaySound(AbilityServices::kAnySlot, AbilityServices::kEffectSheet, kLinkChosenSound, 0);
    }
    linkTarget = chosen;
}

void CardAbility::CreateMarkers() {
    if (linkMarker != 0) {
        return;
    }
    AbilityServices& services = GetAbilityServices();
    linkMarker = services.CreateLayoutAnim(0, 0, kLinkMarkerFile, kLinkMarkerScene);
    if (linkMarker != 0) {
        LayoutAnim::SetPatternFrame(linkMarker, static_cast<float>(linkMarkerPattern));
    }
    linkMarkerBack = services.CreateLayoutAnim(0, 0, kLinkMarkerFile, kLinkMarkerBackScene);
}

void CardAbility::ReleaseMarkers() {
    LayoutAnim::Release(&linkMarker);
    LayoutAnim::Release(&linkMarkerBack);
}

void CardAbility::PlaceMarkers() {
    if (activationKind != kLinkActivationKind || owner == nullptr || owner->chara.FindLeadAbility() != this ||
        !LinkAnswerAllowsLink(CanActivate(1, 1))) {
        return;
    }
    const bool teamOne = owner->teamIndex == 1;
    if (linkTarget != nullptr) {
        if (teamOne) {
            if (linkEffect) {
                linkEffect->SetEndWorld(LinkWorldX(*linkTarget), LinkWorldZ(*linkTarget));
            }
            return;
        }
        CreateMarkers();
        // The markers stand over the target's screen point.
        for (const uint64_t marker : {linkMarker, linkMarkerBack}) {
            if (marker != 0) {
                LayoutAnim::SetOffset(marker, linkTarget->screenX, linkTarget->screenY, 0.0f);
            }
        }
        if (linkEffect) {
            linkEffect->SetEndScreen(linkTarget->screenX, linkTarget->screenY);
            linkEffect->Show();
        }
        return;
    }
    if (!teamOne) {
        ReleaseMarkers();
        if (linkEffect) {
            linkEffect->Hide();
        }
    }
}

void CardAbility::UpdateTargeting() {
    if ((activationKind != kAimKind && activationKind != kAimKindAlt) || owner == nullptr) {
        return;
    }
    const int32_t answer = CanActivate(1, 1);
    if (answer != AbilityAnswer::kNoAim && answer != AbilityAnswer::kMayAct) {
        return;
    }
    const bool teamOne = owner->teamIndex == 1;
    // 1. The line.
    if (!linkEffect && (!teamOne || linkTarget != nullptr)) {
        float x = 0.0f;
        float y = 0.0f;
        LinkStartOf(*owner, teamOne, &x, &y);
        linkEffect = std::make_unique<AbilityLinkEffect>(0, owner->teamIndex, x, y, LinkFacingAngle(*owner), this,
                                                         teamOne ? 1 : 0);
    }
    // 2. The target.
    BattleUnit* chosen = nullptr;
    if (teamOne) {
        chosen = linkTarget;
    } else {
        const BattleFieldExtents& field = BattleFieldExtents::Current();
        const float width = field.nearWidth;
        const float d0 = field.nearDepth;
        const float d1 = field.farDepth;
        const float x0 = (owner->screenX - 0.5f) * width;
        const float z0 = d0 + owner->screenY * (d1 - d0);
        const float theta = LinkFacingAngle(*owner);
        const float cosine = std::cos(theta);
        if (cosine > 0.0f) {
            const float ze = -d0 - 0.1f * (d1 - d0);
            const float aimX = x0 + (ze - z0) / cosine * std::sin(theta);
            if (linkTarget != nullptr && AimWithin(*linkTarget, aimX)) {
                chosen = linkTarget;
            } else {
                BattleTeam* enemies = GetOpposingTeam();
                bool anyInAttackZone = false;
                ForEachPresentUnit(enemies, [&](BattleUnit& unit) {
                    if (LinkIsStanding(unit) && unit.notTargetable == 0 && unit.zone != 0) {
                        anyInAttackZone = true;
                    }
                });
                ForEachPresentUnit(enemies, [&](BattleUnit& unit) {
                    const bool zoneFits = (unit.zone != 0) == anyInAttackZone;
                    if (chosen == nullptr && LinkIsStanding(unit) && unit.notTargetable == 0 && zoneFits &&
                        AimWithin(unit, aimX)) {
                        chosen = &unit;
                    }
                });
            }
        }
    }
    AbilityServices& services = GetAbilityServices();
    if (chosen != nullptr) {
        // 3. A new target: sound, camera blends and the unit's camera work.
        if (chosen != linkTarget) {
            services.PlaySound(AbilityServices::kAnySlot, AbilityServices::kEffectSheet, kAimChosenSound, 0);
            if (BattleCamera* camera = GetBattleDirector(0)) {
                camera->eyeBlendFrames = camera->targetBlendFrames = kAimBlendFrames;
                camera->eyeBlendWeight = camera->targetBlendWeight = 1.0f;
                camera->eyeBlendStep = camera->targetBlendStep = 1.0f / static_cast<float>(kAimBlendFrames);
                camera->SetWork(CreateUnitCameraWork(*chosen), 0);
            }
        }
        if (linkEffect) {
            std::array<float, 4> at{};
            chosen->GetWorldPosition(at.data());
            linkEffect->SetEndEffects(at, kAimLowHeight, kAimHighHeight);
            linkEffect->Show();
        }
    } else if (!teamOne) {
        // 4. No target.
        if (linkTarget != nullptr) {
            services.PlaySound(AbilityServices::kAnySlot, AbilityServices::kEffectSheet, kAimLostSound, 0);
        }
        ReleaseMarkers();
        if (linkEffect) {
            linkEffect->Hide();
        }
    }
    // 5. and 6.
    linkTarget = chosen;
    if (linkEffect) {
        float x = 0.0f;
        float y = 0.0f;
        LinkStartOf(*owner, teamOne, &x, &y);
        linkEffect->SetStart(x, y, LinkFacingAngle(*owner));
    }
}

void RefreshSupportLinks(int32_t team) {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr || GetAbilitySuppression().all) {
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        if (team != 2 && team != side) {
            continue;
        }
        ForEachPresentUnit(manager->GetTeam(side).get(), [](BattleUnit& unit) {
            for (int32_t slot = 0; slot < BattleChara::kAbilitySlots; ++slot) {
                if (CardAbility* ability = unit.chara.GetAbility(slot)) {
                    ability->ChooseSupportLink();
                }
            }
        });
    }
}

void BeginUnitAim(BattleUnit& unit) {
    for (int32_t slot = 0; slot < BattleChara::kAbilitySlots; ++slot) {
        if (CardAbility* ability = unit.chara.GetAbility(slot)) {
            ability->ClearLinkTarget();
        }
    }
}

void UpdateUnitAim(BattleUnit& unit) {
    for (int32_t slot = 0; slot < BattleChara::kAbilitySlots; ++slot) {
        if (CardAbility* ability = unit.chara.GetAbility(slot)) {
            ability->UpdateTargeting();
        }
    }
}

void EndUnitAim(BattleUnit& unit) {
    for (int32_t slot = 0; slot < BattleChara::kAbilitySlots; ++slot) {
        if (CardAbility* ability = unit.chara.GetAbility(slot)) {
            ability->ReleaseEffectsSlot();
        }
    }
}

bool LinkTeamOneSupportUnit(BattleUnit& unit) {
    if (unit.teamOneLinkDone != 0 || unit.teamIndex != 1 || unit.zone != 0 || !LinkIsStanding(unit) ||
        GetBattleRootValues().BothPlayersHuman()) {
        return false;
    }
    unit.teamOneLinkDone = 1;
    CardAbility* ability = unit.chara.FindLeadAbility();
    if (ability == nullptr || unit.team == nullptr) {
        return false;
    }
    for (const std::unique_ptr<BattleUnit>& ally : unit.team->units) {
        if (!ally || ally.get() == &unit || !ally->IsActive() || !LinkIsStanding(*ally) || ally->zone == 0) {
            continue;
        }
        const CardAbility* mark = ally->chara.linkedAbility;
        if (mark != nullptr && mark->owner != &unit) {
            continue;
        }
        ally->chara.linkedAbility = ability;
        const int32_t kind = ability->activationKind;
        if (kind == CardAbility::kLinkActivationKind || kind == CardAbility::kAimKind || kind == CardAbility::kAimKindAlt) {
            ability->linkTarget = ally.get();
        }
        unit.lineUpFrames = kLinkLineUpFrames;
        unit.lineUpX = LinkWorldX(*ally);
        return true;
    }
    return false;
}

} // namespace Vantor::Velk
