// The demo sequencer's clash: its start at a "start_ci" key, the wait while it runs, its resolution
// (charge levels, the stock rule, timings 27 and 28, the damage split and the defending plate's
// protections, the clash actor's variant) and the in-demo ability search.

#include "game/battle/BattleContext.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleSceneAbilitySetInDemo.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/ClashDuel.h"
#include "game/battle/ClashManager.h"
#include "game/battle/ClashRunner.h"
#include "game/battle/ClashState.h"
#include "game/battle/HpPlate.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/ability_cinematics/BattleSceneCaaBurst.h"
#include "game/battle/demo/DemoSequencer.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/resource/SoundManager.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr int32_t kClashVariant = 4;
constexpr int32_t kStockLayoutFile = 15;
constexpr int32_t kStockCheckScene = 15;
constexpr int32_t kStockLossScene = 17;
constexpr int32_t kClashWaitFrames = 120;
constexpr int32_t kStockLossWaitFrames = 60;
constexpr int32_t kMaxStock = 8;
constexpr int32_t kAttackerWon = 2;
constexpr int32_t kDefenderWon = 4;

const Menu::TutorialPhaseBattleBase* DemoTutorial() {
    return Menu::IsTutorialPhaseRunning() ? Menu::TutorialPhaseBattleBase::GetInstance() : nullptr;
}

BattleTeam* DemoTeam(int32_t side) {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? manager->GetTeam(side).get() : nullptr;
}

void StopVoiceSlot() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(kVoiceSlot, 2, -1, kPlayRestart);
    }
}

// A one-shot anim of layout file 15 with a zero offset and the pattern frame.
void PlayStockAnim(int32_t scene, float pattern) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    const LayoutAnimHandle handle = manager != nullptr ? manager->CreateOneShot(0, 0, kStockLayoutFile, scene) : 0;
    LayoutAnim::SetOffset(handle, 0.0f, 0.0f, 0.0f);
    LayoutAnim::SetPatternFrame(handle, pattern);
}

bool HasFlagInAnyLayer(const BattleUnit& unit, int32_t channel) {
    return unit.chara.GetFlag(channel, StatLayer::Battle) || unit.chara.GetFlag(channel, StatLayer::Round) ||
           unit.chara.GetFlag(channel, StatLayer::Attack);
}

// The team's hit points are above 1.
bool TeamStands(int32_t side) {
    BattleTeam* team = DemoTeam(side);
    const HpPlate* plate = team != nullptr ? team->GetHpPlate() : nullptr;
    return plate != nullptr && plate->hp > 1;
}

// A variant of an actor played from its start; the defending plate may take its full damage again.
void RestartVariant(DemoActor& actor, int32_t index) {
    actor.mainIndex = index;
    for (int32_t bank = 0; bank < 2; ++bank) {
        if (FormPlayer* form = actor.Form(bank, index)) {
            form->SetFrame(FrameTime(0.0f), -1);
        }
    }
    if (HpPlate* plate = DemoSequencer::DefendingPlate()) {
        plate->percentLimit = 100.0f;
    }
}

// The sum of channel 25 of both layers, times the channel-16 factor, over the acting order.
int32_t ClashExtraDamage(const BattleField& field) {
    int64_t extra = 0;
    for (int32_t i = 0; i < field.GetOrderCount(); ++i) {
        if (const BattleUnit* unit = field.GetOrderedUnit(i)) {
            const float sum = static_cast<float>(unit->chara.GetInt(25, StatLayer::Battle) +
                                                 unit->chara.GetInt(25, StatLayer::Round));
            extra += TruncateToInt32(sum * unit->chara.GetFloat(16, StatLayer::Battle));
        }
    }
    return SaturateToInt32(extra);
}

void ShowPlateCount(HpPlate& plate) {
    plate.flashLeft = 30;
    plate.countLeft = 30;
    plate.countFrom = plate.displayedValue;
    plate.countTo = plate.hp;
}

} // namespace

