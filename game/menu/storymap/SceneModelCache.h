#pragma once
// The story scenes' model cache. The game data manager holds it; the one most recently constructed is
// the process-wide instance until it is destroyed. Main thread only.

namespace Vantor::Velk {

class SceneModelCache {
public:
    SceneModelCache();
    ~SceneModelCache();
    SceneModelCache(const SceneModelCache&) = delete;
    SceneModelCache& operator=(const SceneModelCache&) = delete;

    // The process-wide instance; null while the game data does not hold one.
    static SceneModelCache* GetInstance();
};

} // namespace Vantor::Velk
