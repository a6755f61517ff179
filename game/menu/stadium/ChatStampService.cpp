#include "game/menu/stadium/ChatStampService.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

ChatStampService::ChatStampService() {
    InstanceSlot<ChatStampService>::SetInstance(this);
}

ChatStampService::~ChatStampService() {
    InstanceSlot<ChatStampService>::ClearInstance(this);
}

ChatStampService* ChatStampService::GetInstance() {
    return InstanceSlot<ChatStampService>::GetInstance();
}

} // namespace Vantor::Velk
