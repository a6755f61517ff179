#pragma once
// The scene-wrapper events: menu leaves that own one menu scene while they are visited and turn the
// finished scene into the next menu index for the menu screen. Main thread only.

#include "game/spine/event/LeafEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Vantor::System::Event {

// The common shape of the scene wrappers. Per visit: Enter (scene created) -> IsReady polled -> Activate ->
// Update every frame (the scene's update then draw; once it is finished, the decided index and then 81 are
// broadcast, once per visit) -> RequestLeave (nothing to play) -> Terminate (scene destroyed, next sent 0).
class SceneWrapperEvent : public LeafEvent {
public:
    // The menu screen's code for "done leaving".
    static constexpr int32_t kDoneLeaving = 81;

    enum class EnterMode { Replace, Keep };
    enum class ReadyForm {
        Loaded, // the scene exists and no package of the named resource registry is loading
        Scene,  // the scene's own readiness operation; 0 without a scene
        Always, // 1
    };
    struct Options {
        EnterMode enter = EnterMode::Replace;
        ReadyForm ready = ReadyForm::Loaded;
        bool packages = false; // take the shared menu packages right after creating the scene
    };

    SceneWrapperEvent(std::string name, Options options);
    ~SceneWrapperEvent() override;

    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    void Terminate() override;
    void Update() override;
    int32_t IsReady() override;

    bool IsNextSent() const { return nextSent != 0; }
    virtual bool HasScene() const = 0;

    // Takes a reference to each shared menu package not yet held ("Menu/sprite/menu_sprite",
    // "Menu/sprite/menu_sprite_cmn", "common/sprite/common_sprite_win", in this order) and stores its id in the
    // named resource registry's slot for it. Nothing without a registry. The references are never released here.
    static void TakeSharedMenuPackages(int count = 3);
    // True when the named resource registry has no package loading (also when there is no registry).
    static bool IsResourceIdle();

protected:
    // Allocates a new scene (replacing none: the caller destroyed the old one); a failed allocation leaves none.
    virtual void CreateScene() = 0;
    virtual void DestroyScene() = 0;
    // One frame of the scene: its update, then its draw.
    virtual void StepScene() = 0;
    virtual bool IsSceneFinished() = 0;
    // The scene's own readiness (ReadyForm::Scene); only called with a scene.
    virtual int32_t SceneReady() { return 1; }
    // Step 4 of the frame: decide the next menu index from the scene's results and the menu flow, writing what
    // must be seen by the next screen. No value: nothing to switch to (only 81 is sent).
    virtual std::optional<int32_t> Decide() = 0;
    // Called after Decide's index has been broadcast, before 81 (for writes the next scene must not see).
    virtual void AfterBroadcast() {}
    // Member hooks of Enter (before the scene is made), Activate and Terminate (after the scene is gone).
    virtual void OnEnter() {}
    virtual void OnActivate() {}
    virtual void OnTerminate() {}

    // Broadcasts the decided index (when there is one), then sets next sent and broadcasts 81.
    void SendOutcome(std::optional<int32_t> index);

    int32_t nextSent = 0;

private:
    uint32_t visits = 0; // counts Enter, so an outcome that restarts this wrapper leaves the new visit unsent
    Options options;
};

// A scene wrapper that owns a scene of class Scene, made with `new Scene(args...)` on the engine heap.
template <class Scene> class SceneWrapperOf : public SceneWrapperEvent {
public:
    using SceneWrapperEvent::SceneWrapperEvent;
    ~SceneWrapperOf() override = default;

    bool HasScene() const override { return scene != nullptr; }
    Scene* GetScene() const { return scene.get(); }

protected:
    // The member's constructor call; null on a failed allocation. Members whose scene takes arguments override it.
    virtual Scene* NewScene() {
        if constexpr (std::is_default_constructible_v<Scene>) {
            return new Scene();
        } else {
            return nullptr;
        }
    }
    void CreateScene() override { scene.reset(NewScene()); }
    void DestroyScene() override { scene.reset(); }
    // The scene's update, then its draw; members whose scene has another shape override it.
    void StepScene() override {
        if constexpr (requires(Scene & s) {
                          s.Update();
                          s.Draw();
                      }) {
            scene->Update();
            scene->Draw();
        }
    }

    std::unique_ptr<Scene> scene;
};

} // namespace Vantor::System::Event
