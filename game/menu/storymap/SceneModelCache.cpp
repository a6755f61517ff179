#include "game/menu/storymap/SceneModelCache.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

SceneModelCache::SceneModelCache() {
    InstanceSlot<SceneModelCache>::SetInstance(this);
}

SceneModelCache::~SceneModelCache() {
    InstanceSlot<SceneModelCache>::ClearInstance(this);
}

SceneModelCache* SceneModelCache::GetInstance() {
    return InstanceSlot<SceneModelCache>::GetInstance();
}

} // namespace Vantor::Velk
