#include "game/menu/widgets/MenuEditCardImage.h"

#include "game/menu/widgets/EditCardCanvas.h"
#include "game/menu/widgets/MenuQuadSprite.h"

namespace Vantor::Velk::Menu {

namespace {
constexpr float kCanvasScale = 0.5f;
}

MenuEditCardImage::MenuEditCardImage(const EditCardRecord* card, float x, float y, float width, float height)
    : MenuEditCardImage(card, x, y, width, height, new EditCardCanvas(kCanvasScale, kCanvasScale)) {}

MenuEditCardImage::MenuEditCardImage(const EditCardRecord* card, float x, float y, float width, float height,
                                     EditCardCanvas* canvas)
    : card(card), canvas(canvas),
      rect{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
           static_cast<int32_t>(y + height)},
      x(x), y(y), width(width), height(height) {}

MenuEditCardImage::~MenuEditCardImage() = default;

void MenuEditCardImage::StartLoad() {
    started = false;
    if (canvas) {
        canvas->StartLoad();
    }
}

bool MenuEditCardImage::IsReady() {
    return !canvas || canvas->IsReady();
}

void MenuEditCardImage::Build() {
    started = true;
}

void MenuEditCardImage::Open() {}

void MenuEditCardImage::Update() {
    if (!started || !canvas || canvas->IsRendered()) {
        return;
    }
    if (!canvas->IsBuilt()) {
        if (!EditCardResourceManager::GetInstance().IsLoaded()) {
            return;
        }
        canvas->Build(card);
        canvas->SetRect(rect[0], rect[1], rect[2], rect[3]);
        canvas->Update();
        return;
    }
    if (canvas->IsReady() && canvas->IsRenderRequested()) {
        canvas->Render();
        if (canvas->IsRendered()) {
            canvas->ReleaseParts();
        }
    }
    canvas->Update();
}

void MenuEditCardImage::PreDraw() {
    if (started && visible && canvas) {
        canvas->Render();
    }
}

void MenuEditCardImage::Draw(Vantor::Kestra::EmDrawContext& context, int32_t drawLayer) {
    if (!started || !visible || !canvas || !canvas->IsRendered()) {
        return;
    }
    WriteColour();
    if (drawLayer == layer) {
        canvas->Draw(context, 0, 1);
    }
}

void MenuEditCardImage::ApplyLayout() {
    const float left = x + offsetX - (width * scaleX - width) / 2.0f;
    const float top = y + offsetY - (height * scaleY - height) / 2.0f;
    rect[0] = static_cast<int32_t>(left);
    rect[1] = static_cast<int32_t>(top);
    rect[2] = static_cast<int32_t>(left + width * scaleX);
    rect[3] = static_cast<int32_t>(top + height * scaleY);
    if (canvas) {
        canvas->SetRect(rect[0], rect[1], rect[2], rect[3]);
    }
}

void MenuEditCardImage::SetColor(uint32_t value) {
    colour = value;
    WriteColour();
}

void MenuEditCardImage::WriteColour() {
    if (canvas && canvas->GetQuad() != nullptr) {
        canvas->GetQuad()->SetColor(colour);
    }
}

} // namespace Vantor::Velk::Menu
