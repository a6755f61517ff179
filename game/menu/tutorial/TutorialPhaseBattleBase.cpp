#include "game/menu/tutorial/TutorialPhaseBattleBase.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk::Menu {

TutorialPhaseBattleBase::TutorialPhaseBattleBase() {
    InstanceSlot<TutorialPhaseBattleBase>::SetInstance(this);
}

TutorialPhaseBattleBase::~TutorialPhaseBattleBase() {
    InstanceSlot<TutorialPhaseBattleBase>::ClearInstance(this);
}

TutorialPhaseBattleBase* TutorialPhaseBattleBase::GetInstance() {
    return InstanceSlot<TutorialPhaseBattleBase>::GetInstance();
}

bool IsTutorialPhaseRunning() {
    return TutorialPhaseBattleBase::GetInstance() != nullptr && TutorialPhaseBattleBase::GetInstance()->phaseRunning;
}

TutorialPhase* GetCurrentTutorialPhase() {
    return TutorialPhaseBattleBase::GetInstance() != nullptr ? TutorialPhaseBattleBase::GetInstance()->currentPhase
                                                             : nullptr;
}

} // namespace Vantor::Velk::Menu
