#include "game/battle/BattleState.h"

#include "engine/core/Log.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleHintLayouts.h"
#include "game/battle/BattleOwnedObject.h"
#include "game/battle/BattlePauseMenu.h"
#include "game/battle/BattleSortLayer.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleTeamSet.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/CardAreaMarker.h"
#include "game/battle/FieldEffect.h"
#include "game/battle/TeamBattleSystem.h"
#include "game/battle/combo/UnitActivationRecord.h"
#include "game/battle/ability/AbilityBanner.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/demo/DemoSequencer.h"
#include "game/battle/demo/DemoSequencerHolder.h"
#include "game/data/GameDataManager.h"
#include "game/menu/town/HeroLaboMissionManager.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/menu/widgets/ButtonGuideBar.h"
#include "game/menu/widgets/OnlineMenuCommon.h"
#include "game/resource/form/FormServices.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/layout/CommonButtonPrompt.h"
#include "game/resource/layout/CountdownTimer.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"

#include <utility>
#include <vector>

namespace Vantor::Velk {

HpPlate& SideHpPlates::operator[](size_t side) const {
    if (m_teams != nullptr && side < 2) {
        if (const std::shared_ptr<BattleTeam> team = m_teams->GetTeam(static_cast<int32_t>(side))) {
            if (HpPlate* plate = team->GetHpPlate()) {
                return *plate;
            }
        }
    }
    static HpPlate spare;
    LogPrint("battle", "BattleState: no HP plate for side %zu", side);
    return spare;
}

namespace {

constexpr int32_t kStampLayerA = 0x10004;
constexpr int32_t kStampLayerB = 0x10005;
constexpr int32_t kOnlineTopLayer = 0x10006;
constexpr int32_t kGuideLayer = 0x10001;
constexpr int32_t kLastAnimLayer = 7;
constexpr int32_t kHeroLaboPlayMode = 5;
// The field effect's sounds: cue 87 at animation frame 35 and cue 138 at frame 52 (sheet 1).
constexpr int32_t kFieldEffectSheet = 1;
constexpr int32_t kFieldEffectFirstFrame = 35;
constexpr int32_t kFieldEffectFirstCue = 87;
constexpr int32_t kFieldEffectSecondFrame = 52;
constexpr int32_t kFieldEffectSecondCue = 138;

bool BattleStatePauseMenuBlocksDraw() {
    const BattlePauseMenu* menu = BattlePauseMenu::GetInstance();
    return menu != nullptr && menu->ShowsSubScreen();
}

// One 2D layer of the overlay pass: the depth step, then the layer's layout animations.
void BattleStateDraw2DLayer(Kestra::EmDrawContext* context, int32_t layer) {
    AdvanceBattleSortLayer(context);
    const LayoutAnimManager* layouts = LayoutAnimManager::GetInstance();
    LayoutAnimPool* pool = layouts != nullptr ? layouts->GetPool() : nullptr;
    if (pool != nullptr && context != nullptr) {
        pool->Draw(*context, 0, layer, 0);
    }
}

// Deletes a list of abilities; the list is empty before the first one goes (an ability's destructor
// may look at the lists).
void BattleStateDeleteAbilities(std::vector<std::unique_ptr<CardAbility>>* list) {
    std::vector<std::unique_ptr<CardAbility>> doomed = std::move(*list);
    list->clear();
    for (const std::unique_ptr<CardAbility>& ability : doomed) {
        if (ability) {
            ability->ForgetLinks();
        }
    }
    doomed.clear();
}

} // namespace

int32_t BattleTimer::GetTurnSide() const {
    const BattleField* field = m_field.get();
    if (field == nullptr || field->AreOrdersFinished()) {
        return 0;
    }
    if (field->orders[0].acting != 0) {
        return 2;
    }
    return field->orders[1].acting != 0 ? 3 : 0;
}

BattleState::BattleState() {
    for (auto& side : savedPositions) {
        side.fill({0.0f, 0.0f, 0.0f, 1.0f});
    }
    CreateBattleObjects();
}

BattleState::~BattleState() {
    ReleaseBattleObjects();
}

void BattleState::DeleteBonusObjects() {
    BattleStateDeleteAbilities(&bonusObjects);
}

void BattleState::DeleteRowObjects() {
    for (std::vector<std::unique_ptr<CardAbility>>& row : rowObjects) {
        BattleStateDeleteAbilities(&row);
    }
}

void BattleState::CreateBattleObjects() {
    // The former battle's abilities may name units of its teams: they go while the teams exist.
    DeleteBonusObjects();
    DeleteRowObjects();
    for (int32_t view = 0; view < 2; ++view) {
        directors[static_cast<size_t>(view)] = std::make_shared<BattleCamera>(view);
    }
    fieldSystemEffects = std::make_unique<FieldSystemEffects>();
    emptyObject = std::make_unique<BattleOwnedObject>();
    field.reset();
    hpPlates = SideHpPlates(nullptr);
    teamSet.reset();
    teamSet = std::make_unique<BattleTeamSet>();
    // The field holds both teams of the character set.
    field = std::make_unique<BattleField>(teamSet->GetTeam(0), teamSet->GetTeam(1));
    hpPlates = SideHpPlates(teamSet.get());
    stage = std::make_unique<BattleStage>();
    countdownTimer = std::make_unique<CountdownTimer>(0);
    fieldEffect = std::make_unique<FieldEffect>();
    demoSequencer = std::make_unique<DemoSequencerHolder>();
    hintLayouts = std::make_unique<BattleHintLayouts>();
    abilityBanner = std::make_unique<AbilityBanner>();
    effectPlate = EffectPlate();
    teamComboState = std::make_unique<UnitActivationRecord>();
    animSlots.Allocate(kAnimSlots);
    fieldObjects = std::make_unique<FieldObjectSet>();
    for (std::unique_ptr<CommonButtonPrompt>& prompt : prompts) {
        prompt = std::make_unique<CommonButtonPrompt>();
    }
}

void BattleState::ResetForBattle() {
    round = 1;
    flags = 0;
    paused = 0;
    demoView = 0;
    demoViewApplied = 0;
    savedStageColour = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::map<std::string, int32_t>& names : nameMaps) {
        names.clear();
    }
    currentTarget = nullptr;
    currentAttacker = nullptr;
    selectedUnits.clear();
    ownedObjects.clear();
    knockedOutUnits.clear();
    abilityVictims.clear();
    sceneFlags = {1, 1, 1};
    chanceMarks = {0, 0};
    halfHealthAbilityUsed = {0, 0};
    for (auto& side : savedPositions) {
        side.fill({0.0f, 0.0f, 0.0f, 1.0f});
    }
    peerSync = PeerSyncRecord{};
    finishing = FinishingRecord{};
    missingSceneLogged = false;
}

