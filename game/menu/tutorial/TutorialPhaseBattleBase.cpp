#include "game/menu/tutorial/TutorialPhaseBattleBase.h"

namespace Vantor::Velk::Menu {

namespace {
TutorialPhaseBattleBase* g_battleTutorial = nullptr;
}

TutorialPhaseBattleBase::TutorialPhaseBattleBase() {
    g_battleTutorial = this;
}

TutorialPhaseBattleBase::~TutorialPhaseBattleBase() {
    if (g_battleTutorial == this) {
        g_battleTutorial = nullptr;
    }
}

TutorialPhaseBattleBase* TutorialPhaseBattleBase::GetInstance() {
    return g_battleTutorial;
}

bool IsTutorialPhaseRunning() {
    return g_battleTutorial != nullptr && g_battleTutorial->phaseRunning;
}

TutorialPhase* GetCurrentTutorialPhase() {
    return g_battleTutorial != nullptr ? g_battleTutorial->currentPhase : nullptr;
}

} // namespace Vantor::Velk::Menu
