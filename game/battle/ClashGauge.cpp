#include "game/battle/ClashGauge.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/ClashDuel.h"
#include "game/battle/ClashLevelPacket.h"
#include "game/battle/ClashState.h"
#include "game/battle/ClashStopPacket.h"
#include "game/battle/demo/DemoSequencer.h"
#include "game/menu/town/HeroLaboMissionManager.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/resource/layout/GameInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantor::Velk {

namespace {

constexpr std::array<int32_t, 6> kClashPeriods = {30, 20, 16, 14, 12, 8};
constexpr int32_t kClashCpuMin = 65;
constexpr int32_t kClashCpuMax = 95;
constexpr int32_t kClashCpuPerfect = 20;
constexpr int32_t kClashBossKind = 2;
constexpr int32_t kClashMissionMode = 2;
constexpr int32_t kClashNoMiracleFlag = 38;
constexpr int32_t kClashMiracleChannel = 27;

uint32_t ClashDraw() {
    return NextContextRandom();
}

bool ClashPeerBattle() {
    const BattleContext* context = GetBattleContext();
    return context != nullptr && context->peerBattle != 0;
}

bool ClashHeroLabBattle() {
    const HeroLaboMissionManager* heroLabo = HeroLaboMissionManager::GetInstance();
    return heroLabo != nullptr && heroLabo->running;
}

DemoSequencer* ClashDemoSequencer() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? manager->GetDemoSequencer() : nullptr;
}

bool ClashAbilityCinematic() {
    const DemoSequencer* sequencer = ClashDemoSequencer();
    return sequencer != nullptr && (sequencer->flags & DemoFlag::AbilityCinematic) != 0;
}

// The units of the side's current order entry: the acting entry when the side attacks, else the
// defending entry.
std::vector<BattleUnit*> ClashOrderUnits(bool attacking) {
    std::vector<BattleUnit*> units;
    BattleManager* manager = GetBattleManager();
    const BattleField* field = manager != nullptr ? manager->GetField() : nullptr;
    if (field == nullptr) {
        return units;
    }
    const int32_t count = attacking ? field->GetOrderCount() : field->GetDefenderOrderCount();
    for (int32_t i = 0; i < count; ++i) {
        if (BattleUnit* unit = attacking ? field->GetOrderedUnit(i) : field->GetDefendingUnit(i)) {
            units.push_back(unit);
        }
    }
    return units;
}

int32_t ClashActingSide() {
    BattleManager* manager = GetBattleManager();
    const BattleField* field = manager != nullptr ? manager->GetField() : nullptr;
    if (field != nullptr) {
        return field->GetActingTeam();
    }
    return ClashState::GetInstance().side0Attacks != 0 ? 0 : 1;
}

// Whether a unit carries a collectible ball. The balls are not laid out yet: none does.
bool ClashCarriesBall(const BattleUnit& /*unit*/) {
    return false;
}

int32_t ClashMiracleSum(const BattleUnit& unit) {
    return unit.chara.GetInt(kClashMiracleChannel, StatLayer::Battle) +
           unit.chara.GetInt(kClashMiracleChannel, StatLayer::Round) + (ClashCarriesBall(unit) ? 20 : 0);
}

// The computer limits a table gives for the duelist (min, max, perfect chance). Neither the
// team's computer table nor the mission's clash table is laid out yet: none, the defaults hold.
bool ClashTableLimits(const BattleUnit* /*duelist*/, int32_t /*side*/, bool /*attacking*/, int32_t* /*outMin*/,
                      int32_t* /*outMax*/, int32_t* /*outPerfect*/) {
    return false;
}

} // namespace

int32_t ClashGauge::Period(int32_t gaugeLevel) {
    return kClashPeriods[static_cast<size_t>(std::clamp(gaugeLevel, 0, kMaxLevel))];
}

bool IsClashButtonPressed() {
    return GameInput::IsButtonTriggered(GameInput::kDecide);
}

ClashGauge::ClashGauge(ClashDuel* owner, int32_t gaugeSide)
    : side(gaugeSide),
      levelOut(std::make_unique<ClashLevelPacket>()),
      levelIn(std::make_unique<ClashLevelPacket>(), 1, -1),
      stopOut(std::make_unique<ClashStopPacket>()),
      stopIn(std::make_unique<ClashStopPacket>(), 1, -1),
      m_duel(owner) {}

BattleUnit* ClashGauge::Duelist() const {
    return ClashState::GetInstance().duelist[static_cast<size_t>(side & 1)];
}

bool ClashGauge::IsAttacking() const {
    return (ClashState::GetInstance().side0Attacks != 0) == (side == 0);
}

