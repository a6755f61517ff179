#pragma once
// The screen layout and the up to four viewports the screen is divided into: one per display when
// several displays are used, otherwise one to four split-screen panes. Each viewport's aspect and
// scaling mode decide its final rectangle inside its pane. Not thread-safe: main thread only.

#include "engine/core/DisplaySettings.h"

#include <cstdint>

namespace Vantor {

constexpr int32_t kMaxViewports = 4;

// Split modes of ScreenLayout::splitMode ("System/SplitScreenMode").
enum class SplitMode : int32_t {
    None = 0,
    Vertical2 = 1,   // "2-Vertical"
    Horizontal2 = 2, // "2-Horizontal"
    Left3 = 3,       // "3-Left"
    Right3 = 4,      // "3-Right"
    Top3 = 5,        // "3-Top"
    Bottom3 = 6,     // "3-Bottom"
    Tiled4 = 7,      // "4-Tiled"
};

// Aspect modes of Viewport::aspectMode ("System/AspectMode").
enum class AspectMode : int32_t {
    Screen = 0, // the rectangle's own width / height
    Ratio4x3 = 1,
    Ratio16x9 = 2,
    Ratio16x10 = 3,
};

// Scaling modes of Viewport::scalingMode ("System/ScalingMode").
enum class ScalingMode : int32_t {
    Fixed = 0,      // "Fxied": keep the viewport's own width and height, centred in the pane
    FullScreen = 1, // fill the pane
    LetterBox = 2,  // fill the pane, keep the aspect ratio
};

// The screen area to divide and how to divide it.
struct ScreenLayout {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t splitMode = 0; // a SplitMode value
    float splitRatioX = 0.0f;
    float splitRatioY = 0.0f;
};

// Clear colour of a new viewport: opaque black (ARGB, alpha in the top byte).
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// One viewport. The targets are the device's, refreshed at every frame start; not owned.
struct Viewport {
    int32_t reserved = 0;
    void* colourTarget = nullptr;
    void* depthTarget = nullptr;
    int32_t displayWidth = 0; // the first display's size
    int32_t displayHeight = 0;
    int32_t paneX = 0; // the part of the screen area the split mode gives this viewport
    int32_t paneY = 0;
    int32_t paneWidth = 0;
    int32_t paneHeight = 0;
    int32_t x = 0; // the final rectangle
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t aspectMode = 0;  // an AspectMode value
    int32_t scalingMode = 0; // a ScalingMode value
    uint32_t clearColour = kOpaqueBlack;
    float aspectRatio = 0.0f; // width / height of the final rectangle, or the aspect mode's fixed ratio
};

// Flags of a clear of colour, depth and stencil together.
constexpr uint32_t kClearAll = 63;

// Where the default-scene clear is written: the application's render command context. Positions and
// sizes are packed as (first value << 16) | second value: x with y, width with height.
class ViewportClearWriter {
public:
    virtual ~ViewportClearWriter() = default;
    // The command of kind 7: further commands go to this display.
    virtual void SelectDisplay(int32_t displayIndex) = 0;
    virtual void SetViewport(uint32_t position, uint32_t size, float minDepth, float maxDepth) = 0;
    virtual void Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) = 0;
    // The one-word command of kind 1 that ends the clear.
    virtual void End() = 0;
};

// Packs two 16-bit values as (first << 16) | second.
constexpr uint32_t PackPair(int32_t first, int32_t second) {
    return (static_cast<uint32_t>(first) << 16) | static_cast<uint32_t>(second);
}

// The screen layout and the four viewports of the application. Reads the display count and the first
// display's size from the display settings it is given, which must outlive it.
//
// Viewport indices are 0 to 3. Setters ignore any other index (a negative index means "all four"
// where stated); getters answer for any other index with a default-constructed viewport.
class ViewportLayout {
public:
    explicit ViewportLayout(const DisplaySettings& displaySettings);
    ViewportLayout(const ViewportLayout&) = delete;
    ViewportLayout& operator=(const ViewportLayout&) = delete;

    const ScreenLayout& GetScreenLayout() const { return m_layout; }
    // Copies all seven fields, then relays out.
    void SetScreenLayout(const ScreenLayout& layout);

    int32_t GetViewportCount() const { return m_viewportCount; }
    const Viewport& GetViewport(int32_t index) const;

    // Only for index 0 to 3 and width and height not negative: stores them as the viewport's size,
    // then relays out.
    void SetViewportSize(int32_t index, int32_t width, int32_t height);
    // Modes outside 0 to 3 are ignored; a negative index sets all four viewports. Relays out.
    void SetAspectMode(int32_t index, int32_t mode);
    // Modes outside 0 to 2 are ignored; a negative index sets all four viewports. Relays out.
    void SetScalingMode(int32_t index, int32_t mode);
    // A negative index sets all four viewports. No relayout.
    void SetClearColour(int32_t index, uint32_t colour);

    int32_t GetAspectMode(int32_t index) const { return GetViewport(index).aspectMode; }
    int32_t GetScalingMode(int32_t index) const { return GetViewport(index).scalingMode; }
    uint32_t GetClearColour(int32_t index) const { return GetViewport(index).clearColour; }

    // The display a viewport is drawn on: its own index with two or more displays, else 0.
    int32_t GetDisplayIndex(int32_t index) const;
    // Stores the device's targets of the viewport's display (taken at every frame start).
    void SetTargets(int32_t index, void* colourTarget, void* depthTarget);

    // Recomputes the viewport count, the panes and the final rectangles from the layout and the
    // display settings.
    void Relayout();

    // Writes the clear of every viewport below the viewport count: a viewport that does not cover its
    // display clears the display to opaque black first, then its rectangle to its clear colour.
    void WriteDefaultSceneClear(ViewportClearWriter& writer) const;

private:
    static bool IsViewportIndex(int32_t index) { return index >= 0 && index < kMaxViewports; }

    const DisplaySettings& m_displaySettings;
    ScreenLayout m_layout;
    Viewport m_viewports[kMaxViewports];
    int32_t m_viewportCount = 1;
};

} // namespace Vantor
