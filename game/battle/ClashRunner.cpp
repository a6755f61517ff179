#include "game/battle/ClashRunner.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleState.h"
#include "game/battle/ClashDuel.h"
#include "game/battle/ClashState.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/resource/SoundManager.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kRunnerSoundSheet = 1;
constexpr int32_t kRunnerSuperSheet = 7;
constexpr const char* kRunnerSuperSheetPath = "resource/sound/btl/CueSheet_BBRX_SUPER";
constexpr int32_t kRunnerBossKind = 2;

bool RunnerVoiceIdle() {
    SoundManager* sound = SoundManager::GetInstance();
    return sound == nullptr || sound->IsVoiceIdle();
}

void RunnerSound(int32_t cue) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(kAnySlot, kRunnerSoundSheet, cue, kPlayRestart);
    }
}

} // namespace

bool IsClashAutoPlayed() {
    return false;
}

void ClashRunner::Enter(int32_t next) {
    step = next;
    frame = -1;
    frame2 = -1;
}

void ClashRunner::Step() {
    if (duel == nullptr) {
        return;
    }
    const Menu::TutorialPhaseBattleBase* tutorial =
        Menu::IsTutorialPhaseRunning() ? Menu::TutorialPhaseBattleBase::GetInstance() : nullptr;
    if (tutorial != nullptr && tutorial->holdsClash != 0) {
        return;
    }
    switch (step) {
    case kSetup:
        duel->Clear();
        for (ClashGauge& gauge : duel->gauges) {
            gauge.Start(duel->drawCount);
        }
        RunnerSound(27);
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->LoadCueSheet(kRunnerSuperSheet, kRunnerSuperSheetPath);
        }
        Enter(kReady);
        break;
    case kReady:
        if (duel->AreSidesReady()) {
            duel->ShowSideStatus();
            Enter(kRun);
        }
        break;
    case kRun:
        if (duel->StepGauges() != 0) {
            duel->RecordStats();
            if (duel->Decide() != 0) {
                Enter(kWinner);
                limit = 60;
            } else {
                Enter(kDraw);
            }
        }
        break;
    case kDraw:
        if (frame >= 80 && RunnerVoiceIdle() && duel->announcer == ClashDuel::kAnnouncerResting) {
            Enter(kSetup);
        }
        break;
    case kWinner:
        StepWinner();
        break;
    case kActivation:
        if (frame == 0) {
            // The activation mark of the winning attacker plays only with a pending request of the
            // demo sequencer; none is reachable here.
            limit = 0;
        }
        if (frame >= limit) {
            Enter(kFinish);
        }
        break;
    case kFinish:
        Finish();
        return;
    default:
        break;
    }
    ++frame;
    ++frame2;
    duel->StepAnnouncer();
}

void ClashRunner::StepWinner() {
    if (frame == 0 && duel->result == 1) {
        RunnerSound(33);
    }
    if (IsClashAutoPlayed()) {
        // The winner step of an auto-played match would stop here for good: finish at once.
        if (frame >= 0) {
            Enter(kFinish);
        }
        return;
    }
    if (frame == 60) {
        if (RunnerVoiceIdle() && duel->announcer == ClashDuel::kAnnouncerResting) {
            frame = 144; // no ball battle: nothing to transfer or count
        } else {
            frame = 59; // held at 60
        }
        return;
    }
    if (frame > 145 && RunnerVoiceIdle() && duel->announcer == ClashDuel::kAnnouncerResting) {
        Enter(duel->kind == kRunnerBossKind ? kFinish : kActivation);
    }
}

void ClashRunner::Finish() {
    ClashState& clash = ClashState::GetInstance();
    BattleManager* manager = GetBattleManager();
    BattleState* state = manager != nullptr ? &manager->GetState() : nullptr;
    int32_t code = 1;
    if (duel->result == 2) {
        code = 2;
        if (state != nullptr) {
            ++state->clashLosses;
            state->clashResultFlags = {};
        }
    } else if (state != nullptr) {
        ++state->clashWins;
        if (clash.perfect[0] != 0 || clash.miracle[0] != 0) {
            state->clashResultFlags[0] = 1;
            ++state->goodClashes;
        } else {
            state->clashResultFlags[0] = 0;
        }
    }
    clash.winner = code;
    duel->Clear();
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->ReleaseCueSheet(kRunnerSuperSheet);
    }
}

} // namespace Vantor::Velk
