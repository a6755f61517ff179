#include "game/battle/ClashDuel.h"

#include "game/battle/ChargeImpactEffect.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/ClashState.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/CommunicationBase.h"
#include "game/resource/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

constexpr int32_t kDuelSoundSheet = 1;
constexpr int32_t kDuelVoiceSheet = 2;
constexpr int32_t kDuelBallVoiceSheet = 7;
constexpr int32_t kDuelLineSheet = 22;

bool DuelVoiceIdle() {
    SoundManager* sound = SoundManager::GetInstance();
    return sound == nullptr || sound->IsVoiceIdle();
}

void DuelVoice(int32_t sheet, int32_t cue) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(kVoiceSlot, sheet, cue, kPlayQueue);
    }
}

void DuelSound(int32_t cue) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(kAnySlot, kDuelSoundSheet, cue, kPlayRestart);
    }
}

BattleTeam* DuelTeam(int32_t side) {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? manager->GetTeam(side).get() : nullptr;
}

} // namespace

bool SideCarriesCollectibleBall(int32_t /*side*/) {
    return false;
}

ClashDuel::ClashDuel() : gauges{{{this, 0}, {this, 1}}}, m_chargeImpact(ChargeImpactEffect::CreateInstance()) {}

ClashDuel::~ClashDuel() = default;

void ClashDuel::Clear() {
    result = kNoResult;
    announcer = 0;
    announcerAux = -1;
    countdownDigit = 3;
    ClashState::GetInstance().goodStop = {};
}

void ClashDuel::ResetSides(uint64_t peer) {
    drawCount = 0;
    gauges[0].side = 0;
    gauges[0].mode = ClashGauge::kLocal;
    gauges[1].side = 1;
    bool remote = false;
    if (const Network::NetworkManager* manager = Network::NetworkManager::GetInstance()) {
        if (const Network::CommunicationBase* connection = manager->GetActiveConnection()) {
            remote = connection->IsMember(peer != 0 ? peer : connection->GetPeerId());
        }
    }
    gauges[1].mode = remote ? ClashGauge::kRemote : ClashGauge::kComputer;
    newBalls = 0;
}

void ClashDuel::ShowLevelLamps(int32_t a, int32_t b) {
    levelA = a;
    levelB = b;
    const int32_t attacking = ClashState::GetInstance().side0Attacks != 0 ? a : b;
    highLevel = attacking > 1 ? 1 : 0;
}

void ClashDuel::ShowSideStatus() {
    const ClashState& state = ClashState::GetInstance();
    for (ClashGauge& gauge : gauges) {
        if (state.sideValue[static_cast<size_t>(gauge.side & 1)] != 0 && gauge.mode != ClashGauge::kRemote) {
            gauge.StopAt(0.0f);
        }
    }
    if (state.sideValue[0] == 0) {
        DuelVoice(kDuelVoiceSheet, 15);
    }
}

bool ClashDuel::AreSidesReady() {
    const bool first = gauges[0].IsReady();
    const bool second = gauges[1].IsReady();
    return first && second;
}

int32_t ClashDuel::StepGauges() {
    int32_t done = 1;
    for (ClashGauge& gauge : gauges) {
        const bool wasRunning = gauge.IsRunning();
        if (gauge.Step() == 0) {
            done = 0;
        }
        if (wasRunning && !gauge.IsRunning()) {
            OnGaugeStopped(gauge);
        }
    }
    countdownDigit = 3 - static_cast<int32_t>(std::trunc((gauges[0].frames - 1.0f) / 60.0f));
    return done;
}

void ClashDuel::OnGaugeStopped(ClashGauge& gauge) {
    ClashState& state = ClashState::GetInstance();
    const size_t side = static_cast<size_t>(gauge.side & 1);
    const bool playerOne = side == 0;
    if (gauge.IsRealStop() && gauge.miracle != 0) {
        state.miracle[side] = 1;
        state.goodStop[side] = 1;
        DuelSound(76);
        if (playerOne) {
            announcer = 1;
        }
        return;
    }
    if (gauge.IsRealStop() && gauge.IsPurePerfect()) {
        state.perfect[side] = 1;
        state.goodStop[side] = 1;
        if (BattleTeam* team = DuelTeam(static_cast<int32_t>(side))) {
            ++team->perfectCount;
        }
        DuelSound(SideCarriesCollectibleBall(static_cast<int32_t>(side)) ? 139 : 209);
        if (playerOne) {
            announcer = 1;
        }
        return;
    }
    state.perfect[side] = 0;
    state.goodStop[side] = 0;
    state.miracle[side] = 0;
    if (gauge.stopValue > 0.0f) {
        DuelSound(30);
    }
}

