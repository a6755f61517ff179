#pragma once
// Leaves of the menu screen that own a SceneBase scene through a fixed life cycle: the scene is made on Enter,
// loaded until ready, started on Activate, stepped and drawn every update, told to leave on RequestLeave and
// destroyed on Terminate. Subclasses say which scene to make and what a finished scene leads to. Main thread only.

#include "engine/core/Heap.h"
#include "game/spine/event/LeafEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::System::Event {

// An abstract menu scene. Made on the engine heap; deleted through its virtual destructor.
class SceneBase : public Vantor::HeapObject {
public:
    SceneBase() = default;
    // Empties the touch list of the game root's touch tracker.
    virtual ~SceneBase();
    SceneBase(const SceneBase&) = delete;
    SceneBase& operator=(const SceneBase&) = delete;

    virtual void Initialize() {}
    // Called once on Enter and again before every readiness poll: a scene may advance its loading here.
    virtual void Load() {}
    // True when the named resource registry has no package loading.
    virtual bool IsLoaded();
    // The layered draw pass: BeginDraw; then, in player 0's viewport (camera slot 1), the render state
    // saved, draw order 0, the form layers reset and the time constant uploaded; per layer 0..8 a clear,
    // DrawLayer, DrawLayerExtra, the layout animations (and the 3D ones and effects on layer 2) and
    // DrawLayerOverlay; the state restored and the viewport released; then EndDraw, whose result it
    // returns. When the viewport refuses the context the layers are skipped.
    virtual int32_t Draw();
    virtual bool IsFinished() = 0;
    virtual void Start() = 0;
    // The scene's own per-frame step.
    virtual void UpdateScene() = 0;
    virtual void OnLeave() {}
    virtual void BeginDraw() {}
    virtual int32_t EndDraw() { return 0; }
    virtual void DrawLayer(Vantor::Kestra::EmDrawContext* context, int32_t player, int32_t layer) {}
    virtual void DrawLayerExtra(Vantor::Kestra::EmDrawContext* context, int32_t player, int32_t layer) {}
    virtual void DrawLayerOverlay(Vantor::Kestra::EmDrawContext* context, int32_t player, int32_t layer) {}

    // The common per-frame step: nothing while the application is paused; else UpdateScene, then the screen
    // fade, effect managers 0 and 1, and the layout animation pool (its update, then the purge of its
    // 3D list, which its update leaves) advance, each when it exists.
    void UpdateFrame();

    // Number of layers of the draw pass.
    static constexpr int32_t kLayerCount = 9;

    // When set, the draw pass also draws effect manager 0 (on layers 0 and 2).
    uint8_t drawEffects = 0;
};

class SceneEvent : public LeafEvent {
public:
    explicit SceneEvent(std::string name);
    ~SceneEvent() override;

    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    void Terminate() override;
    void Update() override;
    int32_t IsReady() override;

    SceneBase* GetScene() const { return scene.get(); }
    bool IsSceneFinishedReported() const { return sceneFinishedReported != 0; }
    bool IsLeaving() const { return leaving != 0; }

protected:
    // A new scene on the engine heap, or null when it cannot be made.
    virtual SceneBase* CreateScene() = 0;
    // The reaction to a finished scene (typically the next menu index, then 81); runs once per visit.
    virtual void OnSceneFinished() = 0;

private:
    std::unique_ptr<SceneBase> scene;
    uint8_t sceneFinishedReported = 0;
    uint8_t leaving = 0;
};

} // namespace Vantor::System::Event
