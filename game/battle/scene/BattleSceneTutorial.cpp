#include "game/battle/scene/BattleSceneTutorial.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleMusic.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/scene/BattleSceneAppMain.h"
#include "game/battle/scene/BattleSceneCommon.h"
#include "game/battle/scene/BattleSceneStart.h"
#include "game/resource/SoundManager.h"
#include "game/resource/layout/CommonButtonPrompt.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/SpriteSheets.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kPanelFile = 10;
constexpr int32_t kLowHpFile = 64;
constexpr int32_t kGuestSheet = 18;
constexpr int32_t kLiveSheet = 13;
constexpr int32_t kQueued = 2;
constexpr int32_t kOpeningWait = 300;
constexpr int32_t kSpecialWait = 420;
constexpr int32_t kLiveWait = 540;
constexpr int32_t kUnitWait = 480;
constexpr int32_t kLowHpWait = 420;
// The special panel's second part.
constexpr float kSecondPartStart = 420.0f;
constexpr float kSecondPartEnd = 839.0f;
// The context flag that keeps the low-HP panel from a second showing in the battle.
constexpr BattleContextFlag kLowHpShownFlag = kBattleFlagSceneStepB;

enum Shown : size_t { kUnitShown = 0, kLowHpShown = 1 };

void PlayVoice(int32_t sheet, int32_t cue, int32_t mode) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(kVoiceSlot, sheet, cue, mode);
    }
}

} // namespace

BattleSceneTutorial::~BattleSceneTutorial() {
    LayoutAnim::Release(&m_panel);
    if (m_specialSheet >= 0) {
        ReleaseSpriteSheets(m_specialSheet);
    }
}

void BattleSceneTutorial::ShowPanel(int32_t sheet, int32_t file, int32_t scene) {
    LayoutAnim::Release(&m_panel);
    if (LayoutAnimManager* layouts = LayoutAnimManager::GetInstance()) {
        m_panel = layouts->Create(0, sheet, file, scene);
    }
}

void BattleSceneTutorial::Start() {
    BattleScene::Start();
    BattleManager* manager = GetBattleManager();
    const int32_t round = manager != nullptr ? manager->GetRound() : 1;
    const BattleSession* session = BattleSession::GetInstance();
    m_battleKind = session != nullptr ? session->GetBattleKind() : -1;
    const bool tutorialOff = session != nullptr && session->IsBattleTutorialOff();
    const int32_t firstBattle = session != nullptr ? session->GetFirstBattleValue() : 1;
    m_wait = kOpeningWait;

    bool opened = false;
    if (!IsLiveBattleKind(m_battleKind)) {
        if (firstBattle != 0) {
            if (!tutorialOff && (round == 1 || round == 2)) {
                ShowPanel(kBattleSpriteSheet, kPanelFile, round - 1);
                m_panelKind = round;
                PlayVoice(kAnnouncerCueSheet, round == 1 ? 52 : 54, 0);
                PlayVoice(kAnnouncerCueSheet, round == 1 ? 53 : 55, kQueued);
                opened = true;
            }
        } else if (round == 1) {
            // The guest character's first-round sheet shows its panel (scene 0 of its layout 0)
            // where the game data names one.
            PlayVoice(kGuestSheet, 5, 0);
            PlayVoice(kGuestSheet, 6, kQueued);
            PlayVoice(kGuestSheet, 7, kQueued);
            m_panelKind = kSpecialPanel;
            m_wait = kSpecialWait;
            opened = true;
        }
    } else if (round == 1) {
        ShowPanel(kBattleSpriteSheet, kPanelFile, 21);
        PlayVoice(kLiveSheet, 4, 0);
        PlayVoice(kLiveSheet, 6, kQueued);
        m_panelKind = kLiveRoundOnePanel;
        m_wait = kLiveWait;
        opened = true;
    }
    if (!opened && (manager == nullptr || !CheckSituation(*manager))) {
        step = kStepHandOver;
    }
    if (manager != nullptr) {
        manager->RequestScene(std::make_unique<BattleSceneAppMain>());
    }
    PlayBattleSecondBgm();
}

void BattleSceneTutorial::ShowSituation(BattleManager& manager, int32_t wait, int32_t kind) {
    if (CommonButtonPrompt* prompt = manager.GetPrompt(0)) {
        prompt->Setup(1);
        prompt->PlayIn();
    }
    m_wait = wait;
    m_panelKind = kind;
    step = kStepSituation;
}