void BattleState::ReleaseBattleObjects() {
    retiredScenes.clear();
    for (int32_t level = 0; level < kSceneLevels; ++level) {
        currentScenes[static_cast<size_t>(level)].reset();
        pendingScenes[static_cast<size_t>(level)].reset();
    }
    top = 0;
    pendingLevel = 0;
    // Abilities may name units of the teams: they go before the character set.
    DeleteBonusObjects();
    DeleteRowObjects();
    for (std::unique_ptr<CommonButtonPrompt>& prompt : prompts) {
        prompt.reset();
    }
    fieldObjects.reset();
    animSlots.Free();
    teamComboState.reset();
    abilityBanner.reset();
    hintLayouts.reset();
    demoSequencer.reset();
    fieldEffect.reset();
    countdownTimer.reset();
    stage.reset();
    field.reset();
    hpPlates = SideHpPlates(nullptr);
    teamSet.reset();
    emptyObject.reset();
    fieldSystemEffects.reset();
    for (std::shared_ptr<BattleCamera>& director : directors) {
        director.reset();
    }
    currentTarget = nullptr;
    currentAttacker = nullptr;
    selectedUnits.clear();
    abilityVictims.clear();
    knockedOutUnits.clear();
    ownedObjects.clear();
    if (FormDrawList* drawList = FormDrawList::GetInstance()) {
        drawList->Clear();
    }
}

BattleScene* BattleState::GetRunningScene() const {
    return top >= 0 && top < kSceneLevels ? currentScenes[static_cast<size_t>(top)].get() : nullptr;
}

BattleScene* BattleState::GetPendingScene() const {
    return pendingLevel >= 0 && pendingLevel < kSceneLevels ? pendingScenes[static_cast<size_t>(pendingLevel)].get()
                                                            : nullptr;
}

void BattleState::Retire(std::unique_ptr<BattleScene> scene, BattleScene* successor) {
    if (!scene) {
        return;
    }
    scene->Terminate(successor);
    retiredScenes.push_back(std::move(scene));
}

void BattleState::LogMissingScene(const char* where) {
    if (!missingSceneLogged) {
        missingSceneLogged = true;
        LogPrint("Battle", "the battle has no running scene (%s); the step is skipped", where);
    }
}

