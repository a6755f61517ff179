#pragma once
// One side's gauge of a clash: it swings between 0 and 100 in a triangle wave whose period the
// level sets (30, 20, 16, 14, 12, 8 frames for levels 0 to 5) until it stops. Player 1 stops the local
// gauge with the clash button (with input-delay compensation, a floor of 0.2, an auto-stop at 0.1
// after frame 181 and a small assist); the computer stops at a planned frame and value; a remote
// gauge stops at the value its stop packet carries. A real stop may turn into a miracle, which
// counts as 100. In a peer battle the level and stop travel in packets. Main thread only.

#include "game/battle/PacketAdapter.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class ClashDuel;
struct BattleUnit;

class ClashGauge {
public:
    static constexpr int32_t kLocal = 0;
    static constexpr int32_t kRemote = 1;
    static constexpr int32_t kComputer = 2;
    static constexpr int32_t kMaxLevel = 5;
    static constexpr float kRunning = -1.0f;
    static constexpr float kAutoStopValue = 0.1f;
    static constexpr float kLowestPress = 0.2f;
    static constexpr int32_t kAutoStopFrame = 181;
    static constexpr int32_t kMiracleCap = 90;

    // The frames a gauge of the level takes from 0 to 100 (the level held within 0..5).
    static int32_t Period(int32_t level);

    ClashGauge(ClashDuel* owner, int32_t gaugeSide);

    // Starts a swing with the level bonus (the clash's draw count).
    void Start(int32_t levelBonus);
    // One frame; 1 once the side is done.
    int32_t Step();
    // Local: its level packet acknowledged; remote: the peer's level taken; computer: at once.
    bool IsReady();
    // The computer's target value and stop frame.
    void PlanCpuStop();
    // After a real stop, unless the duelist blocks it (flag channel 38): a draw mod 100 below the
    // miracle chance.
    int32_t RollMiracle();
    // The miracle chance in percent, at most 90.
    int32_t GetMiracleChance() const;
    // Stops the gauge at a value (no miracle).
    void StopAt(float stop);

    bool IsRunning() const { return stopValue == kRunning; }
    // Above 0.1 or a miracle.
    bool IsRealStop() const { return stopValue > kAutoStopValue || miracle != 0; }
    // 100 or more without a miracle.
    bool IsPurePerfect() const { return miracle == 0 && stopValue >= 100.0f; }
    // The stop as the decision counts it (a miracle counts 100).
    float Score() const { return miracle != 0 ? 100.0f : stopValue; }
    // 1 when the side attacks the clash.
    bool IsAttacking() const;

    int32_t side = 0;
    int32_t mode = kLocal;
    int32_t bonus = 0;
    float frames = 0.0f;
    float value = -1.0f;
    // The value one, two and three frames ago.
    std::array<float, 3> history{-1.0f, -1.0f, -1.0f};
    float stopValue = kRunning;
    int32_t level = 0;
    int32_t miracle = 0;
    float cpuStopFrame = 0.0f;
    float cpuTarget = -1.0f;
    PacketSender levelOut;
    PacketReceiver levelIn;
    PacketSender stopOut;
    PacketReceiver stopIn;
    int32_t miracleChance = 0;
    int32_t miracleDraw = -1;

private:
    int32_t StepLocal();
    void Move();
    void ComputeBaseLevel();
    void SendStop();
    BattleUnit* Duelist() const;

    ClashDuel* m_duel;
};

// True when the clash button was pressed this frame.
bool IsClashButtonPressed();

} // namespace Vantor::Velk
