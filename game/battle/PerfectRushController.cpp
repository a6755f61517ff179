#include "game/battle/PerfectRushController.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/EnergyPlate.h"
#include "game/resource/SoundManager.h"
#include "game/resource/layout/GameInput.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/SpriteSheets.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr std::array<int32_t, 5> kRushWindows = {6, 5, 4, 4, 4};
constexpr int32_t kRushSoundSheet = 1;
constexpr int32_t kRushIntroFrames = 9;
constexpr int32_t kRushHoldFrames = 30;

uint32_t RushDraw() {
    return NextContextRandom();
}

void RushSound(int32_t cue) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(kAnySlot, kRushSoundSheet, cue, kPlayRestart);
    }
}

void RushStopVoice() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->StopVoice();
    }
}

// Paused at the frame with no play range.
void RushHoldAt(LayoutAnimHandle handle, float frame) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->flags |= LayoutAnimFlag::Paused;
        record->frame = frame;
        record->rangeStart = -1.0f;
        record->rangeEnd = -1.0f;
    }
}

void RushHoldHidden(LayoutAnimHandle handle) {
    RushHoldAt(handle, 0.0f);
    LayoutAnim::Hide(handle);
}

// Played from frame 0 (unpaused, no loop, no range).
void RushPlay(LayoutAnimHandle handle) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->frame = 0.0f;
        record->flags &= ~(LayoutAnimFlag::Paused | LayoutAnimFlag::Loop);
        record->rangeStart = -1.0f;
        record->rangeEnd = -1.0f;
    }
}

void RushOffset(LayoutAnimHandle handle, float x, float y) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->flags |= LayoutAnimFlag::Offset;
        record->offset[0] = x;
        record->offset[1] = y;
    }
}

} // namespace

PerfectRushController::~PerfectRushController() {
    ReleaseAnims();
}

int32_t PerfectRushController::WindowFrames(int32_t hitCount) {
    // A prompt never starts with five hits; should one, it keeps the last width.
    return kRushWindows[static_cast<size_t>(std::clamp(hitCount, 0, static_cast<int32_t>(kRushWindows.size()) - 1))];
}

void PerfectRushController::Setup() {
    ReleaseAnims();
    if (LayoutAnimManager* manager = LayoutAnimManager::GetInstance()) {
        for (int32_t scene = 0; scene < kAnimCount; ++scene) {
            const LayoutAnimHandle handle =
                manager->Create(0, static_cast<int32_t>(SpriteSheetId::Battle), kLayoutFile, scene);
            RushHoldHidden(handle);
            if (scene >= kFirstCentredScene) {
                LayoutAnim::SetOffset(handle, kCentreOffsetX, kCentreOffsetY, 0.0f);
            }
            m_anims[static_cast<size_t>(scene)] = handle;
        }
    }
    phase = kPhaseIdle;
}

void PerfectRushController::ReleaseAnims() {
    for (int32_t scene = kAnimCount - 1; scene >= 0; --scene) {
        LayoutAnim::Release(&m_anims[static_cast<size_t>(scene)]);
        m_anims[static_cast<size_t>(scene)] = 0;
    }
}

void PerfectRushController::HideAll() {
    for (LayoutAnimHandle handle : m_anims) {
        RushHoldHidden(handle);
    }
}

void PerfectRushController::Start() {
    phase = kPhaseIntro;
    frames = 0;
    reported = kRunning;
    result = kRunning;
    stepPerFrame = 10.0f / static_cast<float>(WindowFrames(hits));
    RollCpuPlan();
}

void PerfectRushController::RollCpuPlan() {
    cpuPerfect = 0;
    cpuEarly = 0;
    if (mode != kModeComputer) {
        return;
    }
    if (RushDraw() % 100u < 60u) {
        cpuPerfect = 1;
    } else if (RushDraw() % 100u < 50u) {
        cpuEarly = 1;
    }
}

bool PerfectRushController::CpuWantsPress() {
    const float x = static_cast<float>(frames) * stepPerFrame;
    const float next = static_cast<float>(frames + 1) * stepPerFrame;
    if (cpuPerfect != 0) {
        return x >= 90.0f && x < 100.0f && (RushDraw() % 100u < 20u || next >= 100.0f);
    }
    if (cpuEarly != 0) {
        return x > 50.0f && x < 90.0f && (RushDraw() % 100u < 20u || next >= 90.0f);
    }
    return false;
}

// The next frame of the new phase reads 0.
void PerfectRushController::EnterPhase(int32_t next) {
    phase = next;
    frames = -1;
}

void PerfectRushController::Grade(float x) {
    const bool perfect = x >= 90.0f && x < 100.0f;
    const LayoutAnimHandle effect = GetAnim(perfect ? kEffectPerfect : kEffectGood);
    RushPlay(effect);
    LayoutAnim::SetVisible(effect, true);
    RushStopVoice();
    RushSound(perfect ? 29 : 30);
    if (perfect) {
        ++hits;
        result = kPerfect;
    } else {
        result = kEnded;
    }
    EnterPhase(kPhaseResult);
}