bool BattleSceneTutorial::CheckSituation(BattleManager& manager) {
    if (m_panelKind == kSpecialPanel) {
        LayoutAnim::SeekRange(m_panel, kSecondPartStart, kSecondPartEnd);
        ShowSituation(manager, kSpecialWait, kSpecialSecondPanel);
        return true;
    }
    BattleTeam* team0 = SceneTeam(manager, 0);
    if (m_shown[kUnitShown] == 0 && manager.GetRound() == 1 && team0 != nullptr) {
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            const BattleUnit* unit = team0->GetUnit(slot);
            if (unit != nullptr && unit->IsActive() && unit->present != 0 &&
                (unit->flags & BattleSceneStart::kPanelFlag) != 0) {
                PlayVoice(kAnnouncerCueSheet, 139, kQueued);
                ShowPanel(kBattleSpriteSheet, kPanelFile, 17);
                ShowSituation(manager, kUnitWait, kUnitPanel);
                m_shown[kUnitShown] = 1;
                return true;
            }
        }
    }
    BattleContext* context = GetBattleContext();
    const HpPlate* hp = team0 != nullptr ? team0->GetHpPlate() : nullptr;
    // A maximum of 0 gives no percentage: the panel does not apply.
    if (m_shown[kLowHpShown] == 0 && hp != nullptr && hp->maxHp > 0 &&
        static_cast<int64_t>(hp->hp) * 100 / hp->maxHp <= 50 && context != nullptr &&
        !context->HasFlag(kLowHpShownFlag) && IsLiveBattleKind(m_battleKind)) {
        const BattleSession* session = BattleSession::GetInstance();
        const int32_t series = session != nullptr ? session->GetHardwareSeries() : 0;
        const bool seriesGoesOn = series >= 7 && series <= 10;
        if (!seriesGoesOn) {
            if (series == 1 || series == 3) {
                ShowPanel(kBattleSpriteSheet, kLowHpFile, 0);
            } else if (series == 2) {
                ShowPanel(kBattleSpriteSheet, kLowHpFile, 1);
            }
            if (BattleStage* stage = manager.GetStage()) {
                stage->SetSwitchLine(1);
            }
            PlayVoice(kLiveSheet, 3, 0);
            ShowSituation(manager, kLowHpWait, kLowHpPanel);
            m_shown[kLowHpShown] = 1;
            context->SetFlag(kLowHpShownFlag);
            return true;
        }
    }
    // The opponent's second unit object and the series-8 ability panels come with their owners.
    return false;
}

bool BattleSceneTutorial::RunPanel(BattleManager& manager, bool endBelowOne) {
    --m_wait;
    if (m_panelKind == kAbilityPanel && m_wait == 500) {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->Play(kAnySlot, kSeCueSheet, 65, 0);
        }
    }
    const bool decided = manager.IsDecidePressed(1, 0, 0, 0);
    const bool timedOut = endBelowOne ? m_wait < 1 : m_wait == 0;
    if (!decided && !timedOut) {
        return false;
    }
    if (decided) {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->StopVoice();
            sound->Play(kAnySlot, kSeCueSheet, 0, 0);
        }
    }
    if (CommonButtonPrompt* prompt = manager.GetPrompt(0)) {
        prompt->Close();
    }
    return true;
}

void BattleSceneTutorial::Update() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    switch (step) {
    case kStepPromptIn: {
        CommonButtonPrompt* prompt = manager->GetPrompt(0);
        if (prompt == nullptr || prompt->state == CommonButtonPrompt::kHidden ||
            prompt->state == CommonButtonPrompt::kLoop) {
            if (prompt != nullptr) {
                prompt->Setup(1);
                prompt->PlayIn();
            }
            step = kStepOpening;
        }
        break;
    }
    case kStepOpening:
        if (RunPanel(*manager, false)) {
            step = kStepCheck;
        }
        break;
    case kStepSituation:
        if (RunPanel(*manager, true)) {
            step = kStepCheck;
        }
        break;
    case kStepCheck:
        if (!CheckSituation(*manager)) {
            step = kStepHandOver;
        }
        break;
    case kStepHandOver:
        ApplyPendingWhenReady(*manager);
        break;
    default:
        break;
    }
}

} // namespace Vantor::Velk