void BattleState::Update(int32_t relayMode, int32_t* relayStarted) {
    // 1. The scenes retired since the last update go.
    retiredScenes.clear();
    // 2. The running scene starts on its first update.
    if (BattleScene* running = GetRunningScene(); running != nullptr && !running->HasFlag(BattleScene::kStarted)) {
        running->Start();
        running->flags |= BattleScene::kStarted;
    }
    // 3. The demo player.
    if (demoView == 0 && (flags & kDemoRunning) != 0 && (flags & kInsertDemo) == 0) {
        if (DemoPlayer* demo = DemoPlayer::GetInstance()) {
            demo->Step();
        }
    }
    // 4. The online overlay of a relay battle.
    if (relayMode != 0) {
        if (Menu::OnlineMenuCommon* online = Menu::OnlineMenuCommon::GetInstance()) {
            const NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
            if (relayStarted != nullptr && *relayStarted == 0 && (registry == nullptr || registry->PendingCount() == 0)) {
                online->OpenStampWindow(kStampLayerA, kStampLayerB);
                *relayStarted = 1;
            }
            online->Update();
        }
    }
    // 5. The button guide.
    if (Menu::ButtonGuideBar* guide = Menu::ButtonGuideBar::GetInstance()) {
        guide->Update();
    }
    // 6. The running scene.
    if (BattleScene* running = GetRunningScene()) {
        running->updateValue = 0;
        if (running->wait > 0) {
            --running->wait;
        }
        running->Update();
    } else {
        LogMissingScene("update");
    }
    // 7. Cameras, characters, stage and field effects, unless demo view holds them.
    if (demoView == 0) {
        for (const std::shared_ptr<BattleCamera>& director : directors) {
            if (director) {
                director->Update();
            }
        }
        if (teamSet) {
            teamSet->Update();
        }
        UpdateUnitPresentation();
        if (stage && (stage->flags & BattleStage::kReady) != 0) {
            stage->Update();
        }
        if (fieldEffect) {
            fieldEffect->Update();
            UpdateFieldEffectSounds();
        }
        if (fieldObjects) {
            fieldObjects->UpdateSideObjects();
        }
    }
    // 8. After demo view was turned on, the card-area markers follow their units.
    if (demoViewApplied == 1) {
        MarkersFollowUnits();
    }
    // 9. The ability banner's fade.
    if (abilityBanner) {
        abilityBanner->Step();
    }
    // 10. The countdown, unless a tutorial phase keeps it from ticking.
    const Menu::TutorialPhase* phase = Menu::GetCurrentTutorialPhase();
    if (countdownTimer && (!Menu::IsTutorialPhaseRunning() || phase == nullptr || phase->timerRun != 0)) {
        countdownTimer->flags &= ~CountdownTimer::kTimedOut; // the hold bit
        constexpr uint32_t kRunningBits = CountdownTimer::kRunning | CountdownTimer::kShown;
        if ((countdownTimer->flags & kRunningBits) == kRunningBits) {
            countdownTimer->Tick(1, 1);
        }
    }
    // 11. The prompts.
    for (const std::unique_ptr<CommonButtonPrompt>& prompt : prompts) {
        if (prompt) {
            prompt->Update();
        }
    }
    // 12. The demo sequencer's loading check.
    if (demoSequencer && demoSequencer->Get() != nullptr) {
        demoSequencer->Get()->CheckLoaded();
    }
}

void BattleState::MarkersFollowUnits() {
    if (!field) {
        return;
    }
    constexpr int32_t kHalfTurn = 180;
    for (int32_t side = 0; side < 2; ++side) {
        const std::shared_ptr<BattleTeam>& team = field->GetTeam(side);
        for (int32_t slot = 0; team && slot < BattleTeam::kUnitSlots; ++slot) {
            BattleUnit* unit = team->GetUnit(slot);
            if (unit == nullptr || !unit->cardAreaMarker) {
                continue;
            }
            unit->cardAreaMarker->Follow(unit->GetScreenX(slot), unit->GetScreenY(slot),
                                         unit->GetPanelAngle(slot) - kHalfTurn);
        }
    }
}

void BattleState::UpdateUnitPresentation() {
    if (!field || !BattleUnit::ArePresentationPhasesEnabled()) {
        return;
    }
    // Every phase returns at once outside peer flags 0 and 1.
    const UnitPresentationFrame frame = UnitPresentationFrame::Current();
    if (frame.peer != 0 && frame.peer != 1) {
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < BattleUnit::kSlots; ++slot) {
            if (BattleUnit* unit = field->GetUnitAt(side, slot)) {
                unit->UpdateFromPanel(frame);
                unit->UpdateMovePhase(frame);
                unit->UpdateDisplayPhase(frame);
            }
        }
    }
}

