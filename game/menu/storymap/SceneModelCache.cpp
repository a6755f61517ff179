#include "game/menu/storymap/SceneModelCache.h"

namespace Vantor::Velk {

namespace {

SceneModelCache* g_sceneModelCache = nullptr;

} // namespace

SceneModelCache::SceneModelCache() {
    g_sceneModelCache = this;
}

SceneModelCache::~SceneModelCache() {
    if (g_sceneModelCache == this) {
        g_sceneModelCache = nullptr;
    }
}

SceneModelCache* SceneModelCache::GetInstance() {
    return g_sceneModelCache;
}

} // namespace Vantor::Velk