void ClashGauge::ComputeBaseLevel() {
    ClashState& state = ClashState::GetInstance();
    int32_t base = 0;
    if (ClashAbilityCinematic()) {
        const BattleUnit* duelist = Duelist();
        base = duelist != nullptr ? ClashHitValue(*duelist) : 0;
    } else {
        const bool attacking = IsAttacking();
        const std::vector<BattleUnit*> units = ClashOrderUnits(attacking);
        if (!units.empty()) {
            int64_t sum = 0;
            for (const BattleUnit* unit : units) {
                sum += ClashHitValue(*unit, attacking ? 22 : 23);
            }
            const float mean = static_cast<float>(sum) / static_cast<float>(units.size());
            base = TruncateToInt32(mean + 0.9f);
        }
    }
    state.baseLevel[static_cast<size_t>(side & 1)] = std::clamp(base, 0, kMaxLevel);
}

void ClashGauge::Start(int32_t levelBonus) {
    bonus = levelBonus;
    if (m_duel == nullptr || m_duel->kind != kClashBossKind) {
        ComputeBaseLevel();
    }
    frames = 0.0f;
    stopValue = kRunning;
    miracle = 0;
    value = -1.0f;
    history = {-1.0f, -1.0f, -1.0f};
    level = std::clamp(ClashState::GetInstance().baseLevel[static_cast<size_t>(side & 1)] + bonus, 0, kMaxLevel);
    cpuStopFrame = 0.0f;
    cpuTarget = -1.0f;
    if (mode != kLocal) {
        PlanCpuStop();
    }
    for (PacketAdapter* adapter : std::initializer_list<PacketAdapter*>{&levelOut, &levelIn, &stopOut, &stopIn}) {
        adapter->ClearStatus();
        adapter->Reset();
    }
    if (mode == kLocal) {
        ClashLevelPacket& packet = levelOut.GetPacketAs<ClashLevelPacket>();
        packet.SetBonus(bonus);
        packet.SetLevel(level);
        levelOut.Send();
    }
    miracleChance = GetMiracleChance();
    miracleDraw = -1;
}

bool ClashGauge::IsReady() {
    switch (mode) {
    case kLocal:
        levelOut.pollResult = levelOut.Poll() ? 1 : 0;
        return levelOut.pollResult != 0;
    case kRemote:
        levelIn.pollResult = levelIn.Poll() ? 1 : 0;
        if (levelIn.pollResult != 0) {
            level = levelIn.GetPacketAs<ClashLevelPacket>().GetLevel();
        }
        return levelIn.pollResult != 0;
    default:
        return true;
    }
}

void ClashGauge::PlanCpuStop() {
    if (mode == kLocal) {
        return;
    }
    const int32_t period = Period(level);
    const int32_t n = 121 / period;
    int32_t b = static_cast<int32_t>(ClashDraw() % static_cast<uint32_t>(n));
    if (b == 0) {
        b = 1;
    }
    int32_t minimum = kClashCpuMin;
    int32_t maximum = kClashCpuMax;
    int32_t perfectChance = kClashCpuPerfect;
    ClashTableLimits(Duelist(), side, IsAttacking(), &minimum, &maximum, &perfectChance);
    if (ClashPeerBattle()) {
        maximum = 100;
    }
    perfectChance = std::min(perfectChance, 100);
    float target = 100.0f;
    if (static_cast<int32_t>(ClashDraw() % 100u) >= perfectChance) {
        const int32_t low = std::clamp(minimum, 0, 100);
        const int32_t width = std::max(std::clamp(maximum, 0, 100) - low + 1, 1);
        target = static_cast<float>(low + static_cast<int32_t>(ClashDraw() % static_cast<uint32_t>(width)));
    }
    const Menu::TutorialPhaseBattleBase* tutorial =
        Menu::IsTutorialPhaseRunning() ? Menu::TutorialPhaseBattleBase::GetInstance() : nullptr;
    if (tutorial != nullptr && tutorial->clashLessonTarget >= 0.0f) {
        target = tutorial->clashLessonTarget;
    }
    cpuTarget = target;
    const float periodValue = static_cast<float>(period);
    float x = target / periodValue;
    if ((b & 1) != 0) {
        x = periodValue - x;
    }
    cpuStopFrame = static_cast<float>(b) * periodValue + x;
}

int32_t ClashGauge::RollMiracle() {
    if (!IsRealStop()) {
        return 0;
    }
    if (const BattleUnit* duelist = Duelist()) {
        if (duelist->chara.GetFlag(kClashNoMiracleFlag, StatLayer::Battle) ||
            duelist->chara.GetFlag(kClashNoMiracleFlag, StatLayer::Round)) {
            return 0;
        }
    }
    miracleDraw = static_cast<int32_t>(ClashDraw() % 100u);
    return miracleDraw < miracleChance ? 1 : 0;
}

