#pragma once
// Leaves of the menu screen that own a SceneBase scene through a fixed life cycle: the scene is made on Enter,
// loaded until ready, started on Activate, stepped and drawn every update, told to leave on RequestLeave and
// destroyed on Terminate. Subclasses say which scene to make and what a finished scene leads to. Main thread only.

#include "engine/core/Heap.h"
#include "game/spine/event/LeafEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor {
class RenderCommandContext;
}

namespace Vantor::System::Event {

// An abstract menu scene. Made on the engine heap; deleted through its virtual destructor.
class SceneBase : public Vantor::HeapObject {
public:
    SceneBase() = default;
    virtual ~SceneBase();
    SceneBase(const SceneBase&) = delete;
    SceneBase& operator=(const SceneBase&) = delete;

    virtual void Initialize() {}
    // Called once on Enter and again before every readiness poll: a scene may advance its loading here.
    virtual void Load() {}
    // True when the named resource registry has no package loading.
    virtual bool IsLoaded();
    // The layered draw pass: BeginDraw, then layers 0..8 of player 0 (DrawLayer, DrawLayerExtra,
    // DrawLayerOverlay), then EndDraw, whose result it returns. Without a render context the layers are skipped.
    virtual int32_t Draw();
    virtual bool IsFinished() = 0;
    virtual void Start() = 0;
    // The scene's own per-frame step.
    virtual void UpdateScene() = 0;
    virtual void OnLeave() {}
    virtual void BeginDraw() {}
    virtual int32_t EndDraw() { return 0; }
    virtual void DrawLayer(RenderCommandContext* context, int32_t player, int32_t layer) {}
    virtual void DrawLayerExtra(RenderCommandContext* context, int32_t player, int32_t layer) {}
    virtual void DrawLayerOverlay(RenderCommandContext* context, int32_t player, int32_t layer) {}

    // The common per-frame step: nothing while the application is paused; else UpdateScene, then the screen fade
    // and the layout animation pool advance (each when it exists).
    void UpdateFrame();

    // Number of layers of the draw pass.
    static constexpr int32_t kLayerCount = 9;

    uint8_t drawEffects = 0;

protected:
    // Player 0's render context for the draw pass, or null when none can be taken (the layers are then skipped).
    virtual RenderCommandContext* BeginPlayerContext() { return nullptr; }
    virtual void EndPlayerContext(RenderCommandContext* context) {}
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
