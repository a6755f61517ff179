#pragma once
// Scene wrappers over the menu scenes that share the MenuScene shape (start, update, draw, readiness, flag word
// with bit value 2 = finished). Main thread only.

#include "game/menu/widgets/MenuScene.h"
#include "game/spine/event/SceneWrapperEvent.h"

namespace Vantor::System::Event {

template <class Scene> class MenuSceneWrapper : public SceneWrapperOf<Scene> {
public:
    using SceneWrapperOf<Scene>::SceneWrapperOf;

protected:
    bool IsSceneFinished() override { return (this->scene->flags & Vantor::Velk::Menu::MenuScene::kFlagFinished) != 0; }
    int32_t SceneReady() override { return this->scene->IsReady(); }
    // The scene's start operation, when there is a scene.
    void StartScene(int32_t argument = 0) {
        if (this->scene) {
            this->scene->Start(argument);
        }
    }
};

// A wrapper whose Activate starts its scene.
template <class Scene> class StartedMenuSceneWrapper : public MenuSceneWrapper<Scene> {
public:
    using MenuSceneWrapper<Scene>::MenuSceneWrapper;

protected:
    void OnActivate() override { this->StartScene(); }
};

} // namespace Vantor::System::Event
