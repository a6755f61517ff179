#include "game/network/api/OnlineBattleFlow.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

OnlineBattleFlow::OnlineBattleFlow() {
    InstanceSlot<OnlineBattleFlow>::SetInstance(this);
}

OnlineBattleFlow::~OnlineBattleFlow() {
    InstanceSlot<OnlineBattleFlow>::ClearInstance(this);
}

OnlineBattleFlow* OnlineBattleFlow::GetInstance() {
    return InstanceSlot<OnlineBattleFlow>::GetInstance();
}

} // namespace Vantor::Velk
