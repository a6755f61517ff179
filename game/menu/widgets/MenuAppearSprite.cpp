#include "game/menu/widgets/MenuAppearSprite.h"

#include "engine/core/Log.h"
#include "engine/core/StepState.h"
#include "game/resource/layout/LayoutAnimSlot.h"

namespace Vantor::Velk::Menu {

MenuAppearSprite::MenuAppearSprite() : step(Vantor::StepState::Create()) {}

MenuAppearSprite::~MenuAppearSprite() = default;

int32_t MenuAppearSprite::SceneOf(int32_t value) {
    if (value < 0 || value >= kVariantCount) {
        return -1;
    }
    return value <= 20 ? 20 - value : value;
}

void MenuAppearSprite::SetStep(int32_t value) {
    if (step) {
        step->SetStep(value);
    }
}

void MenuAppearSprite::Setup() {
    sprite = std::make_unique<LayoutAnimSlot>();
    const int32_t scene = SceneOf(variant);
    if (scene < 0) {
        LogPrint("Menu", "appear sprite: variant %d outside 0 to 40, no sprite", variant);
        return;
    }
    sprite->Create(0, kSheet, kLayoutFile, scene, false);
    LayoutAnim::SetLayer(sprite->handle, drawLayer);
    LayoutAnim::SetPatternFrame(sprite->handle, -1.0f);
    LayoutAnim::SetVisible(sprite->handle, false);
}

void MenuAppearSprite::Show() {
    if (sprite) {
        LayoutAnim::SetVisible(sprite->handle, true);
    }
    SetStep(1);
}

void MenuAppearSprite::Hide() {
    SetStep(3);
}

void MenuAppearSprite::Update() {
    if (sprite) {
        sprite->Update();
    }
    const int32_t current = step ? step->currentStep : 0;
    if (current == 1) {
        if (sprite) {
            sprite->Play(0.0f, 5.0f, false, false);
        }
        SetStep(2);
    } else if (current == 3) {
        if (sprite) {
            sprite->Play(5.0f, 0.0f, false, true);
        }
        SetStep(0);
    }
}

} // namespace Vantor::Velk::Menu