void BattleState::UpdateFieldEffectSounds() {
    if ((fieldEffect->flags & FieldEffect::kAnimating) == 0) {
        return;
    }
    const LayoutAnim* anim = LayoutAnim::FromHandle(fieldEffect->anim);
    if (anim == nullptr) {
        return;
    }
    const int32_t frame = static_cast<int32_t>(anim->frame);
    if (frame == kFieldEffectFirstFrame) {
        GetAbilityServices().PlaySound(AbilityServices::kAnySlot, kFieldEffectSheet, kFieldEffectFirstCue, 0);
    } else if (frame == kFieldEffectSecondFrame) {
        GetAbilityServices().PlaySound(AbilityServices::kAnySlot, kFieldEffectSheet, kFieldEffectSecondCue, 0);
    }
}

void BattleState::DrawScenes(Kestra::EmDrawContext* context, void (BattleScene::*pass)(Kestra::EmDrawContext*)) {
    for (int32_t level = 0; level < top && level < kSceneLevels; ++level) {
        if (BattleScene* below = currentScenes[static_cast<size_t>(level)].get()) {
            (below->*pass)(context);
        }
    }
    if (!retiredScenes.empty()) {
        (retiredScenes.back().get()->*pass)(context);
    } else if (BattleScene* running = GetRunningScene()) {
        (running->*pass)(context);
    } else {
        LogMissingScene("draw");
    }
}

void BattleState::DrawPass1(Kestra::EmDrawContext* context) {
    if (BattleStatePauseMenuBlocksDraw()) {
        return;
    }
    DrawScenes(context, &BattleScene::DrawPass1);
    if ((flags & kInsertDemo) != 0 && demoSequencer && demoSequencer->Get() != nullptr && context != nullptr) {
        demoSequencer->Get()->DrawCompanionForms(*context, 0);
    }
}

void BattleState::DrawPass2(Kestra::EmDrawContext* context) {
    if (BattleStatePauseMenuBlocksDraw()) {
        return;
    }
    DrawScenes(context, &BattleScene::DrawPass2);
    if ((flags & kInsertDemo) != 0) {
        if (demoSequencer && demoSequencer->Get() != nullptr && context != nullptr) {
            demoSequencer->Get()->DrawMainForms(*context, 0);
        }
    } else if ((flags & kDemoRunning) != 0) {
        if (DemoPlayer* demo = DemoPlayer::GetInstance()) {
            demo->Draw(context);
        }
    }
}

void BattleState::DrawPass3(Kestra::EmDrawContext* context, int32_t relayMode) {
    if (BattleStatePauseMenuBlocksDraw()) {
        return;
    }
    DrawScenes(context, &BattleScene::DrawPass3);
    if (BattleDrawAllows2D(context)) {
        if (Menu::TutorialPhaseBattleBase* tutorial = Menu::TutorialPhaseBattleBase::GetInstance()) {
            tutorial->DrawOverlay(context);
        }
    }
    TeamBattleSystem& teamBattle = TeamBattleSystem::GetInstance();
    if (teamBattle.IsCreated()) {
        teamBattle.DrawOverlay(context);
    }
    if (relayMode != 0) {
        Menu::OnlineMenuCommon* online = Menu::OnlineMenuCommon::GetInstance();
        for (int32_t layer : {kStampLayerA, kStampLayerB}) {
            BattleStateDraw2DLayer(context, layer);
            if (online != nullptr) {
                online->DrawParts(context, layer);
            }
        }
        BattleStateDraw2DLayer(context, kOnlineTopLayer);
    }
    const GameDataManager* gameData = GameDataManager::GetInstance();
    const HeroLaboMissionManager* heroLabo = HeroLaboMissionManager::GetInstance();
    if (gameData != nullptr && gameData->GetPlayMode() == kHeroLaboPlayMode && heroLabo != nullptr && heroLabo->running) {
        AdvanceBattleSortLayer(context);
    }
    if (BattlePauseMenu* menu = BattlePauseMenu::GetInstance()) {
        menu->Draw(context);
    }
    BattleStateDraw2DLayer(context, kGuideLayer);
    if (Menu::ButtonGuideBar* guide = Menu::ButtonGuideBar::GetInstance(); guide != nullptr && guide->layer == kGuideLayer) {
        guide->DrawItems(context);
    }
    BattleStateDraw2DLayer(context, kLastAnimLayer);
}

} // namespace Vantor::Velk
