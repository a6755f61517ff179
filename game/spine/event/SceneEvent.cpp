#include "game/spine/event/SceneEvent.h"

#include "engine/core/Application.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/layout/ScreenFade.h"
#include "game/spine/event/SceneWrapperEvent.h"

#include <utility>

namespace Vantor::System::Event {

SceneBase::~SceneBase() = default;

bool SceneBase::IsLoaded() {
    return SceneWrapperEvent::IsResourceIdle();
}

int32_t SceneBase::Draw() {
    BeginDraw();
    if (RenderCommandContext* context = BeginPlayerContext()) {
        for (int32_t layer = 0; layer < kLayerCount; ++layer) {
            DrawLayer(context, 0, layer);
            DrawLayerExtra(context, 0, layer);
            DrawLayerOverlay(context, 0, layer);
        }
        EndPlayerContext(context);
    }
    return EndDraw();
}

void SceneBase::UpdateFrame() {
    const Vantor::Application* application = Vantor::Application::GetInstance();
    if (application != nullptr && application->IsPaused() == 1) {
        return;
    }
    UpdateScene();
    if (Vantor::Velk::ScreenFade* fade = Vantor::Velk::ScreenFade::GetInstance()) {
        fade->Update();
    }
    const Vantor::Velk::LayoutAnimManager* layouts = Vantor::Velk::LayoutAnimManager::GetInstance();
    if (layouts != nullptr && layouts->GetPool() != nullptr) {
        layouts->GetPool()->Update();
    }
}

SceneEvent::SceneEvent(std::string name) : LeafEvent(std::move(name)) {}

SceneEvent::~SceneEvent() = default;

void SceneEvent::Enter() {
    sceneFinishedReported = 0;
    leaving = 0;
    SceneBase* created = CreateScene();
    scene.reset(created);
    if (scene) {
        scene->Initialize();
        scene->Load();
    }
}

void SceneEvent::Activate() {
    if (scene) {
        scene->Start();
    }
}

void SceneEvent::RequestLeave() {
    if (scene) {
        scene->OnLeave();
    }
    leaving = 1;
}

void SceneEvent::Terminate() {
    scene.reset();
}

void SceneEvent::Update() {
    if (leaving != 0) {
        return;
    }
    if (scene) {
        scene->UpdateFrame();
        scene->Draw();
        if (!scene->IsFinished()) {
            return;
        }
    }
    if (sceneFinishedReported == 0) {
        OnSceneFinished();
        sceneFinishedReported = 1;
    }
}

int32_t SceneEvent::IsReady() {
    if (!scene) {
        return 0;
    }
    scene->Load();
    return scene->IsLoaded() ? 1 : 0;
}

} // namespace Vantor::System::Event