void DemoSequencer::OnStartCi(const std::string& name) {
    if ((flags & DemoFlag::ClashPending) != 0 || requests.empty() || requests.front().cuts.empty() ||
        requests.front().cuts.front().actors.empty()) {
        return;
    }
    ClashState& clash = ClashState::GetInstance();
    const int32_t acting = ActingFlag() != 0 ? 0 : 1;
    const int32_t other = 1 - acting;
    int32_t value = 0;
    const BattleUnit* duelist = clash.duelist[static_cast<size_t>(other)];
    if ((flags & DemoFlag::AbilityCinematic) != 0) {
        const BattleField* field = Field();
        const bool emptyList = field == nullptr || field->GetOrderCount() == 0;
        if (emptyList) {
            value = 4;
        } else if (duelist != nullptr && duelist->stamina.stamina <= 0) {
            value = 1;
        } else {
            value = TeamStands(other) ? 0 : 4;
        }
    } else if (duelist != nullptr) {
        if (duelist->stamina.stamina <= 0) {
            value = 1;
        } else {
            value = TeamStands(other) ? 0 : 4;
        }
        if (duelist->zone == 0 && !duelist->chara.GetFlag(35, StatLayer::Round)) {
            value = 2;
        }
        if (HasFlagInAnyLayer(*duelist, 34)) {
            value = 5;
        }
    }
    clash.sideValue[static_cast<size_t>(acting)] = 0;
    clash.sideValue[static_cast<size_t>(other)] = value;
    for (DemoActor& actor : requests.front().cuts.front().actors) {
        if (actor.keyName != name) {
            continue;
        }
        if (actor.isLast == 1) {
            CheckTeamPower();
            flags |= DemoFlag::ClashPending;
            clashActor = &actor;
        } else {
            actor.mainIndex = kClashVariant;
            for (int32_t bank = 0; bank < 2; ++bank) {
                if (FormPlayer* form = actor.Form(bank, kClashVariant)) {
                    form->SetFrame(FrameTime(0.0f), -1);
                }
            }
            actor.MuteFlagKeys();
        }
    }
}

void DemoSequencer::CheckTeamPower() {
    BattleTeam* team = DemoTeam(0);
    if (team == nullptr || team->stock.enabled == 0) {
        return;
    }
    float pattern = 0.0f;
    if (ActingFlag() != 0) {
        StopVoiceSlot();
    } else {
        const BattleField* field = Field();
        if (field == nullptr || field->stockMode != 1) {
            return;
        }
        bool show = false;
        if ((flags & DemoFlag::StockSoundPlayed) == 0) {
            flags |= DemoFlag::StockSoundPlayed;
            StopVoiceSlot();
            pattern = 1.0f;
            show = true;
        }
        flags |= DemoFlag::StockCheckPending;
        if (!show) {
            return;
        }
    }
    PlayStockAnim(kStockCheckScene, pattern);
    waitFrames = kClashWaitFrames;
}

void DemoSequencer::StepClash() {
    if ((flags & DemoFlag::ClashPending) == 0) {
        return;
    }
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    ClashPrompt* prompt = ClashManager::GetInstance().GetPrompt();
    if (prompt != nullptr && ClashState::GetInstance().winner == 0) {
        prompt->GetRunner()->Step();
    }
}