int32_t ClashGauge::GetMiracleChance() const {
    if (mode == kComputer && !ClashPeerBattle()) {
        return 0;
    }
    const ClashState& state = ClashState::GetInstance();
    int64_t base = mode == kComputer ? 0 : int64_t{10} * state.missStreak[static_cast<size_t>(side & 1)];
    BattleManager* manager = GetBattleManager();
    BattleTeam* team = manager != nullptr ? manager->GetTeam(side).get() : nullptr;
    const bool actingSide = ClashActingSide() == side;
    int32_t best = 0;
    if (m_duel != nullptr && m_duel->kind == kClashBossKind) {
        if (actingSide && team != nullptr) {
            for (const std::unique_ptr<BattleUnit>& unit : team->units) {
                if (unit && unit->actionState != 0 && unit->chara.specialKind < 16) {
                    best = std::max(best, ClashMiracleSum(*unit));
                }
            }
        }
    } else if (!actingSide || ClashAbilityCinematic()) {
        const BattleUnit* duelist = Duelist();
        best = duelist != nullptr ? ClashMiracleSum(*duelist) : 0;
    } else {
        for (const BattleUnit* unit : ClashOrderUnits(true)) {
            best = std::max(best, ClashMiracleSum(*unit));
        }
    }
    base += best;
    const float factor = team != nullptr ? team->miracleFactor : 1.0f;
    const int32_t chance = TruncateToInt32(static_cast<float>(base) * factor);
    return std::min(chance, kMiracleCap);
}

void ClashGauge::StopAt(float stop) {
    value = stop;
    stopValue = stop;
    miracle = 0;
}

void ClashGauge::Move() {
    frames += 1.0f;
    if (!IsRunning()) {
        return;
    }
    history[2] = history[1];
    history[1] = history[0];
    history[0] = value;
    const float t = frames / static_cast<float>(Period(level));
    const int64_t n = static_cast<int64_t>(t);
    float f = t - static_cast<float>(n);
    if ((n & 1) != 0) {
        f = 1.0f - f;
    }
    value = std::clamp(f * 100.0f, 0.0f, 100.0f);
}

void ClashGauge::SendStop() {
    ClashStopPacket& packet = stopOut.GetPacketAs<ClashStopPacket>();
    packet.SetBonus(bonus);
    packet.SetStopValue(stopValue);
    packet.SetMiracle(miracle);
    stopOut.ClearStatus();
    stopOut.Reset();
    stopOut.Send();
}

int32_t ClashGauge::StepLocal() {
    stopOut.pollResult = stopOut.Poll() ? 1 : 0;
    if (!IsRunning()) {
        if (stopOut.sent == 0) {
            SendStop();
            stopOut.pollResult = 0;
        }
        return stopOut.pollResult;
    }
    const bool heroLab = ClashHeroLabBattle();
    bool autoStops = frames > static_cast<float>(kAutoStopFrame);
    if (autoStops && heroLab) {
        const Menu::TutorialPhase* phase = Menu::GetCurrentTutorialPhase();
        autoStops = phase != nullptr && phase->timerRun != 0;
    }
    if (autoStops) {
        StopAt(kAutoStopValue);
        return 0;
    }
    if (!IsClashButtonPressed()) {
        return 0;
    }
    const BattleSession* session = BattleSession::GetInstance();
    const int32_t delay = session != nullptr ? session->GetInputDelay() : 4;
    float pressed = history[0];
    if (delay == 0 || delay == 4) {
        pressed = value;
    } else if (delay == 2) {
        pressed = history[1];
    } else if (delay == 3) {
        pressed = history[2];
    }
    if (pressed <= kAutoStopValue) {
        pressed = kLowestPress;
    }
    value = pressed;
    stopValue = value;
    miracle = heroLab ? 0 : RollMiracle();
    if (miracle == 0 && !IsPurePerfect()) {
        const uint32_t span = static_cast<uint32_t>(std::max(100 / Period(level), 1));
        value = std::clamp(value + static_cast<float>(ClashDraw() % span), 0.0f, 100.0f);
        stopValue = value;
    }
    return 0;
}

int32_t ClashGauge::Step() {
    int32_t done = 0;
    switch (mode) {
    case kLocal:
        done = StepLocal();
        break;
    case kRemote:
        if (stopIn.Poll() && IsRunning()) {
            const ClashStopPacket& packet = stopIn.GetPacketAs<ClashStopPacket>();
            value = packet.GetStopValue();
            stopValue = value;
            miracle = packet.GetMiracle();
        }
        done = IsRunning() ? 0 : 1;
        break;
    default:
        if (IsRunning() && frames >= cpuStopFrame) {
            value = cpuTarget;
            stopValue = cpuTarget;
            miracle = RollMiracle();
        }
        done = IsRunning() ? 0 : 1;
        break;
    }
    Move();
    return done;
}

} // namespace Vantor::Velk