void PerfectRushController::Step() {
    switch (phase) {
    case kPhaseIntro:
        if (frames == 0) {
            for (LayoutAnimHandle handle : m_anims) {
                LayoutAnim::SetVisible(handle, true);
            }
            if (hits == 0) {
                LayoutAnim::Hide(GetAnim(kCombo));
            }
            LayoutAnim::Hide(GetAnim(kCircle));
            LayoutAnim::Hide(GetAnim(kEffectPerfect));
            LayoutAnim::Hide(GetAnim(kEffectGood));
            if (mode == kModeComputer) {
                LayoutAnim::Hide(GetAnim(kTarget));
            } else {
                RushSound(85);
            }
            RushPlay(GetAnim(kTarget));
        }
        if (frames == kRushIntroFrames) {
            EnterPhase(kPhaseTiming);
        }
        break;
    case kPhaseTiming: {
        if (frames == 0 && mode == kModePlayer) {
            LayoutAnim::SetVisible(GetAnim(kCircle), true);
        }
        const float x = static_cast<float>(frames) * stepPerFrame;
        RushHoldAt(GetAnim(kCircle), x);
        const bool timedOut = x >= 100.0f;
        if (timedOut) {
            RushHoldHidden(GetAnim(kCircle));
            result = kEnded;
        }
        bool pressed = false;
        if (!timedOut) {
            if (mode == kModePlayer) {
                pressed = GameInputLock == 0 && GameInput::IsButtonTriggered(kPressMask);
            } else if (mode == kModeComputer) {
                pressed = CpuWantsPress();
            }
        }
        if (pressed) {
            result = kEnded;
        }
        if (pressed || timedOut) {
            Grade(x);
        }
        break;
    }
    case kPhaseResult:
        if (frames >= kRushHoldFrames) {
            if (result == kPerfect) {
                reported = kPerfect;
                const LayoutAnimHandle combo = GetAnim(kCombo);
                LayoutAnim::SetPatternFrame(combo, static_cast<float>(hits - 1));
                RushPlay(combo);
                LayoutAnim::SetVisible(combo, true);
                comboShake = 0;
            } else if (result == kEnded) {
                reported = kEnded;
                LayoutAnim::Hide(GetAnim(kBanner));
            }
        }
        break;
    case kPhaseClosed:
        if (frames == 0) {
            LayoutAnim::Hide(GetAnim(kCircle));
            LayoutAnim::Hide(GetAnim(kTarget));
        }
        break;
    default:
        break;
    }
    ++frames;
    StepBannerShake();
    StepComboShake();
}

void PerfectRushController::StepBannerShake() {
    if (bannerShake == -1) {
        return;
    }
    const LayoutAnimHandle banner = GetAnim(kBanner);
    if (bannerShake == 0) {
        RushPlay(banner);
        LayoutAnim::SetVisible(banner, true);
    }
    if (bannerShake == 25) {
        if (LayoutAnim* record = LayoutAnim::FromHandle(banner)) {
            record->flags = (record->flags | LayoutAnimFlag::Loop) & ~LayoutAnimFlag::Paused;
            record->loopStart = 25.0f;
            record->loopEnd = 25.0f;
            record->frame = 25.0f;
        }
    }
    if (bannerShake >= 10 && bannerShake <= 58 && (bannerShake - 10) % 3 == 0) {
        shakeX = static_cast<float>(static_cast<int32_t>(RushDraw() % 30u) - 15);
        shakeY = static_cast<float>(static_cast<int32_t>(RushDraw() % 30u) - 15);
        RushOffset(banner, shakeX, shakeY);
    }
    if (bannerShake >= 59) {
        RushOffset(banner, 0.0f, 0.0f);
        bannerShake = -1;
        return;
    }
    ++bannerShake;
}

void PerfectRushController::StepComboShake() {
    if (comboShake == -1) {
        return;
    }
    if (comboShake % 2 == 0) {
        shakeX = static_cast<float>(static_cast<int32_t>(RushDraw() % 40u) - 20);
        shakeY = static_cast<float>(static_cast<int32_t>(RushDraw() % 40u) - 20);
    }
    RushOffset(GetAnim(kCombo), shakeX, shakeY);
    if (comboShake >= 30) {
        RushOffset(GetAnim(kCombo), 0.0f, 0.0f);
        comboShake = -1;
        return;
    }
    ++comboShake;
}

void SetRushHudVisible(int32_t visible) {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        const std::shared_ptr<BattleTeam>& team = manager->GetTeam(side);
        if (!team) {
            continue;
        }
        team->BlendUnitEffectsToDefault(visible != 0);
        if (EnergyPlate* plate = team->GetEnergyPlate()) {
            plate->SetVisible(visible);
        }
    }
}

} // namespace Vantor::Velk