void DemoSequencer::ResolveClash() {
    if ((flags & DemoFlag::ClashPending) == 0 || waitFrames != 0) {
        return;
    }
    const int32_t acting = ActingFlag();
    const int32_t attackingSide = acting != 0 ? 0 : 1;
    ClashPrompt* prompt = ClashManager::GetInstance().GetPrompt();
    ClashDuel* duel = prompt != nullptr ? prompt->GetDuel() : nullptr;
    const int32_t status = duel != nullptr ? duel->chargeStatus : 0;
    if (status == 1 || status == 2) {
        AddChargeLevel(attackingSide, status == 2 ? 1 : 0);
    } else if (status == 3) {
        AddChargeLevel(attackingSide, 1);
        duel->chargeStatus = 0;
    }
    const int32_t outcome = ClashManager::GetInstance().GetOutcome();
    if (outcome != 2 && outcome != 3) {
        return;
    }
    BattleField* field = Field();
    // The stock rule: a computer attack that won the clash lowers team 0's stock count.
    if ((flags & DemoFlag::StockCheckPending) != 0) {
        flags &= ~DemoFlag::StockCheckPending;
        BattleTeam* team = DemoTeam(0);
        if (team != nullptr && team->stock.enabled != 0 && acting == 0 && field != nullptr && field->stockMode == 1 &&
            outcome == 3) {
            const int32_t old = team->stock.count;
            const int32_t fresh = std::clamp(old - field->GetOrderCount(), 1, kMaxStock);
            team->stock.count = fresh;
            if (fresh < old) {
                PlayStockAnim(kStockLossScene, 0.0f);
                waitFrames = kStockLossWaitFrames;
                team->stock.shownCount = fresh;
                if (SoundManager* sound = SoundManager::GetInstance()) {
                    sound->Play(kAnySlot, 3, 208, kPlayRestart);
                }
                StopVoiceSlot();
                return;
            }
        }
    }
    if ((flags & (DemoFlag::AbilityCinematic | DemoFlag::Timing27Tried)) == 0) {
        flags |= DemoFlag::Timing27Tried;
        if (SearchDemoAbility(27) != 0) {
            return;
        }
    }
    bool opened = false;
    if ((flags & (DemoFlag::AbilityCinematic | DemoFlag::StockCheckPending)) == 0 && !requests.empty()) {
        std::vector<CardAbility*> firing;
        AbilityTiming::CollectFiringAbilities(&firing, 28);
        const std::vector<DemoInsert>& inserts = requests.front().inserts;
        std::erase_if(firing, [&](const CardAbility* ability) {
            return std::none_of(inserts.begin(), inserts.end(),
                                [&](const DemoInsert& insert) { return ability != nullptr && insert.attacker == ability->owner; });
        });
        if (!firing.empty()) {
            if (BattleManager* manager = GetBattleManager()) {
                manager->PushScene(std::make_unique<BattleSceneCaaBurst>(std::move(firing)));
                opened = true;
            }
        }
    }
    const ClashState& clash = ClashState::GetInstance();
    const bool attackerWon = (outcome == 2 && acting != 0) || (outcome == 3 && acting == 0);
    HpPlate* plate = DefendingPlate();
    const auto goodStop = [&](int32_t side) {
        return (clash.winner == 1 || clash.winner == 2) &&
               (clash.perfect[static_cast<size_t>(side)] | clash.miracle[static_cast<size_t>(side)]) == 1;
    };
    if (attackerWon) {
        clashOutcome = kAttackerWon;
        if (plate != nullptr) {
            plate->keepAliveRequest = 0;
            if (field != nullptr) {
                plate->SubtractHp(ClashExtraDamage(*field), 0);
                ShowPlateCount(*plate);
            }
        }
        if (!requests.empty() && !requests.front().cuts.empty()) {
            std::vector<DemoCut>& cuts = requests.front().cuts;
            const float applied = plate != nullptr ? std::min(plate->appliedPercent, plate->percentLimit) : 0.0f;
            const float left = 1.0f - applied * 0.01f;
            const int32_t n = static_cast<int32_t>(cuts.size());
            const int32_t h = TruncateToInt32(static_cast<float>(cuts[0].hpDamage) * left);
            const int32_t b = TruncateToInt32(static_cast<float>(cuts[0].bonusDamage) * left);
            for (size_t cut = 1; cut < cuts.size(); ++cut) {
                cuts[cut].hpDamage = h / n;
                cuts[cut].bonusDamage = b / n;
            }
            cuts[0].hpDamage = h - (h / n) * (n - 1);
            cuts[0].bonusDamage = b - (b / n) * (n - 1);
            if (plate != nullptr) {
                plate->UpdateGauge(cuts[0].hpDamage, cuts[0].bonusDamage);
            }
        }
        if (plate != nullptr && goodStop(attackingSide)) {
            plate->reductionPercent = -10.0f;
        }
    } else {
        if (plate != nullptr) {
            plate->keepAliveRequest = 1;
        }
        if (chargeLevel[static_cast<size_t>(attackingSide)] == 2) {
            ++rushIndex;
        }
        clashOutcome = kDefenderWon;
        RemoveSupportActors();
        if ((flags & DemoFlag::AbilityCinematic) == 0 && plate != nullptr) {
            const BattleUnit* first = field != nullptr ? field->GetDefendingUnit(0) : nullptr;
            const int32_t guard = first != nullptr ? first->chara.GetInt(26, StatLayer::Battle) +
                                                         first->chara.GetInt(26, StatLayer::Round)
                                                   : 0;
            plate->reductionPercent = static_cast<float>(guard) + (goodStop(1 - attackingSide) ? 30.0f : 20.0f);
            plate->splitCap = -1;
            if (plate->excess > 0) {
                plate->SubtractHp(plate->excess, 0);
                ShowPlateCount(*plate);
            }
        }
    }
    if (!opened && clashActor != nullptr) {
        RestartVariant(*clashActor, clashOutcome);
    }
    if ((flags & (DemoFlag::AbilityCinematic | DemoFlag::RushArmed)) == 0 && !opened) {
        skipPromptDelay = 60;
    }
    flags &= ~DemoFlag::ClashPending;
}

