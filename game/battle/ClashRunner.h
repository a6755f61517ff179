#pragma once
// Runs one clash frame by frame: setup (both gauges start with the draw count as bonus), waiting for
// both sides (a peer's level), the swing until both are done, the decision, a draw that restarts
// once the announcer rests, the winner, the activation and the finish that writes the winner code
// into the clash record and counts the clash in the battle state. The caller steps it while the
// record's winner is 0. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class ClashDuel;

class ClashRunner {
public:
    static constexpr int32_t kSetup = 0;
    static constexpr int32_t kReady = 1;
    static constexpr int32_t kRun = 2;
    static constexpr int32_t kDraw = 3;
    static constexpr int32_t kWinner = 4;
    static constexpr int32_t kActivation = 5;
    static constexpr int32_t kLessonRetry = 6;
    static constexpr int32_t kFinish = 7;

    explicit ClashRunner(ClashDuel* owner) : duel(owner) {}

    // One frame of the current step, then frame and frame2 + 1 and the announcer's frame.
    void Step();
    // Enters a step: frame and frame2 -1, so that both read 0 in the step's first frame.
    void Enter(int32_t next);

    ClashDuel* duel = nullptr;
    int32_t step = kSetup;
    int32_t frame = 0;
    int32_t limit = 0;
    int32_t frame2 = 0;

private:
    void StepWinner();
    void Finish();
};

// True while an auto-played tournament match runs (its display flags). The story tournament is not
// reachable from the battle yet: never.
bool IsClashAutoPlayed();

} // namespace Vantor::Velk
