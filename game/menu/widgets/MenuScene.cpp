#include "game/menu/widgets/MenuScene.h"

#include "game/menu/widgets/MenuDrawLayers.h"
#include "game/menu/widgets/MenuElement.h"
#include "game/menu/widgets/MenuSePlayer.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/layout/PlayerViewportHolder.h"

namespace Vantor::Velk::Menu {

void MenuScene::Start(int32_t) {
    started = true;
}

MenuScene::~MenuScene() = default;

void MenuScene::AddElement(MenuElement* element) {
    if (element != nullptr) {
        elements.emplace_back(element);
    }
}

void MenuScene::Update() {
    ++frames;
    MenuSePlayer::Instance().Clear();
    for (const std::unique_ptr<MenuElement>& element : elements) {
        element->Update();
    }
}

void MenuScene::Draw() {
    DrawScene();
}

void MenuScene::DrawScene() {
    for (const std::unique_ptr<MenuElement>& element : elements) {
        element->PreDraw();
    }
    PlayerViewportHolder* holder = PlayerViewportHolder::GetInstance();
    PlayerViewport* viewport = holder != nullptr ? holder->GetViewport() : nullptr;
    Vantor::Kestra::EmDrawContext* context = nullptr;
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    if (viewport != nullptr && viewport->Begin(0, &context, -1)) {
        if (context != nullptr) {
            // Each layer once, the reset right after: texts queued for drawn layers are not kept.
            layers.BeginSinglePass();
            DrawLayers(*context);
        }
        viewport->End();
    }
    layers.ResetLayers();
}

void MenuScene::DrawLayers(Vantor::Kestra::EmDrawContext& context) {
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    const LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    LayoutAnimPool* pool = manager != nullptr ? manager->GetPool() : nullptr;
    const size_t count = overlays ? MenuDrawLayers::kLayerCount : MenuDrawLayers::kOrdinaryLayerCount;
    // Each drawn layer's elements in the order added: those that draw on one layer only are listed for
    // that layer alone.
    layerElements.resize(count);
    for (std::vector<MenuElement*>& list : layerElements) {
        list.clear();
    }
    for (const std::unique_ptr<MenuElement>& element : elements) {
        const int32_t sole = element->GetSoleDrawLayer();
        if (sole == MenuElement::kAnyDrawLayer) {
            for (std::vector<MenuElement*>& list : layerElements) {
                list.push_back(element.get());
            }
            continue;
        }
        for (size_t i = 0; i < count; ++i) {
            if (MenuDrawLayers::kLayers[i] == sole) {
                layerElements[i].push_back(element.get());
                break;
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const int32_t layer = MenuDrawLayers::kLayers[i];
        if (pool != nullptr) {
            pool->Draw(context, 0, layer, 0);
        }
        for (MenuElement* element : layerElements[i]) {
            element->Draw(context, layer);
        }
        layers.DrawLayer(context, layer);
    }
}

int32_t MenuScene::IsReady() {
    const NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
    if (registry != nullptr && registry->PendingCount() != 0) {
        return 0;
    }
    ready = true;
    return 1;
}

void MenuScene::Finish(int32_t value) {
    if (IsFinished()) {
        return;
    }
    result = value;
    flags |= kFlagFinished;
}

} // namespace Vantor::Velk::Menu