void DemoSequencer::AddChargeLevel(int32_t side, int32_t amount) {
    const BattleField* field = Field();
    if (field == nullptr || requests.empty() || (side != 0 && side != 1)) {
        return;
    }
    OrderEntry entry;
    if (!field->GetOrderEntry(side, requests.front().orderIndex[static_cast<size_t>(side)], &entry)) {
        return;
    }
    for (int32_t slot : entry.slots) {
        BattleUnit* unit = field->GetUnitAt(side, slot); // slots above 8 give none
        if (unit == nullptr) {
            continue;
        }
        if (amount == -1) {
            if (unit->chargeLevel == 2) {
                unit->chargeLevel = 0;
            }
        } else {
            unit->chargeLevel = std::min(unit->chargeLevel + amount, 2);
        }
    }
}

void DemoSequencer::UpdateChargeLevels() {
    chargeLevel = {0, 0};
    const BattleField* field = Field();
    if (field != nullptr && !requests.empty()) {
        for (int32_t side = 0; side < 2; ++side) {
            OrderEntry entry;
            if (!field->GetOrderEntry(side, requests.front().orderIndex[static_cast<size_t>(side)], &entry)) {
                continue;
            }
            for (int32_t slot : entry.slots) {
                if (const BattleUnit* unit = field->GetUnitAt(side, slot)) {
                    chargeLevel[static_cast<size_t>(side)] =
                        std::max(chargeLevel[static_cast<size_t>(side)], unit->chargeLevel);
                }
            }
        }
    }
    if (ClashPrompt* prompt = ClashManager::GetInstance().GetPrompt()) {
        prompt->Reset(chargeLevel[0], chargeLevel[1]);
    }
}

void DemoSequencer::RemoveSupportActors() {
    if (requests.empty()) {
        return;
    }
    DemoRequest& request = requests.front();
    for (DemoCut& cut : request.cuts) {
        for (DemoActor& actor : cut.actors) {
            if (actor.kind == 1) {
                if (clashActor == &actor) {
                    clashActor = nullptr;
                }
                actor.DeleteForms();
            }
        }
        std::erase_if(cut.actors, [](const DemoActor& actor) { return actor.kind == 1; });
    }
    std::erase_if(request.cuts, [](const DemoCut& cut) { return cut.actors.empty(); });
    for (DemoInsert& insert : request.inserts) {
        insert.DeleteForms();
    }
    request.inserts.clear();
}

int32_t DemoSequencer::SearchDemoAbility(int32_t timing) {
    const Menu::TutorialPhaseBattleBase* tutorial = DemoTutorial();
    if (tutorial != nullptr && tutorial->abilitiesOff != 0) {
        return 0;
    }
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return 0;
    }
    const int32_t first = ActingFlag() != 0 ? 0 : 1;
    for (int32_t side : {first, 1 - first}) {
        BattleTeam* team = manager->GetTeam(side).get();
        if (team == nullptr) {
            continue;
        }
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            BattleUnit* unit = team->GetLiveUnit(slot);
            if (unit == nullptr || unit->chara.specialKind >= 16) {
                continue;
            }
            for (int32_t abilitySlot = 0; abilitySlot < BattleChara::kAbilitySlots; ++abilitySlot) {
                CardAbility* ability = unit->chara.GetAbility(abilitySlot);
                if (ability == nullptr) {
                    continue;
                }
                const int32_t series = ability->activationKind;
                const bool may = series == CardAbility::kUntestedKind ||
                                 (ability->CanActivate(0, 1) > 5 && ability->CheckCondition() == 6);
                const bool blocked =
                    tutorial != nullptr && tutorial->middleSeriesOff != 0 && series >= 4 && series <= 27;
                if (!may || blocked || ability->IsTiming(timing) != 1) {
                    continue;
                }
                ability->OnTiming(timing);
                manager->PushScene(std::make_unique<BattleSceneAbilitySetInDemo>(timing, ability));
                return 1;
            }
        }
    }
    return 0;
}

} // namespace Vantor::Velk