void ClashDuel::Win(int32_t side) {
    ClashState& state = ClashState::GetInstance();
    result = side + 1;
    if (side == 0) {
        state.missStreak[0] = 0;
    } else if (gauges[0].IsRealStop()) {
        ++state.missStreak[0];
    }
}

int32_t ClashDuel::Decide() {
    const float a = gauges[0].Score();
    const float b = gauges[1].Score();
    if (a > b) {
        Win(0);
        return 1;
    }
    if (a < b) {
        Win(1);
        return 1;
    }
    const BattleContext* context = GetBattleContext();
    const bool peer = context != nullptr && context->peerBattle != 0;
    const bool first = gauges[0].IsPurePerfect() && SideCarriesCollectibleBall(0);
    const bool second = peer && gauges[1].IsPurePerfect() && SideCarriesCollectibleBall(1);
    if (first != second) {
        Win(first ? 0 : 1);
        return 1;
    }
    ++drawCount;
    if (drawCount >= 3) {
        Win(ClashState::GetInstance().side0Attacks != 0 ? 0 : 1);
        return 1;
    }
    result = kDrawResult;
    return 0;
}

void ClashDuel::RecordStats() {
    BattleContext* context = GetBattleContext();
    if (context == nullptr || !context->rateBlock) {
        return;
    }
    BattleRateBlock& rates = *context->rateBlock;
    const size_t level = static_cast<size_t>(std::clamp(gauges[0].level, 0, ClashGauge::kMaxLevel));
    ++rates.first[level];
    if (gauges[0].IsPurePerfect()) {
        ++rates.second[level];
    } else {
        rates.third[level] = std::min(rates.third[level], static_cast<int32_t>(gauges[0].Score()));
    }
}

void ClashDuel::StepAnnouncer() {
    const ClashState& state = ClashState::GetInstance();
    switch (announcer) {
    case 0:
        if (result != kNoResult) {
            announcer = 3;
        }
        break;
    case 1:
        if (gauges[0].miracle != 0) {
            DuelVoice(kDuelVoiceSheet, 47);
        } else if (SideCarriesCollectibleBall(0)) {
            DuelVoice(kDuelBallVoiceSheet, 22);
        } else {
            DuelVoice(kDuelVoiceSheet, 16);
        }
        announcer = 2;
        break;
    case 2:
        if (DuelVoiceIdle()) {
            announcer = 3;
        }
        break;
    case 3:
        if (result == 1) {
            DuelVoice(kDuelVoiceSheet, 66);
            const bool low = (NextContextRandom() & 1u) != 0;
            if (state.side0Attacks != 0) {
                DuelVoice(kDuelVoiceSheet, low ? 46 : 21);
            } else {
                DuelVoice(kDuelVoiceSheet, low ? 17 : 18);
            }
        } else if (result == kDrawResult) {
            DuelVoice(kDuelVoiceSheet, 19);
            DuelVoice(kDuelVoiceSheet, 20);
        }
        announcer = 4;
        break;
    case 4:
        if (DuelVoiceIdle()) {
            BattleTeam* team = DuelTeam(0);
            const int32_t line = team != nullptr ? team->pendingClashLine : -1;
            if (line >= 0) {
                team->pendingClashLine = -1;
                DuelVoice(kDuelLineSheet, 8);
                if (line == 3) {
                    DuelVoice(kDuelLineSheet, 12);
                    DuelVoice(kDuelLineSheet, 13);
                }
                if (line != 0) {
                    DuelVoice(kDuelLineSheet, 11);
                }
                announcer = 5;
            } else {
                announcer = kAnnouncerResting;
            }
        }
        break;
    case 5:
        if (DuelVoiceIdle()) {
            announcer = kAnnouncerResting;
        }
        break;
    default:
        break;
    }
}

} // namespace Vantor::Velk
