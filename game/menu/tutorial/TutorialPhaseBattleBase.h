#pragma once
// The battle tutorial as far as the battle core asks it: whether a tutorial phase runs, and the
// current phase's hold value (non-zero holds the battle update), input-open byte (0 blocks battle
// input) and timer-run byte (0 keeps the battle timer from ticking); its overlay draw. At most one
// instance, none outside a tutorial battle (then nothing is running and nothing is held). Main
// thread only.

#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk::Menu {

struct TutorialPhase {
    int32_t hold = 0;
    uint8_t inputOpen = 1;
    uint8_t timerRun = 1;
};

class TutorialPhaseBattleBase {
public:
    // Becomes the instance; the destructor clears it.
    TutorialPhaseBattleBase();
    virtual ~TutorialPhaseBattleBase();
    TutorialPhaseBattleBase(const TutorialPhaseBattleBase&) = delete;
    TutorialPhaseBattleBase& operator=(const TutorialPhaseBattleBase&) = delete;

    static TutorialPhaseBattleBase* GetInstance();

    // The overlay drawn over the battle's 2D pass (counted).
    virtual void DrawOverlay(Kestra::EmDrawContext* /*context*/) { ++overlayDraws; }

    // True while a phase runs.
    bool phaseRunning = false;
    // The current phase (not owned; null none).
    TutorialPhase* currentPhase = nullptr;
    // Non-zero: no team combo unit counts as ready.
    int32_t blocksComboReadiness = 0;
    // Non-zero: the clash holds; the energy plate's points stay; the energy plates show their
    // simple form; player 1's energy plate stands still. The clash lesson's target value (below 0
    // none).
    int32_t holdsClash = 0;
    int32_t freezesEnergyPoints = 0;
    int32_t simpleEnergyPlate = 0;
    int32_t freezesPlayerOnePlate = 0;
    float clashLessonTarget = -1.0f;
    // Non-zero: no in-demo ability opens; in-demo abilities of series 4 to 27 do not open.
    int32_t abilitiesOff = 0;
    int32_t middleSeriesOff = 0;
    int64_t overlayDraws = 0;
};

// True while the battle tutorial exists and runs a phase.
bool IsTutorialPhaseRunning();
// The running tutorial's current phase, or null.
TutorialPhase* GetCurrentTutorialPhase();

} // namespace Vantor::Velk::Menu
