#include "game/menu/widgets/MenuMessageWindow.h"

#include "engine/core/Log.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/SpriteSheets.h"

#include <algorithm>
#include <array>

namespace Vantor::Velk::Menu {

namespace {

struct FrameType {
    int32_t windowScene;
    int32_t anchorScene;
};

constexpr std::array<FrameType, 8> kFrameTypes = {{{7, 10}, {18, 21}, {1, 6}, {1, 10}, {0, 5}, {0, 14}, {15, 17}, {0, 0}}};

} // namespace

MenuMessageWindow::MenuMessageWindow()
    : StepPart("message window"), windowSlot(std::make_unique<LayoutAnimSlot>()), secondSlot(std::make_unique<LayoutAnimSlot>()),
      labels(std::make_unique<TextLabelRegistry>()) {}

MenuMessageWindow::~MenuMessageWindow() = default;

int32_t MenuMessageWindow::PlayerMaskOfScreen(int32_t value) {
    return value >= 0 && value <= 2 ? value + 1 : 0;
}

void MenuMessageWindow::ReadAnchor(int32_t sheet, int32_t layoutFile, int32_t scene) {
    float anchor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (GetLayoutScenePosition(sheet, layoutFile, scene, anchor, true)) {
        std::copy(anchor, anchor + 4, textPosition);
    }
}

void MenuMessageWindow::SetFrameType(int32_t type) {
    if (type < 0 || type >= static_cast<int32_t>(kFrameTypes.size())) {
        LogPrint("Menu", "message window: frame type %d is not in the table; frame unchanged", type);
        return;
    }
    const FrameType& frame = kFrameTypes[static_cast<size_t>(type)];
    windowSlot->Create(screen, kSheet, kLayoutFile, frame.windowScene, true);
    windowSlot->Stop();
    windowSlot->SetVisible(true);
    LayoutAnim::SetLayer(windowSlot->handle, layer);
    ReadAnchor(kSheet, kLayoutFile, frame.anchorScene);
}

void MenuMessageWindow::SetCustomFrame(const MenuMessageWindowFrame& frame) {
    windowSlot->Create(screen, frame.windowSheet, frame.windowLayoutFile, frame.windowScene, true);
    LayoutAnim::SetLayer(windowSlot->handle, layer);
    ReadAnchor(frame.anchorSheet, frame.anchorLayoutFile, frame.anchorScene);
    secondSlot->Release();
    openStart = frame.openFrames != nullptr ? frame.openFrames[0] : 0.0f;
    openEnd = frame.openFrames != nullptr ? frame.openFrames[1] : 10.0f;
}

void MenuMessageWindow::SetMessage(std::string_view text, int32_t style) {
    textStyle = style;
    labels->Clear();
    labels->SetLabelStyled(kLabel, text, screen, textPosition, style, 1.0f, 1.0f, 1.0f, 1.0f);
    maxLineWidth = 0;
}

void MenuMessageWindow::SetMaxWidth(int16_t pixels) {
    maxLineWidth = pixels;
    labels->SetMaxWidth(kLabel, pixels);
}

void MenuMessageWindow::RefreshMessage() {
    const std::string text = labels->GetText(kLabel);
    if (text.empty()) {
        return;
    }
    labels->Clear();
    labels->SetLabelStyled(kLabel, text, screen, textPosition, textStyle, 1.0f, 1.0f, 1.0f, 1.0f);
    labels->SetMaxWidth(kLabel, maxLineWidth);
}

void MenuMessageWindow::SetLayer(int32_t value) {
    layer = value;
    LayoutAnim::SetLayer(windowSlot->handle, value);
    LayoutAnim::SetLayer(secondSlot->handle, value);
    RefreshMessage();
}

void MenuMessageWindow::SetScreen(int32_t value) {
    screen = value;
    for (LayoutAnimSlot* slot : {windowSlot.get(), secondSlot.get()}) {
        if (LayoutAnim* record = LayoutAnim::FromHandle(slot->handle)) {
            record->playerMask = PlayerMaskOfScreen(value);
        }
    }
    RefreshMessage();
}

void MenuMessageWindow::Close() {
    if (GetPhase() != kHidden) {
        SetPhase(kClosing);
    }
}

void MenuMessageWindow::PlayBoth(float start, float end) {
    PlayRangeOnce(*windowSlot, start, end);
    PlayRangeOnce(*secondSlot, start, end);
}

void MenuMessageWindow::UpdateOpening() {
    RunPhase(*windowSlot, [this] { PlayBoth(std::min(windowSlot->GetFrame(), openStart), openEnd); }, kShown);
}

void MenuMessageWindow::UpdateClosing() {
    RunPhase(*windowSlot, [this] { PlayBoth(std::min(windowSlot->GetFrame(), openEnd), openStart); }, kHidden);
}

void MenuMessageWindow::Update() {
    if (GetPhase() == kOpening) {
        UpdateOpening();
    } else if (GetPhase() == kClosing) {
        UpdateClosing();
    }
    windowSlot->Update();
    secondSlot->Update();
}

} // namespace Vantor::Velk::Menu
