#pragma once
// A sprite that comes in (frames 0 to 5) and goes out (frames 5 to 0, then hidden), chosen from a
// table of 41 variants of sheet 7, layout file 4. Owners set the variant (and the draw layer), call
// Setup, then Show and Hide, and Update every frame. Main thread only.

#include "engine/core/Heap.h"

#include <cstdint>
#include <memory>

namespace Vantor {
struct StepState;
}

namespace Vantor::Velk {
class LayoutAnimSlot;
}

namespace Vantor::Velk::Menu {

class MenuAppearSprite : public Vantor::HeapObject {
public:
    static constexpr int32_t kSheet = 7;
    static constexpr int32_t kLayoutFile = 4;
    static constexpr int32_t kVariantCount = 41;

    MenuAppearSprite();
    virtual ~MenuAppearSprite();
    MenuAppearSprite(const MenuAppearSprite&) = delete;
    MenuAppearSprite& operator=(const MenuAppearSprite&) = delete;

    // The scene of a variant (20 - variant for 0 to 20, the variant for 21 to 40), -1 outside.
    static int32_t SceneOf(int32_t variant);

    // (Re)creates the sprite, hidden, from the variant's row; a variant outside the table gives no
    // sprite (logged). The step is kept.
    void Setup();
    // Shows the sprite and requests the appearance (step 1).
    void Show();
    // Requests the disappearance (step 3).
    void Hide();
    // Steps the sprite; step 1 plays 0 to 5 (step 2), step 3 plays 5 to 0 and hides (step 0).
    void Update();

    LayoutAnimSlot* GetSprite() const { return sprite.get(); }

    std::shared_ptr<Vantor::StepState> step;
    std::unique_ptr<LayoutAnimSlot> sprite;
    int32_t variant = 0;
    int32_t drawLayer = 2;

private:
    void SetStep(int32_t value);
};

} // namespace Vantor::Velk::Menu
