#include "game/spine/event/SceneEvent.h"

#include "engine/core/Application.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/DrawOrderCounter.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/TouchTracker.h"
#include "game/resource/form/RenderStateStack.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/layout/PlayerViewportHolder.h"
#include "game/resource/layout/ScreenFade.h"
#include "game/spine/GameSystem.h"
#include "game/spine/event/SceneWrapperEvent.h"

#include <utility>

namespace Vantor::System::Event {

namespace {

constexpr uint32_t kSceneClearFlags = 16;
constexpr uint32_t kSceneClearColour = 0xff000000u;
constexpr int32_t kSceneCameraSlot = 1;
constexpr uint32_t kSceneEffectLayerPass = 1;
constexpr uint32_t kSceneEffect3DPass = 2;
constexpr int32_t kSceneLayer3D = 2;

Vantor::Velk::LayoutAnimPool* SceneLayoutPool() {
    const Vantor::Velk::LayoutAnimManager* layouts = Vantor::Velk::LayoutAnimManager::GetInstance();
    return layouts != nullptr ? layouts->GetPool() : nullptr;
}

// The next draw order of this frame into the context's layer field, then the state applied.
void SceneApplyNextDrawOrder(Vantor::RenderCommandContext& commands) {
    commands.SetLayer(static_cast<uint32_t>(Vantor::DrawOrderCounter::Advance()));
    commands.ApplyState();
}

} // namespace

SceneBase::~SceneBase() {
    if (Vantor::Velk::TouchTracker* touches = Vantor::Velk::TouchTracker::GetInstance()) {
        touches->touches.clear();
    }
}

bool SceneBase::IsLoaded() {
    return SceneWrapperEvent::IsResourceIdle();
}

int32_t SceneBase::Draw() {
    BeginDraw();
    const Vantor::Velk::PlayerViewportHolder* holder = Vantor::Velk::PlayerViewportHolder::GetInstance();
    Vantor::Velk::PlayerViewport* viewport = holder != nullptr ? holder->GetViewport() : nullptr;
    Vantor::Kestra::EmDrawContext* context = nullptr;
    if (viewport != nullptr && viewport->Begin(0, &context, kSceneCameraSlot) && context != nullptr) {
        Vantor::RenderCommandContext& commands = context->commandContext;
        commands.PushState();
        commands.SetLayer(0);
        commands.ApplyState();
        Vantor::Velk::ResetRenderStateStack(context);
        Vantor::Velk::UploadTimeConstant(*context);
        Vantor::Velk::LayoutAnimPool* pool = SceneLayoutPool();
        for (int32_t layer = 0; layer < kLayerCount; ++layer) {
            commands.ClearTarget(kSceneClearFlags, kSceneClearColour, 1.0f, 0);
            if (layer == 0 && drawEffects != 0) {
                Vantor::Velk::BattleEffect::RunManagers(context, 0, kSceneEffectLayerPass);
            }
            DrawLayer(context, 0, layer);
            DrawLayerExtra(context, 0, layer);
            if (layer == kSceneLayer3D) {
                if (drawEffects != 0) {
                    Vantor::Velk::BattleEffect::RunManagers(context, 0, kSceneEffect3DPass);
                }
                SceneApplyNextDrawOrder(commands);
                if (pool != nullptr) {
                    pool->Draw3D(*context, 0);
                }
            }
            SceneApplyNextDrawOrder(commands);
            if (pool != nullptr) {
                pool->Draw(*context, 0, layer, 0);
            }
            DrawLayerOverlay(context, 0, layer);
        }
        commands.PopState();
        viewport->End();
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
    Vantor::Velk::BattleEffect::UpdateManagers();
    if (Vantor::Velk::LayoutAnimPool* pool = SceneLayoutPool()) {
        pool->Update();
        pool->PurgeReleased(&pool->list3D);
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
