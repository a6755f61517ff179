#include "game/menu/widgets/MenuOperationGuide.h"

#include "engine/core/InstanceSlot.h"
#include "game/menu/widgets/MarqueeTextGroup.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/SpriteSheets.h"

namespace Vantor::Velk::Menu {

MenuOperationGuidePanel::MenuOperationGuidePanel() : anim(std::make_unique<LayoutAnimSlot>()) {}

MenuOperationGuidePanel::~MenuOperationGuidePanel() = default;

void MenuOperationGuidePanel::Recreate() {
    anim->Create(0, kSheet, kLayoutFile, 0, true);
}

void MenuOperationGuidePanel::PlayOpen() {
    Recreate();
    anim->Play(0.0f, kOpenFrame, false, false);
}

void MenuOperationGuidePanel::PlayClose() {
    Recreate();
    anim->Play(kOpenFrame, 0.0f, false, false);
}

void MenuOperationGuidePanel::SetVisible(bool on) {
    if (!on) {
        if (anim->handle != 0) {
            anim->SetVisible(false);
        }
        return;
    }
    if (anim->handle != 0) {
        anim->SetVisible(true);
    } else {
        Recreate();
    }
    anim->SetFrame(kOpenFrame);
}

void MenuOperationGuidePanel::Release() {
    anim->Release();
}

MenuOperationGuide::MenuOperationGuide()
    : panel(std::make_unique<MenuOperationGuidePanel>()), marquee(std::make_unique<MarqueeTextGroup>()) {
    InstanceSlot<MenuOperationGuide>::SetInstance(this);
    Reset();
}

MenuOperationGuide::~MenuOperationGuide() {
    Reset();
    InstanceSlot<MenuOperationGuide>::ClearInstance(this);
}

MenuOperationGuide* MenuOperationGuide::GetInstance() {
    return InstanceSlot<MenuOperationGuide>::GetInstance();
}

void MenuOperationGuide::Show(std::string_view newText, bool force, bool immediate) {
    if (state == kShown && newText == text && !force) {
        return;
    }
    text.assign(newText);
    if (!marquee->GetText(kTextName).empty() || immediate) {
        state = kShown;
        LayoutText(true);
        panel->SetVisible(true);
    } else {
        state = kOpening;
        LayoutText(false);
        panel->PlayOpen();
    }
    LayoutAnim::SetLayer(panel->anim->handle, layer);
}

void MenuOperationGuide::Hide() {
    if (state == kHidden || state == kClosed) {
        return;
    }
    state = kClosing;
    LayoutText(false);
    panel->PlayClose();
}

void MenuOperationGuide::Reset() {
    layer = kDefaultLayer;
    state = kHidden;
    panel->Release();
    marquee->Clear();
    text.clear();
    LayoutText(false);
    panel->SetVisible(false);
}

void MenuOperationGuide::Update() {
    marquee->Update();
    if (state != kOpening && state != kClosing) {
        return;
    }
    if (panel == nullptr) {
        state = kHidden;
        return;
    }
    // A panel that could not be made counts as finished.
    if (LayoutAnim::IsFinished(panel->anim->handle) == 0) {
        return;
    }
    if (state == kOpening) {
        state = kShown;
        LayoutText(true);
    } else {
        state = kClosed;
        LayoutText(false);
        panel->SetVisible(false);
    }
}

void MenuOperationGuide::Draw(Vantor::Kestra::EmDrawContext& context, int32_t drawLayer) {
    if (drawLayer == layer) {
        marquee->Draw(context, 0, true);
    }
}

void MenuOperationGuide::LayoutText(bool on) {
    if (!on) {
        if (marquee->Has(kTextName)) {
            marquee->SetText(kTextName, "");
            marquee->RestartScroll(kTextName);
            marquee->DisableScroll(kTextName);
        }
        return;
    }
    if (text.empty()) {
        return;
    }
    if (!marquee->Has(kTextName)) {
        float anchor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GetLayoutScenePosition(MenuOperationGuidePanel::kSheet, MenuOperationGuidePanel::kLayoutFile, 1, anchor, true);
        anchor[1] += 4.0f;
        marquee->AddText(kTextName, "", 0, anchor, kTextStyle);
        marquee->SetClipRect(kTextName, kClipRect);
        marquee->RestartScroll(kTextName);
        MarqueeScroller* scroller = marquee->GetScroller(kTextName);
        scroller->waitStart = kWaitStart;
        scroller->waitEnd = kWaitEnd;
    } else if (marquee->GetText(kTextName) != text) {
        marquee->RestartScroll(kTextName);
    }
    const float width = MeasureTextStyled(text, kTextStyle, true);
    marquee->SetText(kTextName, text);
    marquee->FitText(kTextName, width + kMargin > kStripWidth ? kExtraScroll : 0.0f);
    marquee->UpdateScrollEnable(kTextName);
}

} // namespace Vantor::Velk::Menu
