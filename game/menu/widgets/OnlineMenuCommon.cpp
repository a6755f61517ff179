#include "game/menu/widgets/OnlineMenuCommon.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk::Menu {

OnlineMenuCommon::OnlineMenuCommon() {
    InstanceSlot<OnlineMenuCommon>::SetInstance(this);
}

OnlineMenuCommon::~OnlineMenuCommon() {
    InstanceSlot<OnlineMenuCommon>::ClearInstance(this);
}

OnlineMenuCommon* OnlineMenuCommon::GetInstance() {
    return InstanceSlot<OnlineMenuCommon>::GetInstance();
}

} // namespace Vantor::Velk::Menu
