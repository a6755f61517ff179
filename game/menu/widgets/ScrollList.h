#pragma once
// The abstract scrolling list of the menus and its cell base. The list owns a small pool of cells that
// it rebinds while it scrolls, the cursor, inertial, timed and immediate scrolling with clamping, key
// and pad cursor movement with auto-repeat and paging, touch selection and dragging, six callbacks to
// its owner, an optional scroll bar, and an off-screen image of its cells composited as one quad so
// that nothing spills outside its rectangle. A derived list supplies the items (the six pure
// operations). The owner calls Update once per frame, Draw in the off-screen phase and DrawItems in
// its draw pass. Main thread only.

#include "engine/core/Heap.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk::Menu {

class ScrollBar;
class ScrollList;

struct ListPoint {
    int32_t x;
    int32_t y;
};

// A cell of a scroll list, bound to one item index at a time.
class ListItemBase {
public:
    explicit ListItemBase(ScrollList* owner) : owner(owner) {}
    virtual ~ListItemBase() = default;
    ListItemBase(const ListItemBase&) = delete;
    ListItemBase& operator=(const ListItemBase&) = delete;

    virtual void SetupIndex(int32_t value) { index = value; }
    virtual void SetIndex(int32_t value) { index = value; }
    virtual void Refresh() {}
    virtual void Update() {}
    virtual void Draw(Vantor::Kestra::EmDrawContext&) {}
    // Whether the point lies on the cell in screen coordinates (0 when the cell is disabled).
    virtual int32_t HitTest(const ListPoint& point);
    virtual void SetOffset(float value) { offset = value; }
    virtual void SetEnabled(int32_t value) { enabled = value; }
    virtual float GetOffset() { return offset; }
    virtual int32_t IsEnabled() { return enabled; }

    int32_t index = -1;
    float offset = 0.0f;
    int32_t enabled = 1;
    ScrollList* owner;
};

class ScrollList : public Vantor::HeapObject {
public:
    // Menu actions the list reads (bit 60: the menu device).
    static constexpr uint64_t kDecide = 0x1000000000000001ull;
    static constexpr uint64_t kCancel = 0x1000000000000002ull;
    static constexpr uint64_t kUp = 0x1000000000000020ull;
    static constexpr uint64_t kDown = 0x1000000000000040ull;
    static constexpr uint64_t kLeft = 0x1000000000000080ull;
    static constexpr uint64_t kRight = 0x1000000000000100ull;
    static constexpr uint64_t kPagePrevious = 0x1000000000001000ull;
    static constexpr uint64_t kPageNext = 0x1000000000002000ull;
    static constexpr float kFrameStep = 0.016666668f;
    static constexpr float kDefaultScrollSeconds = 0.16f;
    static constexpr int32_t kDefaultTechnique = 54;

    struct QuadVertex {
        float x, y, z;
        uint32_t colour;
        int32_t reserved;
        float u, v;
    };

    ScrollList(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t direction, int32_t unused,
               int32_t pageSize, int32_t minimumPoolSize, int32_t listRelative);
    virtual ~ScrollList();
    ScrollList(const ScrollList&) = delete;
    ScrollList& operator=(const ScrollList&) = delete;

    virtual void StartLoad();
    virtual int32_t IsReady();
    virtual void Reset();
    virtual void Build();
    virtual void Update();
    virtual void Release();
    virtual void SetCursor(int32_t index);
    virtual void Decide();
    virtual void Cancel();
    virtual void StartAppear();
    virtual int32_t IsAppeared();
    virtual void StartDisappear();
    virtual int32_t IsDisappeared();
    virtual void PageUp();
    virtual void PageDown();
    virtual void Draw();
    virtual void DrawItems(Vantor::Kestra::EmDrawContext& context);
    virtual void BindTargetTexture(Vantor::Kestra::EmDrawContext& context, int32_t stage);
    virtual float* GetScrollRange(float* out);
    virtual void SelectItem(int32_t index);
    virtual int32_t GetCursor();
    virtual void ReleaseCallbacks();
    virtual void EnsureScrollBar(float minKnobLength, float maxKnobLength, int32_t frameAtMin, int32_t frameAtMax,
                                 float trackLength, float viewLength, float contentStart, float contentEnd);
    virtual void CreateScrollBarAnims(int32_t sheet, int32_t layoutFile, int32_t knobScene, int32_t trackScene);
    virtual void UpdateScrollBar();
    virtual ScrollBar* GetScrollBar();
    virtual void SetScrollBarVisible(int32_t visible);
    virtual ListItemBase* CreateItem(int32_t poolPosition) = 0;
    virtual void BindItem(ListItemBase* cell, int32_t index) = 0;
    virtual void ReleaseItem(ListItemBase* cell) = 0;
    virtual int32_t GetItemCount() = 0;
    virtual float GetItemExtent(int32_t index) = 0;
    virtual int32_t IsItemSelectable(int32_t index) = 0;
    virtual void BuildCells();
    virtual void RelayoutCells();
    virtual void ClearCells();
    virtual void UpdateCells(Vantor::Kestra::EmDrawContext& context);
    virtual int32_t Contains(const ListPoint& point);
    virtual ListItemBase* FindItemAt(const ListPoint& point);
    virtual void HandleInput();
    virtual int32_t MoveCursorByInput(float* position, int32_t* cursor, int32_t* moved, int32_t* decided,
                                      int32_t* cancelled);
    virtual int32_t HandleTouch(float* position, int32_t* cursor, int32_t* moved, int32_t* decided,
                                int32_t* cancelled);

