#pragma once
// A menu element that shows an edited card as one picture: its canvas (half the card's size) is built
// from the card once the card editor's resources are loaded, rendered into its texture when a render is
// requested (after every rectangle change), and drawn from that texture on the element's layer.
// Main thread only.

#include "game/menu/widgets/MenuElement.h"

#include <cstdint>
#include <memory>

namespace Vantor::Velk {
class EditCardCanvas;
struct EditCardRecord;
} // namespace Vantor::Velk

namespace Vantor::Velk::Menu {

class MenuEditCardImage : public MenuElement {
public:
    // The rectangle is the truncated (x, y) to (x + width, y + height).
    MenuEditCardImage(const EditCardRecord* card, float x, float y, float width, float height);
    // For tests: the canvas to use (owned).
    MenuEditCardImage(const EditCardRecord* card, float x, float y, float width, float height,
                      EditCardCanvas* canvas);
    ~MenuEditCardImage() override;

    void StartLoad() override;
    bool IsReady() override;
    void Build() override;
    void Open() override;
    void Update() override;
    void PreDraw() override;
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t layer) override;

    // Recomputes the rectangle from position, size, offset and scale (about the centre) and gives it to
    // the canvas, which renders again.
    void ApplyLayout();
    void SetColor(uint32_t value);
    EditCardCanvas* GetCanvas() const { return canvas.get(); }

    const EditCardRecord* card; // not owned
    std::unique_ptr<EditCardCanvas> canvas;
    int32_t rect[4];
    float x;
    float y;
    float width;
    float height;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    int32_t layer = 2;
    bool visible = true;
    bool started = false;

private:
    void WriteColour();
};

} // namespace Vantor::Velk::Menu
