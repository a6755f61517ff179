#include "game/data/ControllerKeyMap.h"

namespace Vantor::Velk {

namespace {

const ControllerKeyMap::Query* g_controllerKeyMapQuery = nullptr;

} // namespace

int32_t ControllerKeyMap::secondInputLock = 0;

void ControllerKeyMap::SetQuery(const Query* query) {
    g_controllerKeyMapQuery = query;
}

bool ControllerKeyMap::IsControllerAvailable() {
    return g_controllerKeyMapQuery != nullptr && g_controllerKeyMapQuery->IsControllerAvailable();
}

bool ControllerKeyMap::IsTriggered(uint64_t mask) {
    return IsControllerAvailable() && g_controllerKeyMapQuery->IsPadTriggered(mask);
}

} // namespace Vantor::Velk
