#include "game/menu/widgets/MenuSpriteButton.h"

#include "game/menu/widgets/MenuDrawLayers.h"
#include "game/menu/widgets/MenuSpriteObject.h"
#include "game/menu/widgets/SpriteSheetCache.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/SpriteSheets.h"

#include <utility>

namespace Vantor::Velk::Menu {

MenuSpriteButton::MenuSpriteButton(int64_t sheetId, int32_t layoutFileIndex, int32_t scene, std::string text,
                                   int32_t alternateAnchorScene, bool direct, bool usePatternFrame)
    : MenuButton(0.0f, 0.0f, 0.0f, 0.0f, direct), text(std::move(text)),
      sprite(std::make_unique<MenuSpriteObject>(sheetId, layoutFileIndex, scene, usePatternFrame)),
      sheetId(sheetId), layoutFileIndex(layoutFileIndex), anchorScene(scene),
      alternateAnchorScene(alternateAnchorScene) {
    sprite->SetPatternFrame(0.0f);
}

MenuSpriteButton::~MenuSpriteButton() = default;

void MenuSpriteButton::StartLoad() {
    sprite->StartLoad();
}

bool MenuSpriteButton::IsReady() {
    return sprite->IsReady();
}

void MenuSpriteButton::Build() {
    sprite->Build();
}

void MenuSpriteButton::Open() {
    sprite->Open();
    Show();
}

void MenuSpriteButton::Update() {
    MenuButton::Update();
    sprite->Update();
}

void MenuSpriteButton::PreDraw() {}

void MenuSpriteButton::Draw(Vantor::Kestra::EmDrawContext& context, int32_t layer) {
    if (layer == sprite->layer) { // the sprite draws on its own layer only
        sprite->Draw(context, layer);
    }
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    if (text.empty() || !sprite->visible || !textShown || !layers.AcceptsText(sprite->layer)) {
        return;
    }
    const float* anchor = TextAnchor(layers.SinglePassNumber());
    const uint32_t colour = IsActive() ? textColour : inactiveTextColour;
    // As MenuDrawLayers::DrawText, on the instance already at hand.
    layers.QueueText(sprite->position[0] + anchor[0] + textOffset[0],
                     sprite->position[1] + anchor[1] + textOffset[1] + MenuDrawLayers::StyleAdjust(textStyle), textStyle,
                     text, sprite->layer, colour, textWidth, 0.0f, false);
}

const float* MenuSpriteButton::TextAnchor(uint32_t pass) {
    AnchorLookup& cached = m_anchorLookup;
    const bool same = pass != 0 && cached.pass == pass && cached.sheetHandle == sprite->sheetHandle &&
                      cached.sheetId == sprite->sheetId && cached.layoutFileIndex == sprite->layoutFileIndex &&
                      cached.anchorScene == anchorScene && cached.alternateAnchorScene == alternateAnchorScene;
    if (same) {
        return cached.anchor;
    }
    const SpriteSheetCache* cache = SpriteSheetCache::GetInstance();
    const int32_t sheet = sprite->sheetHandle != 0 && cache != nullptr ? cache->GetSheetId(sprite->sheetHandle)
                                                                        : static_cast<int32_t>(sprite->sheetId);
    float anchor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GetLayoutScenePosition(sheet, sprite->layoutFileIndex, anchorScene, anchor, false);
    if (alternateAnchorScene != 0) {
        float alternate[4] = {anchor[0], anchor[1], anchor[2], anchor[3]};
        if (GetLayoutScenePosition(sheet, sprite->layoutFileIndex, alternateAnchorScene, alternate, false)) {
            anchor[0] = alternate[0];
            anchor[1] = alternate[1];
        }
    }
    cached = AnchorLookup{pass,        sprite->sheetHandle, sprite->sheetId,      sprite->layoutFileIndex,
                          anchorScene, alternateAnchorScene, {anchor[0], anchor[1]}};
    return cached.anchor;
}

void MenuSpriteButton::PlayState(int32_t index) {
    const StateAnim& entry = GetStateAnims()[static_cast<size_t>(index)];
    LayoutAnimSlot* slot = sprite->GetSlot();
    if (slot == nullptr) {
        return;
    }
    if (entry.thenLoop && slot->handle != 0) {
        slot->Play(entry.from, entry.to, false, false);
        slot->queuedStart = entry.loopFrom;
        slot->queuedEnd = entry.loopTo;
        slot->queuedAction = LayoutAnimSlotAction::LoopRange;
        return;
    }
    slot->Play(entry.from, entry.to, entry.loop, entry.hideWhenDone);
}

void MenuSpriteButton::SetSpriteColour(uint32_t colour) {
    sprite->SetColor(colour);
}

void MenuSpriteButton::Show() {
    Activate();
    SetVisible(true);
    PlayState(kShow);
    SetSpriteColour(kSelectedColour);
    textShown = true;
}

void MenuSpriteButton::Hide() {
    Deactivate();
    PlayState(kHide);
    textShown = false;
}

void MenuSpriteButton::Select() {
    MenuButton::Select();
    PlayState(kSelect);
    SetSpriteColour(kSelectedColour);
}

void MenuSpriteButton::Deselect() {
    MenuButton::Deselect();
    PlayState(kDeselect);
    SetSpriteColour(kDeselectedColour);
}

void MenuSpriteButton::SetDecided() {
    MenuButton::SetDecided();
    PlayState(kDecide);
    SetSpriteColour(kSelectedColour);
}

bool MenuSpriteButton::HitTest(float x, float y) {
    const LayoutAnimSlot* slot = sprite->GetSlot();
    return IsActive() && sprite->visible && slot != nullptr && slot->handle != 0 &&
           LayoutAnim::HitTest(slot->handle, static_cast<float>(static_cast<int32_t>(x)),
                               static_cast<float>(static_cast<int32_t>(y))) != 0;
}

void MenuSpriteButton::SetVisible(bool on) {
    visible = on;
    sprite->SetVisible(on);
}

std::array<MenuSpriteButton::StateAnim, 5>& MenuSpriteButton::GetStateAnims() {
    return stateAnims;
}

} // namespace Vantor::Velk::Menu
