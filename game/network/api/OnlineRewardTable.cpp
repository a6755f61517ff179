#include "game/network/api/OnlineRewardTable.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

OnlineRewardTable::OnlineRewardTable() {
    InstanceSlot<OnlineRewardTable>::SetInstance(this);
}

OnlineRewardTable::~OnlineRewardTable() {
    InstanceSlot<OnlineRewardTable>::ClearInstance(this);
}

OnlineRewardTable* OnlineRewardTable::GetInstance() {
    return InstanceSlot<OnlineRewardTable>::GetInstance();
}

} // namespace Vantor::Velk