    float ItemOffset(int32_t index);
    int32_t IndexAtOffset(float offset);
    void ClampedItemOffset(int32_t index);
    void EnsureVisible(int32_t index);
    void EnsureVisibleAnimated(int32_t index, float seconds);
    void ScrollToIndex(int32_t index, float seconds);
    void ScrollToAnimated(float target, float seconds);
    void ScrollTo(float target, float seconds);
    void StartInertia(float value);
    void AdvanceTimedScroll();
    void SetRect(float left, float top, float width, float height, int32_t relative);
    void CreateRenderTargets();
    void CreateSamplerState();
    void SetCursorCallback(std::function<void(int32_t)> callback) { cursorCallback = std::move(callback); }
    void SetDecideCallback(std::function<void(int32_t)> callback) { decideCallback = std::move(callback); }

    float GetViewLength() const;
    const std::list<ListItemBase*>& GetCells() const { return cells; }

    int32_t colourTarget = -1;
    int32_t depthTarget = -1;
    int32_t needsRedraw = 0;
    int32_t hasImage = 0;
    QuadVertex quad[4] = {};
    int32_t sampler = -1;
    int32_t technique = kDefaultTechnique;
    int32_t clearFlags = 63;
    uint32_t clearColour = 0;
    float clearDepth = 1.0f;
    int32_t clearStencil = 0;
    int32_t rect[4];
    int32_t direction;
    int32_t clampMode = 2;
    int32_t pageSize;
    uint32_t poolSize;
    float friction = 0.865f;
    int32_t listRelative;
    std::list<ListItemBase*> cells; // owned through ReleaseItem; front = lowest index
    std::unique_ptr<ScrollBar> scrollBar;
    float position = 0.0f;
    float previousPosition = 0.0f;
    float endMargin = 0.0f;
    int32_t cursor = 0;
    int32_t wrap = 1;
    int32_t skipUnselectable = 1;
    int32_t active = 1;
    int32_t inputEnabled = 1;
    int32_t touchEnabled = 1;
    int32_t keysEnabled = 1;
    int32_t cursorEnabled = 1;
    int32_t decideEnabled = 1;
    int32_t cancelEnabled = 1;
    int32_t soundsEnabled = 0;
    int32_t pagingEnabled = 1;
    int32_t pressed = 0;
    int32_t dragging = 0;
    float dragThreshold = 25.0f;
    ListPoint pressPoint = {0, 0};
    ListPoint lastPoint = {0, 0};
    float dragDelta = 0.0f;
    int32_t highlighted = 0;
    int32_t touchedIndex = 0;
    int32_t inertiaActive = 0;
    float velocity = 0.0f;
    int32_t timedActive = 0;
    float timedStart = 0.0f;
    float timedTarget = 0.0f;
    float timedElapsed = 0.0f;
    float timedDuration = 0.0f;
    std::function<void(int32_t)> cursorCallback;
    std::function<void(int32_t)> decideCallback;
    std::function<void()> cancelCallback;
    std::function<void(float, float)> scrollCallback;
    std::function<void(int32_t)> touchDownCallback;
    std::function<void(int32_t)> touchUpCallback;

protected:
    // The paging target from the cursor (forward or back), searching selectable items.
    int32_t PageTarget(bool forward);
    // Ends a reported move: sets the cursor and scrolls it into view (0.16 s inside, a jump at the ends).
    void ApplyMove(int32_t oldCursor, int32_t newCursor);
    // A step back or forward from the cursor; false when the list has no items.
    bool StepCursor(bool forward, int32_t* cursorOut);
    // False, with one log line per list, when an extent is not positive.
    bool CheckExtent(float extent);
    void PlaySound(int32_t cue, int32_t mode);

private:
    // Releases the sampler and both targets (the destructor).
    void ReleaseGpuResources();

    bool m_badExtentLogged = false;
};

} // namespace Vantor::Velk::Menu
