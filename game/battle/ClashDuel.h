#pragma once
// The two gauges of a clash and what is decided from them: readiness, the per-frame steps, the
// flags of a stop (perfect, miracle, good stop), the decision (a miracle counts 100; equal stops are
// a draw unless a ball-carrying perfect settles them; the third draw goes to the attacking side),
// player 1's run of lost clashes, the statistics of the battle context's rate block, the countdown
// and the announcer's lines. Main thread only.

#include "game/battle/ClashGauge.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class ChargeImpactEffect;

class ClashDuel {
public:
    static constexpr int32_t kNoResult = 0;
    static constexpr int32_t kDrawResult = 3;
    static constexpr int32_t kAnnouncerResting = 6;

    // Makes the one charge-impact effect when there is none yet; the duel that made it destroys it.
    ClashDuel();
    ~ClashDuel();
    ClashDuel(const ClashDuel&) = delete;
    ClashDuel& operator=(const ClashDuel&) = delete;

    // result 0, announcer 0 (aux -1) and the good-stop flags of the clash record 0.
    void Clear();
    // drawCount 0; gauge 0 is player 1's local gauge; gauge 1 is remote when the network manager's
    // connection has the peer (0: the session's peer) in its session, else the computer; newBalls 0.
    void ResetSides(uint64_t peer = 0);
    // The levels the lamps show; highLevel when the attacking side's is above 1.
    void ShowLevelLamps(int32_t a, int32_t b);
    // A side with a status (clash record) does not swing: its local or computer gauge stops at 0.
    void ShowSideStatus();
    // Both gauges ready (each polled every call).
    bool AreSidesReady();
    // Steps both gauges, presents a gauge that has just stopped and updates the countdown digit;
    // 1 when both are done.
    int32_t StepGauges();
    // The flags and counters of a stop.
    void OnGaugeStopped(ClashGauge& gauge);
    // Decides from both stops: 1 with a winner in result (1 or 2), 0 for a draw that restarts
    // (result 3, drawCount + 1).
    int32_t Decide();
    // count, perfects and lowest stop of player 1's level in the battle context's rate block.
    void RecordStats();
    // One frame of the announcer (states 0 to 6; 6 rests).
    void StepAnnouncer();

    int32_t result = kNoResult;
    int32_t levelA = 0;
    int32_t levelB = 0;
    int32_t drawCount = 0;
    std::array<ClashGauge, 2> gauges;
    int32_t announcer = 0;
    int32_t announcerAux = -1;
    int32_t highLevel = 0;
    // 0 normal, 1 second layout, 2 boss clash.
    int32_t kind = 0;
    int32_t newBalls = 0;
    // The countdown digit: 3 - trunc((player 1's frames - 1) / 60).
    int32_t countdownDigit = 3;
    // The charge status the demo sequencer reads when it resolves a clash (0 none, 1, 2 or 3); no
    // step of the clash writes it.
    int32_t chargeStatus = 0;

private:
    void Win(int32_t side);

    std::unique_ptr<ChargeImpactEffect> m_chargeImpact; // null when another owner made the effect
};

// Whether a unit of the side's current order list carries a collectible ball of kind 0. The balls
// are not laid out yet: no side does.
bool SideCarriesCollectibleBall(int32_t side);

} // namespace Vantor::Velk
