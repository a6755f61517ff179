#pragma once
// The canvas that turns an edited card into one picture: an off-screen target of the card's size
// times the canvas scale, drawn as a quad over the rectangle SetRect gives. Composing the card's part
// sprites into the target is not done yet: Render makes and clears the target. Main thread only.

#include "engine/core/Heap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

struct EditCardRecord;

namespace Menu {
class MenuQuadSprite;
}

class EditCardCanvas : public Vantor::HeapObject {
public:
    static constexpr float kCardWidth = 440.0f;
    static constexpr float kCardHeight = 640.0f;

    EditCardCanvas(float scaleX, float scaleY);
    virtual ~EditCardCanvas();
    EditCardCanvas(const EditCardCanvas&) = delete;
    EditCardCanvas& operator=(const EditCardCanvas&) = delete;

    virtual void StartLoad();
    virtual bool IsReady();
    // Takes the card (not owned).
    virtual void Build(const EditCardRecord* card);
    virtual bool IsBuilt();
    virtual void Update();
    virtual bool IsRenderRequested();
    virtual bool IsRendered();
    // When a render was asked for and the canvas is ready: makes the target on first use (player 0's
    // context is taken for the pass) and clears it. A refused target or viewport leaves the request.
    virtual void Render();
    // Draws the target as the quad (nothing before it was rendered).
    virtual void Draw(Vantor::Kestra::EmDrawContext& context, int32_t first, int32_t second);

    // Rebuilds the quad over the rectangle and asks for a render.
    void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void ReleaseParts();

    int32_t GetTargetWidth() const { return static_cast<int32_t>(kCardWidth * m_scaleX); }
    int32_t GetTargetHeight() const { return static_cast<int32_t>(kCardHeight * m_scaleY); }
    int32_t GetTarget() const { return m_target; }
    Menu::MenuQuadSprite* GetQuad() const { return m_quad.get(); }
    const EditCardRecord* GetCard() const { return m_card; }

private:
    float m_scaleX;
    float m_scaleY;
    const EditCardRecord* m_card = nullptr;
    bool m_built = false;
    bool m_renderRequested = false;
    bool m_rendered = false;
    int32_t m_target = -1;
    std::unique_ptr<Menu::MenuQuadSprite> m_quad;
};

// The card editor's resources: an entry per resource with its loaded flag. An empty list counts as
// loaded.
class EditCardResourceManager {
public:
    struct Entry {
        int32_t loaded = 0;
    };

    static EditCardResourceManager& GetInstance();
    bool IsLoaded() const;

    std::vector<Entry> entries;
};

} // namespace Vantor::Velk
